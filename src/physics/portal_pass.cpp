/*
 * Carries bodies whose centre crossed a portal line during the last step over to the partner
 * portal. PassPortals takes the portals in list order, and PassPortal compares the side of each
 * moving body's centre now with that of the mean of its old positions. Transfer then shifts p and
 * oldp of all the body's particles. Velocity is not stored here: it is the difference p - oldp, so
 * shifting both moves a body and shifting them unequally changes its speed.
 */
#include "physics/portal_pass.h"

#include <algorithm>
#include <cmath>

#include "physics/integration.h"

namespace tandem {

namespace {

bool HasLength(const Portal& portal) { return portal.x1 != portal.x2 || portal.y1 != portal.y2; }

// The order of the ends decides which way the normal points: (0,0) to (10,0) gives (0,1), and
// swapping them gives (0,-1).
Vec2 PortalNormal(const Portal& portal) {
  return Normalize({portal.y1 - portal.y2, portal.x2 - portal.x1});
}

float SideOfPortal(const Portal& portal, Vec2 point) {
  return SideOfLine(static_cast<float>(portal.x1), static_cast<float>(portal.y1),
                    static_cast<float>(portal.x2), static_cast<float>(portal.y2),
                    static_cast<float>(point.x), static_cast<float>(point.y));
}

// Whether the centre lies within the segment along its longer axis: the lower end excluded, the
// upper end included.
bool WithinSegment(const Portal& portal, Vec2 center) {
  // A vertical portal has equal x at both ends, so a test on x could never pass; the longer axis
  // leaves a range to be in.
  const bool steep = std::fabs(portal.y1 - portal.y2) >= std::fabs(portal.x1 - portal.x2);
  const double a = steep ? portal.y1 : portal.x1;
  const double b = steep ? portal.y2 : portal.x2;
  const double c = steep ? center.y : center.x;
  return std::min(a, b) < c && c <= std::max(a, b);
}

void Transfer(Entity& entity, const Portal& entry, const Portal& exit, Vec2 oldCenter) {
  const Vec2 nE = PortalNormal(entry);
  // Signed distance the centre moved along the entry's normal; adding it to oldp takes that part
  // out of the velocity and leaves the sliding part.
  const double r = F32(Dot(nE, entity.center - oldCenter));
  const Vec2 across = nE * r;
  for (int k = 1; k <= entity.particleCount; ++k) entity.P(k)->oldp += across;
  oldCenter += across;

  const Vec2 middle{(exit.x1 + exit.x2) / 2.0, (exit.y1 + exit.y2) / 2.0};
  const Vec2 target = middle - oldCenter;
  for (int k = 1; k <= entity.particleCount; ++k) {
    entity.P(k)->p += target;
    entity.P(k)->oldp += target;
  }

  // p moves by all of u but oldp by a fiftieth, so the step gains 49/50 of u against the exit's
  // normal: r = 5 gives 4.9.
  const Vec2 u = PortalNormal(exit) * r;
  for (int k = 1; k <= entity.particleCount; ++k) {
    entity.P(k)->oldp -= u / 50.0;
    entity.P(k)->p -= u;
  }
}

void PassPortal(World& world, const Portal& portal) {
  for (int slot = 1; slot <= world.entityCount; ++slot) {
    Entity& entity = world.entities[slot];
    // The mean below divides by particleCount.
    if (entity.particleCount <= 0 || entity.m == 0.0f) continue;
    Vec2 oldCenter;
    for (int k = 1; k <= entity.particleCount; ++k) {
      oldCenter.x += entity.P(k)->oldp.x / entity.particleCount;
      oldCenter.y += entity.P(k)->oldp.y / entity.particleCount;
    }
    const float g = SideOfPortal(portal, entity.center);
    const float h = SideOfPortal(portal, oldCenter);
    // Landing exactly on the line counts as crossing, starting from it does not, so one passage is
    // not counted in two steps.
    const bool crossed = (g >= 0.0f && h < 0.0f) || (g <= 0.0f && h > 0.0f);
    if (!crossed || !WithinSegment(portal, entity.center)) continue;
    world.sounds.Raise(SoundKind::kPortal, entity.center,
                       static_cast<float>(Length(entity.center - oldCenter)), entity.id);
    Transfer(entity, portal, *portal.connected, oldCenter);
  }
}

}  // namespace

void PassPortals(World& world) {
  for (const Portal& portal : world.portals) {
    if (portal.connected == nullptr || !HasLength(portal) || !HasLength(*portal.connected)) continue;
    // Transfer moves particles without touching entity.center, so bounds are updated before each
    // portal rather than once.
    UpdateBounds(world);
    PassPortal(world, portal);
  }
}

}  // namespace tandem
