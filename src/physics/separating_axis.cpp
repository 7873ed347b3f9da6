#include "physics/separating_axis.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)

// Bodies with at most this many particles (every box and wheel) take the packed path.
constexpr int kPackedPoints = 32;

// A small body's positions split into coordinates, so that two axes take one instruction.
// Left uninitialised on purpose: only the first count entries are written and read.
struct PointCopy {
  int count;
  double x[kPackedPoints];
  double y[kPackedPoints];
};

bool CopyPoints(const Entity& entity, PointCopy& copy) {
  if (entity.particleCount > kPackedPoints) return false;
  copy.count = entity.particleCount;
  for (int j = 0; j < copy.count; ++j) {
    const Vec2 p = entity.particles[j]->p;
    copy.x[j] = p.x;
    copy.y[j] = p.y;
  }
  return true;
}

// Rounds both lanes to 32-bit floats and widens them back.
__m128d RoundToFloat(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// Lane by lane: mask ? a : b.
__m128d Select(__m128d mask, __m128d a, __m128d b) {
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// Projects the copied points on two axes at once. The first point sets both ends; a later point
// moves an end only when it lies strictly beyond it, as the plain projection does.
void ProjectOnTwoAxes(__m128d ax, __m128d ay, const PointCopy& points, __m128d& low,
                      __m128d& high) {
  low = RoundToFloat(_mm_add_pd(_mm_mul_pd(ax, _mm_set1_pd(points.x[0])),
                                _mm_mul_pd(ay, _mm_set1_pd(points.y[0]))));
  high = low;
  for (int j = 1; j < points.count; ++j) {
    const __m128d d = RoundToFloat(_mm_add_pd(_mm_mul_pd(ax, _mm_set1_pd(points.x[j])),
                                              _mm_mul_pd(ay, _mm_set1_pd(points.y[j]))));
    low = _mm_min_pd(d, low);    // d < low ? d : low
    high = _mm_max_pd(d, high);  // d > high ? d : high
  }
}

// The plain search's arithmetic two edges at a time; false when a body is too big to copy.
bool FindSeparatingAxisPacked(const Entity& a, const Entity& b, AxisSearch& search) {
  PointCopy pointsA;
  PointCopy pointsB;
  if (!CopyPoints(a, pointsA) || !CopyPoints(b, pointsB)) return false;
  const int edges = a.constraintCount + b.constraintCount;
  const __m128d signBit = _mm_set1_pd(-0.0);
  for (int i = 1; i <= edges; i += 2) {
    const bool pair = i + 1 <= edges;
    const Constraint& edge0 = EdgeAt(a, b, i);
    const Constraint& edge1 = pair ? EdgeAt(a, b, i + 1) : edge0;
    const __m128d x1 = _mm_set_pd(edge1.p1->p.x, edge0.p1->p.x);
    const __m128d y1 = _mm_set_pd(edge1.p1->p.y, edge0.p1->p.y);
    const __m128d x2 = _mm_set_pd(edge1.p2->p.x, edge0.p2->p.x);
    const __m128d y2 = _mm_set_pd(edge1.p2->p.y, edge0.p2->p.y);
    // The edge's normal, divided by its length unless that is zero.
    const __m128d nx = _mm_xor_pd(_mm_sub_pd(y2, y1), signBit);
    const __m128d ny = _mm_sub_pd(x2, x1);
    const __m128d length = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(nx, nx), _mm_mul_pd(ny, ny)));
    const __m128d zeroLength = _mm_cmpeq_pd(length, _mm_setzero_pd());
    const __m128d ax = Select(zeroLength, nx, _mm_div_pd(nx, length));
    const __m128d ay = Select(zeroLength, ny, _mm_div_pd(ny, length));
    __m128d lowA, highA, lowB, highB;
    ProjectOnTwoAxes(ax, ay, pointsA, lowA, highA);
    ProjectOnTwoAxes(ax, ay, pointsB, lowB, highB);
    const __m128d aFirst = _mm_cmplt_pd(lowA, lowB);
    const __m128d dist =
        RoundToFloat(Select(aFirst, _mm_sub_pd(lowB, highA), _mm_sub_pd(lowA, highB)));
    double axisX[2], axisY[2], distance[2];
    _mm_storeu_pd(axisX, ax);
    _mm_storeu_pd(axisY, ay);
    _mm_storeu_pd(distance, dist);
    for (int lane = 0; lane < (pair ? 2 : 1); ++lane) {
      // An edge without length has no direction and cannot separate anything.
      if (axisX[lane] == 0.0 && axisY[lane] == 0.0) continue;
      const Constraint& edge = lane == 0 ? edge0 : edge1;
      if (ConsiderAxis(edge, {axisX[lane], axisY[lane]}, distance[lane], search)) return true;
    }
  }
  return true;
}

#endif

}  // namespace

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

AxisSearch FindSeparatingAxis(const Entity& a, const Entity& b) {
#if defined(__SSE2__)
  AxisSearch search;
  if (FindSeparatingAxisPacked(a, b, search)) return search;
#endif
  return FindSeparatingAxisPlain(a, b);
}

}  // namespace tandem
