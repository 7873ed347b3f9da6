/*
 * Untangles a four-cornered player body whose opposite edges cross, and shakes it apart when it
 * has folded flat. RepairPlayerBody tests each pair of opposite edges, swaps two corners where
 * they meet inside the body, then compares the bearings of the four corners from the centre.
 */
#include "gameplay/body_repair.h"

#include <cmath>
#include <utility>

#include "gameplay/player.h"
#include "physics/geometry.h"

namespace tandem {

namespace {

constexpr double kSameBearing = static_cast<double>(0.01f);

// Position and old position move together, so the difference between them is carried along with
// the position.
void ExchangeCorners(Particle& a, Particle& b) {
  std::swap(a.p, b.p);
  std::swap(a.oldp, b.oldp);
}

bool CrossingInBody(World& world, const Entity& body, Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
  if (!LineIntersection(world, a1, a2, b1, b2)) return false;
  const Vec2 x = world.lineIntersection;
  return PointInBody(body, RoundToInt(x.x), RoundToInt(x.y));
}

bool Close(double a, double b) { return std::fabs(a - b) < kSameBearing; }

}  // namespace

void RepairPlayerBody(World& world, const Player& player, Random& random) {
  if (player.entity < 1 || player.entity > world.entityCount) return;
  Entity& body = world.entities[player.entity];
  if (body.particleCount < 4) return;
  Particle* slot[5] = {nullptr, body.P(1), body.P(2), body.P(3), body.P(4)};
  const int32_t grabbing =
      (player.grab != nullptr && player.grab->p1 != nullptr) ? player.grab->p1->id : 0;

  const Vec2 p1 = slot[1]->p, p2 = slot[2]->p, p3 = slot[3]->p, p4 = slot[4]->p;
  if (CrossingInBody(world, body, p1, p2, p3, p4)) {
    // The swap is chosen so that the corner holding the grab stays in place.
    if (grabbing == slot[1]->id || grabbing == slot[4]->id) {
      ExchangeCorners(*slot[2], *slot[3]);
    } else {
      ExchangeCorners(*slot[1], *slot[4]);
    }
  }
  if (CrossingInBody(world, body, p2, p3, p4, p1)) {
    if (grabbing == slot[3]->id || grabbing == slot[4]->id) {
      ExchangeCorners(*slot[1], *slot[2]);
    } else {
      ExchangeCorners(*slot[3], *slot[4]);
    }
  }

  double a[5];
  for (int k = 1; k <= 4; ++k) a[k] = AngleOfPoint(body.center, slot[k]->p);
  // Two pairs of equal bearings mean the corners lie along at most two directions from the centre.
  const bool collapsed = (Close(a[1], a[2]) && Close(a[3], a[4])) ||
                         (Close(a[1], a[4]) && Close(a[2], a[3])) ||
                         (Close(a[1], a[3]) && Close(a[2], a[4]));
  if (!collapsed) return;
  for (int k = 1; k <= 4; ++k) {
    // Each corner gets its own offset: a draw of 0 shifts by -2.0 and one of 25 by 0.5.
    slot[k]->p.x += random(40) / 10.0 - 2.0;
    slot[k]->p.y += random(40) / 10.0 - 2.0;
  }
}

}  // namespace tandem
