#include "physics/axis_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace tandem {

namespace {

// Rounds both lanes to 32-bit floats and widens them back.
__m128d RoundToFloat(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// Lane by lane: mask ? a : b.
__m128d Select(__m128d mask, __m128d a, __m128d b) {
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// The first point sets both ends; a later point moves an end only when it lies strictly beyond.
// Rounding to a 32-bit float never reverses an order, so the ends are found among the unrounded
// products and rounded once: the same values as rounding every product first (a zero may differ
// only in its sign, which no later step can see).
void Project(__m128d ax, __m128d ay, const double* x, const double* y, int count, __m128d& low,
             __m128d& high) {
  low = _mm_add_pd(_mm_mul_pd(ax, _mm_set1_pd(x[0])), _mm_mul_pd(ay, _mm_set1_pd(y[0])));
  high = low;
  for (int j = 1; j < count; ++j) {
    const __m128d d =
        _mm_add_pd(_mm_mul_pd(ax, _mm_set1_pd(x[j])), _mm_mul_pd(ay, _mm_set1_pd(y[j])));
    low = _mm_min_pd(d, low);    // d < low ? d : low
    high = _mm_max_pd(d, high);  // d > high ? d : high
  }
  low = RoundToFloat(low);
  high = RoundToFloat(high);
}

}  // namespace

int PackedAxisDistancesSse2(const PackedPair& pair, PackedAxes& axes) {
  const __m128d signBit = _mm_set1_pd(-0.0);
  const __m128d zero = _mm_setzero_pd();
  axes.best = kNotWeighed;
  for (int i = 0; i < pair.edges; i += 2) {
    const __m128d x1 = _mm_load_pd(pair.x1 + i);
    const __m128d y1 = _mm_load_pd(pair.y1 + i);
    const __m128d nx = _mm_xor_pd(_mm_sub_pd(_mm_load_pd(pair.y2 + i), y1), signBit);
    const __m128d ny = _mm_sub_pd(_mm_load_pd(pair.x2 + i), x1);
    const __m128d length = _mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(nx, nx), _mm_mul_pd(ny, ny)));
    const __m128d zeroLength = _mm_cmpeq_pd(length, zero);
    const __m128d ax = Select(zeroLength, nx, _mm_div_pd(nx, length));
    const __m128d ay = Select(zeroLength, ny, _mm_div_pd(ny, length));
    __m128d lowA, highA, lowB, highB;
    Project(ax, ay, pair.ax, pair.ay, pair.pointsA, lowA, highA);
    Project(ax, ay, pair.bx, pair.by, pair.pointsB, lowB, highB);
    const __m128d aFirst = _mm_cmplt_pd(lowA, lowB);
    const __m128d dist =
        RoundToFloat(Select(aFirst, _mm_sub_pd(lowB, highA), _mm_sub_pd(lowA, highB)));
    const __m128d hasDirection = _mm_or_pd(_mm_cmpneq_pd(ax, zero), _mm_cmpneq_pd(ay, zero));
    const int lanes = _mm_movemask_pd(_mm_and_pd(hasDirection, _mm_cmpgt_pd(dist, zero)));
    if (lanes != 0) return i + __builtin_ctz(static_cast<unsigned>(lanes));
    _mm_store_pd(axes.x + i, ax);
    _mm_store_pd(axes.y + i, ay);
    _mm_store_pd(axes.dist + i, dist);
  }
  return -1;
}

}  // namespace tandem

#endif
