/*
 * Simulates chains of surface nodes, each drawn back to a rest position by a weak pull. Velocity
 * is not stored: it is the difference between pos and old, so moving pos alone also changes the
 * speed, and placing a node at rest means setting old as well. Oscillate integrates and damps,
 * Couple spreads motion between neighbours and from bodies, and Grow adds, slides or removes nodes
 * to suit the view. Nodes refer to their neighbours by raw pointers into the world's list.
 */
#include "gameplay/surfaces.h"

#include <cmath>
#include <iterator>

#include "gameplay/camera.h"
#include "physics/construction.h"

namespace tandem {

namespace {

constexpr double kRestoreDivisor = 100.0;
constexpr double kSurfaceDamping = 0.002;
constexpr double kPortalDamping = 0.02;
constexpr double kNeighbourShare = 20.0;
constexpr double kBodyDrag = 0.1;
constexpr double kBodyBulge = 0.05;
constexpr double kNodeSpacing = 25.0;
constexpr double kViewMargin = 300.0;
// Chains stop growing at this many nodes in all, whatever the zoom makes of the view.
constexpr size_t kMaxSurfaceNodes = 10000;

bool IsPortalNode(const SurfaceNode& node) { return node.name == "portal"; }

// The line of a water surface: the swing direction turned a quarter.
Vec2 Along(const SurfaceNode& node) { return {-node.dir.y, node.dir.x}; }

bool StrictlyContains(const Entity& entity, Vec2 point) {
  return entity.min.x < point.x && point.x < entity.max.x && entity.min.y < point.y &&
         point.y < entity.max.y;
}

// The reach of Grow: the screen with a margin, in world coordinates.
struct ViewBox {
  Vec2 topLeft;
  Vec2 bottomRight;
  bool Inside(Vec2 p) const {
    return topLeft.x < p.x && p.x < bottomRight.x && topLeft.y < p.y && p.y < bottomRight.y;
  }
};

using NodeIt = std::list<SurfaceNode>::iterator;

// CreateSurfaceNode appends; growing chains keep the new node right after the one it grew from.
NodeIt InsertAfter(World& world, NodeIt at, Vec2 p, const SurfaceNode& like, SurfaceNode* prev,
                   SurfaceNode* next) {
  CreateSurfaceNode(world, p.x, p.y, like.dir.x, like.dir.y, like.name, prev, next);
  // Splicing relinks the node without copying it, so pointers to it and to its neighbours stay
  // valid.
  world.surfaceNodes.splice(std::next(at), world.surfaceNodes, std::prev(world.surfaceNodes.end()));
  return std::next(at);
}

}  // namespace

void UpdateSurfaces(World& world, const Camera& camera, Random& random) {
  Oscillate(world, random);
  Couple(world);
  Grow(world, camera);
  Grow(world, camera);
}

void Oscillate(World& world, Random& random) {
  const double timestep = F32(world.timestep);
  const double stepSquared = F32(timestep * timestep);
  for (SurfaceNode& node : world.surfaceNodes) {
    node.accel = (node.rest - node.pos) / kRestoreDivisor;
    if (node.fixed) {
      node.pos = node.rest;
      node.old = node.rest;
    }
  }
  for (SurfaceNode& node : world.surfaceNodes) {
    if (node.fixed) continue;
    const Vec2 before = node.pos;
    // Verlet step: with pos 10, old 9, accel -0.1 and a step of 1, the new pos is 20 - 9 - 0.1 =
    // 10.9.
    node.pos = node.pos * 2.0 - node.old + node.accel * stepSquared;
    node.old = before;
  }
  for (SurfaceNode& node : world.surfaceNodes) {
    if (node.fixed) continue;
    // d points back along the last step; adding a fraction of it while old stays put shortens the
    // step, which is the damping.
    const Vec2 d = node.old - node.pos;
    node.pos += d * kSurfaceDamping;
    if (!IsPortalNode(node)) continue;
    node.pos += d * kPortalDamping;
    const double sx = (random(20) - 10) / 100.0;
    const double sy = (random(20) - 10) / 100.0;
    node.pos += Vec2{node.dir.x * sx, node.dir.y * sy};
  }
}

void Couple(World& world) {
  for (SurfaceNode& node : world.surfaceNodes) {
    if (node.prev == nullptr) continue;
    // Only the part of the offset along dir counts: if it is 40, v is 2 long and each free node
    // moves by 1 towards the other.
    const double s = Dot(node.dir, node.pos - node.prev->pos);
    const Vec2 v = node.dir * s / kNeighbourShare;
    if (!node.fixed) node.pos -= v / 2.0;
    if (!node.prev->fixed) node.prev->pos += v / 2.0;
  }
  for (SurfaceNode& node : world.surfaceNodes) {
    if (node.fixed) continue;
    for (int slot = 1; slot <= world.entityCount; ++slot) {
      const Entity& entity = world.entities[slot];
      // The particle count is tested first because the mean below divides by it.
      if (entity.particleCount <= 0 || !StrictlyContains(entity, node.pos)) continue;
      Vec2 u;
      for (int k = 1; k <= entity.particleCount; ++k) {
        const Particle& particle = *entity.P(k);
        // u is the mean backward step of the body's particles, in the same old-minus-new sense as
        // the node's own.
        u += (particle.oldp - particle.p) / entity.particleCount;
      }
      // A still node in a body that moved 5 along dir has r = 5 along dir and follows by 0.5.
      Vec2 r = node.old - node.pos - u;
      node.pos += node.dir * (Dot(r, node.dir) * kBodyDrag);
      r = node.old - node.pos - u;
      // The absolute value makes a body passing sideways in either direction push the node towards
      // +dir.
      const double q = std::fabs(Dot(r, Along(node)));
      node.pos += node.dir * (q * kBodyBulge);
    }
  }
}

void Grow(World& world, const Camera& camera) {
  const ViewBox view{ScreenToWorld(camera, -kViewMargin, -kViewMargin),
                     ScreenToWorld(camera, camera.screenWidth + kViewMargin,
                                   camera.screenHeight + kViewMargin)};
  const Vec2 corner{camera.cameraPos.x + camera.screenWidth * (1.0 - camera.zoom),
                    camera.cameraPos.y + camera.screenHeight * (1.0 - camera.zoom)};
  std::list<SurfaceNode>& nodes = world.surfaceNodes;
  for (NodeIt it = nodes.begin(); it != nodes.end();) {
    // A node without a direction has no line to grow along.
    if (it->active != 1 || (it->dir.x == 0.0 && it->dir.y == 0.0)) {
      ++it;
      continue;
    }
    const Vec2 s = Along(*it) * kNodeSpacing;
    const bool room = nodes.size() < kMaxSurfaceNodes;
    if (room && it->next == nullptr && view.Inside(it->rest - s)) {
      // The iterator now stands on the new node, and the ++it below passes it, so one pass cannot
      // run on along the chain it is extending.
      it = InsertAfter(world, it, it->rest - s, *it, &*it, nullptr);
    }
    if (room && it->prev == nullptr && view.Inside(it->rest + s)) {
      it = InsertAfter(world, it, it->rest + s, *it, nullptr, &*it);
    }
    SurfaceNode& node = *it;
    // Still alone here means neither side grew; pos and old move with rest, so the slide adds no
    // speed.
    if (node.prev == nullptr && node.next == nullptr) {
      const Vec2 to = node.rest + Along(node);
      const double d = SideOfLine(static_cast<float>(node.rest.x), static_cast<float>(node.rest.y),
                                  static_cast<float>(to.x), static_cast<float>(to.y),
                                  static_cast<float>(corner.x), static_cast<float>(corner.y));
      node.rest = corner + node.dir * d;
      node.pos = node.rest;
      node.old = node.rest;
    }
    // True when exactly one neighbour is missing; inner nodes stay even when they are out of view.
    const bool chainEnd = (node.prev == nullptr) != (node.next == nullptr);
    if (chainEnd && !view.Inside(node.pos)) {
      // The neighbour's link is cleared before the erase, or it would point at a destroyed node.
      if (node.prev != nullptr) node.prev->next = nullptr;
      if (node.next != nullptr) node.next->prev = nullptr;
      it = nodes.erase(it);
      continue;
    }
    ++it;
  }
}

}  // namespace tandem
