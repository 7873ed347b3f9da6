#include "physics/axis_kernels.h"

#if defined(__AVX__)
#include <immintrin.h>

namespace tandem {

namespace {

// Rounds the four lanes to 32-bit floats and widens them back.
__m256d RoundToFloat(__m256d v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }

// Lane by lane: mask ? a : b.
__m256d Select(__m256d mask, __m256d a, __m256d b) {
  return _mm256_or_pd(_mm256_and_pd(mask, a), _mm256_andnot_pd(mask, b));
}

// The first point sets both ends; a later point moves an end only when it lies strictly beyond.
// Rounding to a 32-bit float never reverses an order, so the ends are found among the unrounded
// products and rounded once: the same values as rounding every product first (a zero may differ
// only in its sign, which no later step can see).
void Project(__m256d ax, __m256d ay, const double* x, const double* y, int count, __m256d& low,
             __m256d& high) {
  low = _mm256_add_pd(_mm256_mul_pd(ax, _mm256_set1_pd(x[0])),
                      _mm256_mul_pd(ay, _mm256_set1_pd(y[0])));
  high = low;
  for (int j = 1; j < count; ++j) {
    const __m256d d = _mm256_add_pd(_mm256_mul_pd(ax, _mm256_set1_pd(x[j])),
                                    _mm256_mul_pd(ay, _mm256_set1_pd(y[j])));
    low = _mm256_min_pd(d, low);    // d < low ? d : low
    high = _mm256_max_pd(d, high);  // d > high ? d : high
  }
  low = RoundToFloat(low);
  high = RoundToFloat(high);
}

}  // namespace

int PackedAxisDistancesAvx(const PackedPair& pair, PackedAxes& axes) {
  const __m256d signBit = _mm256_set1_pd(-0.0);
  const __m256d zero = _mm256_setzero_pd();
  axes.best = kNotWeighed;
  for (int i = 0; i < pair.edges; i += 4) {
    const __m256d x1 = _mm256_load_pd(pair.x1 + i);
    const __m256d y1 = _mm256_load_pd(pair.y1 + i);
    const __m256d nx = _mm256_xor_pd(_mm256_sub_pd(_mm256_load_pd(pair.y2 + i), y1), signBit);
    const __m256d ny = _mm256_sub_pd(_mm256_load_pd(pair.x2 + i), x1);
    const __m256d length =
        _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(nx, nx), _mm256_mul_pd(ny, ny)));
    const __m256d zeroLength = _mm256_cmp_pd(length, zero, _CMP_EQ_OQ);
    const __m256d ax = Select(zeroLength, nx, _mm256_div_pd(nx, length));
    const __m256d ay = Select(zeroLength, ny, _mm256_div_pd(ny, length));
    __m256d lowA, highA, lowB, highB;
    Project(ax, ay, pair.ax, pair.ay, pair.pointsA, lowA, highA);
    Project(ax, ay, pair.bx, pair.by, pair.pointsB, lowB, highB);
    const __m256d aFirst = _mm256_cmp_pd(lowA, lowB, _CMP_LT_OQ);
    const __m256d dist =
        RoundToFloat(Select(aFirst, _mm256_sub_pd(lowB, highA), _mm256_sub_pd(lowA, highB)));
    const __m256d hasDirection =
        _mm256_or_pd(_mm256_cmp_pd(ax, zero, _CMP_NEQ_UQ), _mm256_cmp_pd(ay, zero, _CMP_NEQ_UQ));
    const __m256d separates = _mm256_and_pd(hasDirection, _mm256_cmp_pd(dist, zero, _CMP_GT_OQ));
    const int lanes = _mm256_movemask_pd(separates);
    if (lanes != 0) return i + __builtin_ctz(static_cast<unsigned>(lanes));
    _mm256_store_pd(axes.x + i, ax);
    _mm256_store_pd(axes.y + i, ay);
    _mm256_store_pd(axes.dist + i, dist);
  }
  return -1;
}

}  // namespace tandem

#endif
