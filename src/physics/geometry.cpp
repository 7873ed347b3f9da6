/*
 * Answers questions of bearing, line crossing and containment for outlines. PointInBody sorts the
 * particles by their AngleOfPoint bearing from entity.center, so their registration order does not
 * matter, then tests the point against each edge of that ring.
 */
#include "physics/geometry.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tandem {

double AngleOfPoint(Vec2 centre, Vec2 point) {
  const double dx = point.x - centre.x;
  const double dy = point.y - centre.y;
  // A point on the centre has no bearing; 0/0 would poison the result.
  const double r = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan(std::fabs(dx) / std::fabs(dy));
  // Screen y grows downwards, so dy > 0 is below the centre. An offset of (1, 1) gives r = pi/4
  // and a bearing of 3 pi/4. Straight right falls through to the last return: the division gives
  // infinity and atan pi/2.
  if (dy > 0.0 && dx > 0.0) return kPi - r;
  if (dy >= 0.0 && dx <= 0.0) return kPi + r;
  if (dy < 0.0 && dx < 0.0) return 2.0 * kPi - r;
  return r;
}

bool LineIntersection(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, Vec2& meeting) {
  const Vec2 na{a1.y - a2.y, a2.x - a1.x};
  const Vec2 nb{b1.y - b2.y, b2.x - b1.x};
  const Vec2 ua = Normalize(na);
  const Vec2 ub = Normalize(nb);
  const double det = na.x * nb.y - na.y * nb.x;
  // A line given by one point has no direction; it meets nothing, like a parallel line.
  if (ua == ub || ua == ub * -1.0 || det == 0.0) {
    meeting = a1;
    return false;
  }
  // Axis-parallel pairs take their coordinates straight from the points, without the rounding of
  // the general solution by Cramer's rule below.
  if (na.x == 0.0 && nb.y == 0.0) {
    meeting = {b1.x, a1.y};
  } else if (na.y == 0.0 && nb.x == 0.0) {
    meeting = {a1.x, b1.y};
  } else {
    const double ca = Dot(na, a1);
    const double cb = Dot(nb, b1);
    meeting = {(ca * nb.y - na.y * cb) / det, (na.x * cb - ca * nb.x) / det};
  }
  return true;
}

bool LineIntersection(World& world, Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2) {
  return LineIntersection(a1, a2, b1, b2, world.lineIntersection);
}

bool PointInBody(const Entity& entity, int32_t x, int32_t y) {
  const int n = entity.particleCount;
  // A body without particles has no outline to hold the point.
  if (n <= 0) return false;
  std::vector<std::pair<float, const Particle*>> sorted;
  sorted.reserve(static_cast<size_t>(n));
  for (int k = 1; k <= n; ++k) {
    sorted.emplace_back(static_cast<float>(AngleOfPoint(entity.center, entity.P(k)->p)),
                        entity.P(k));
  }
  for (int pass = 0; pass < 100; ++pass) {
    bool swapped = false;
    for (int k = 0; k + 1 < n; ++k) {
      if (sorted[k + 1].first < sorted[k].first) {
        std::swap(sorted[k], sorted[k + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  int positive = 0;
  for (int k = 0; k < n; ++k) {
    const Vec2 from = sorted[k].second->p;
    const Vec2 to = sorted[(k + 1) % n].second->p;
    if (SideOfLine(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
                   static_cast<float>(to.y), fx, fy) > 0.0f) {
      positive += 1;
    }
  }
  // Inside a convex ring the point has the same side of every edge; either sign will do, and a mix
  // means outside.
  return positive == n || positive == 0;
}

}  // namespace tandem
