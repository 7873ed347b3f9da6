#include "physics/separating_axis.h"

#include <cmath>

#include "physics/axis_kernels.h"

namespace tandem {

namespace {

// Weighs one edge's axis; true when it separates the bodies and the search is over.
bool ConsiderAxis(const Constraint& edge, Vec2 axis, double dist, AxisSearch& search) {
  if (search.best == nullptr) {
    search.depth = std::fabs(dist);
    search.normal = axis;
    search.best = &edge;
  }
  if (dist > 0.0) {
    search.separated = true;
    return true;
  }
  if (std::fabs(dist) < search.depth) {
    search.depth = std::fabs(dist);
    search.normal = axis;
    search.best = &edge;
  }
  return false;
}

const Constraint& EdgeAt(const Entity& a, const Entity& b, int i) {
  return i <= a.constraintCount ? *a.C(i) : *b.C(i - a.constraintCount);
}

// Copies two small bodies into coordinate arrays; false when one has too many particles or the
// two too many edges for the packed kernels.
bool PackPair(const Entity& a, const Entity& b, PackedPair& pair) {
  const int edges = a.constraintCount + b.constraintCount;
  if (a.particleCount <= 0 || a.particleCount > kPackedPoints || b.particleCount <= 0 ||
      b.particleCount > kPackedPoints || edges <= 0 || edges > kPackedEdges) {
    return false;
  }
  pair.pointsA = a.particleCount;
  pair.pointsB = b.particleCount;
  pair.edges = edges;
  for (int j = 0; j < a.particleCount; ++j) {
    pair.ax[j] = a.particles[j]->p.x;
    pair.ay[j] = a.particles[j]->p.y;
  }
  for (int j = 0; j < b.particleCount; ++j) {
    pair.bx[j] = b.particles[j]->p.x;
    pair.by[j] = b.particles[j]->p.y;
  }
  const int padded = (edges + 3) / 4 * 4;
  for (int i = 0; i < padded; ++i) {
    const Constraint& edge = EdgeAt(a, b, i < edges ? i + 1 : edges);
    pair.x1[i] = edge.p1->p.x;
    pair.y1[i] = edge.p1->p.y;
    pair.x2[i] = edge.p2->p.x;
    pair.y2[i] = edge.p2->p.y;
  }
  return true;
}

}  // namespace

AxisKernel FastestAxisKernel() {
#if defined(TANDEM_AVX_KERNEL)
  if (__builtin_cpu_supports("avx")) return PackedAxisDistancesAvx;
#endif
#if defined(__SSE2__)
  return PackedAxisDistancesSse2;
#else
  return nullptr;
#endif
}

Projection ProjectToAxis(Vec2 axis, const Entity& entity) {
  Projection result;
  for (int j = 1; j <= entity.particleCount; ++j) {
    const double d = F32(Dot(axis, entity.P(j)->p));
    if (j == 1) {
      result.min = d;
      result.max = d;
    } else if (d < result.min) {
      result.min = d;
    } else if (d > result.max) {
      result.max = d;
    }
  }
  return result;
}

AxisSearch FindSeparatingAxisPlain(const Entity& a, const Entity& b) {
  AxisSearch search;
  const int edges = a.constraintCount + b.constraintCount;
  for (int i = 1; i <= edges; ++i) {
    const Constraint& edge = EdgeAt(a, b, i);
    const Vec2 axis = Normalize({-(edge.p2->p.y - edge.p1->p.y), edge.p2->p.x - edge.p1->p.x});
    // An edge without length has no direction and cannot separate anything.
    if (axis.x == 0.0 && axis.y == 0.0) continue;
    const Projection pa = ProjectToAxis(axis, a);
    const Projection pb = ProjectToAxis(axis, b);
    const double dist = F32(IntervalDistance(pa.min, pa.max, pb.min, pb.max));
    if (ConsiderAxis(edge, axis, dist, search)) break;
  }
  return search;
}

AxisSearch FindSeparatingAxisWith(const Entity& a, const Entity& b, AxisKernel kernel) {
  PackedPair pair;
  if (!PackPair(a, b, pair)) return FindSeparatingAxisPlain(a, b);
  AxisSearch search;
  PackedAxes axes;
  if (kernel(pair, axes)) {
    search.separated = true;
    return search;
  }
  // No edge separates the bodies: weigh them in order for the shallowest penetration.
  for (int i = 0; i < pair.edges; ++i) {
    const Vec2 axis{axes.x[i], axes.y[i]};
    if (axis.x == 0.0 && axis.y == 0.0) continue;
    ConsiderAxis(EdgeAt(a, b, i + 1), axis, axes.dist[i], search);
  }
  return search;
}

AxisSearch FindSeparatingAxis(const Entity& a, const Entity& b) {
  static const AxisKernel kernel = FastestAxisKernel();
  if (kernel == nullptr) return FindSeparatingAxisPlain(a, b);
  return FindSeparatingAxisWith(a, b, kernel);
}

}  // namespace tandem
