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

// The ends of every edge as indices into the pair's points (A's, then B's), four bits each (see
// PackedPair::ends); false when an edge ends on a point that is not its own body's.
bool LocalEnds(const Entity& a, const Entity& b, uint64_t& ends) {
  ends = 0;
  int k = 0;
  int base = 0;
  for (const Entity* body : {&a, &b}) {
    const Particle* const* points = body->particles.data();
    for (int e = 0; e < body->constraintCount; ++e, ++k) {
      const Constraint& edge = *body->constraints[static_cast<size_t>(e)];
      int from = -1;
      int to = -1;
      for (int j = 0; j < body->particleCount; ++j) {
        if (points[j] == edge.p1) from = j;
        if (points[j] == edge.p2) to = j;
      }
      if (from < 0 || to < 0) return false;
      ends |= static_cast<uint64_t>(base + from) << (4 * k);
      ends |= static_cast<uint64_t>(base + to) << (32 + 4 * k);
    }
    base += body->particleCount;
  }
  // Lanes past the last edge repeat it.
  const uint64_t lastFrom = (ends >> (4 * (k - 1))) & 15u;
  const uint64_t lastTo = (ends >> (32 + 4 * (k - 1))) & 15u;
  for (; k < 8; ++k) ends |= lastFrom << (4 * k) | lastTo << (32 + 4 * k);
  return true;
}

// Fills the pair's points and edge ends when every edge joins two points of its own body and
// the two bodies have at most eight points and eight edges; false otherwise. The pair's memory
// keeps the answer for the frame.
bool PackLocal(const Entity& a, const Entity& b, PackedPair& pair, PairMemory* memory) {
  if (a.particleCount + b.particleCount > 8 || a.constraintCount + b.constraintCount > 8) {
    return false;
  }
  using Shape = PairMemory::Shape;
  if (memory != nullptr && memory->shape == Shape::kLocal) {
    pair.ends = memory->ends;
  } else if ((memory != nullptr && memory->shape == Shape::kOther) ||
             !LocalEnds(a, b, pair.ends)) {
    if (memory != nullptr) memory->shape = Shape::kOther;
    return false;
  } else if (memory != nullptr) {
    memory->shape = Shape::kLocal;
    memory->ends = pair.ends;
  }
  int base = 0;
  for (const Entity* body : {&a, &b}) {
    const Particle* const* points = body->particles.data();
    for (int j = 0; j < body->particleCount; ++j) pair.at[base + j] = &points[j]->p.x;
    base += body->particleCount;
  }
  for (; base < 8; ++base) pair.at[base] = pair.at[0];
  return true;
}

// Copies two small bodies into coordinate arrays; false when one has too many particles or the
// two too many edges for the packed kernels. A small pair whose edges join points of their own
// bodies is packed as points and edge ends when the kernel takes that.
bool PackPair(const Entity& a, const Entity& b, PackedPair& pair, bool localTaken,
              PairMemory* memory) {
  const int edges = a.constraintCount + b.constraintCount;
  if (a.particleCount <= 0 || a.particleCount > kPackedPoints || b.particleCount <= 0 ||
      b.particleCount > kPackedPoints || edges <= 0 || edges > kPackedEdges) {
    return false;
  }
  pair.pointsA = a.particleCount;
  pair.pointsB = b.particleCount;
  pair.edges = edges;
  pair.local = localTaken && PackLocal(a, b, pair, memory);
  if (pair.local) return true;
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

// ProjectToAxis without a branch per point: rounding to a 32-bit float never reverses an order,
// so the ends are found among the unrounded products and rounded once (the same values; a zero
// may differ only in its sign, which the distance test cannot see).
Projection ProjectUnrounded(Vec2 axis, const Entity& entity) {
  const Particle* const* points = entity.particles.data();
  double low = Dot(axis, points[0]->p);
  double high = low;
  for (int j = 1; j < entity.particleCount; ++j) {
    const double d = Dot(axis, points[j]->p);
    low = d < low ? d : low;
    high = d > high ? d : high;
  }
  return {F32(low), F32(high)};
}

}  // namespace

bool EdgeSeparates(const Entity& a, const Entity& b, int edge) {
  if (edge < 0 || edge >= a.constraintCount + b.constraintCount) return false;
  if (a.particleCount <= 0 || b.particleCount <= 0) return false;
  const Constraint& e = EdgeAt(a, b, edge + 1);
  const Vec2 axis = Normalize({-(e.p2->p.y - e.p1->p.y), e.p2->p.x - e.p1->p.x});
  if (axis.x == 0.0 && axis.y == 0.0) return false;
  const Projection pa = ProjectUnrounded(axis, a);
  const Projection pb = ProjectUnrounded(axis, b);
  return F32(IntervalDistance(pa.min, pa.max, pb.min, pb.max)) > 0.0;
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
    if (ConsiderAxis(edge, axis, dist, search)) {
      search.separatingEdge = i - 1;
      break;
    }
  }
  return search;
}

AxisSearch FindSeparatingAxisWith(const Entity& a, const Entity& b, AxisKernel kernel,
                                  PairMemory* memory) {
  PackedPair pair;
#if defined(TANDEM_AVX_KERNEL)
  const bool localTaken = kernel == PackedAxisDistancesAvx512;
#else
  const bool localTaken = false;
#endif
  if (!PackPair(a, b, pair, localTaken, memory)) return FindSeparatingAxisPlain(a, b);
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

AxisSearch FindSeparatingAxis(const Entity& a, const Entity& b, PairMemory* memory) {
  static const AxisKernel kernel = FastestAxisKernel();
  AxisSearch search;
  if (memory != nullptr && memory->separatingEdge >= 0 &&
      EdgeSeparates(a, b, memory->separatingEdge)) {
    search.separated = true;
    search.separatingEdge = memory->separatingEdge;
    return search;
  }
  search = kernel != nullptr ? FindSeparatingAxisWith(a, b, kernel, memory)
                             : FindSeparatingAxisPlain(a, b);
  if (memory != nullptr) {
    memory->separatingEdge = static_cast<int16_t>(search.separated ? search.separatingEdge : -1);
  }
  return search;
}

}  // namespace tandem
