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
  const int padded = (edges + 7) / 8 * 8;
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
  if (__builtin_cpu_supports("avx512f")) return PackedAxisDistancesAvx512;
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

namespace {

// The edge's unit normal and the bodies' distance along it; false when the edge has no length.
bool AxisDistance(const Entity& a, const Entity& b, const Constraint& edge, Vec2& axis,
                  double& dist) {
  axis = Normalize({-(edge.p2->p.y - edge.p1->p.y), edge.p2->p.x - edge.p1->p.x});
  // An edge without length has no direction and cannot separate anything.
  if (axis.x == 0.0 && axis.y == 0.0) return false;
  const Projection pa = ProjectToAxis(axis, a);
  const Projection pb = ProjectToAxis(axis, b);
  dist = F32(IntervalDistance(pa.min, pa.max, pb.min, pb.max));
  return true;
}

}  // namespace

bool EdgeSeparates(const Entity& a, const Entity& b, int edge) {
  if (edge < 0 || edge >= a.constraintCount + b.constraintCount) return false;
  Vec2 axis;
  double dist = 0.0;
  return AxisDistance(a, b, EdgeAt(a, b, edge + 1), axis, dist) && dist > 0.0;
}

AxisSearch FindSeparatingAxisPlain(const Entity& a, const Entity& b) {
  AxisSearch search;
  const int edges = a.constraintCount + b.constraintCount;
  for (int i = 1; i <= edges; ++i) {
    const Constraint& edge = EdgeAt(a, b, i);
    Vec2 axis;
    double dist = 0.0;
    if (!AxisDistance(a, b, edge, axis, dist)) continue;
    if (ConsiderAxis(edge, axis, dist, search)) {
      search.separatingEdge = i - 1;
      break;
    }
  }
  return search;
}

AxisSearch FindSeparatingAxisWith(const Entity& a, const Entity& b, AxisKernel kernel) {
  PackedPair pair;
  if (!PackPair(a, b, pair)) return FindSeparatingAxisPlain(a, b);
  AxisSearch search;
  PackedAxes axes;
  const int separating = kernel(pair, axes);
  if (separating >= 0) {
    search.separated = true;
    search.separatingEdge = separating;
    return search;
  }
  // No edge separates the bodies: weigh them in order for the shallowest penetration, as
  // ConsiderAxis does, without branching on the distances.
  int best = axes.best;
  if (best == kNotWeighed) {
    best = -1;
    double depth = 0.0;
    for (int i = 0; i < pair.edges; ++i) {
      const bool direction = (axes.x[i] != 0.0) | (axes.y[i] != 0.0);
      const double d = std::fabs(axes.dist[i]);
      const bool take = direction & ((best < 0) | (d < depth));
      depth = take ? d : depth;
      best = take ? i : best;
    }
  }
  if (best >= 0) {
    search.best = &EdgeAt(a, b, best + 1);
    search.normal = {axes.x[best], axes.y[best]};
    search.depth = std::fabs(axes.dist[best]);
  }
  return search;
}

AxisSearch FindSeparatingAxis(const Entity& a, const Entity& b, int hint) {
  if (hint >= 0 && EdgeSeparates(a, b, hint)) {
    AxisSearch search;
    search.separated = true;
    search.separatingEdge = hint;
    return search;
  }
  static const AxisKernel kernel = FastestAxisKernel();
  if (kernel == nullptr) return FindSeparatingAxisPlain(a, b);
  return FindSeparatingAxisWith(a, b, kernel);
}

}  // namespace tandem
