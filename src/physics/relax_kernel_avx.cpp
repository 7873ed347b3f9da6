#include "physics/relax_kernels.h"

#if defined(__AVX__)
#include <immintrin.h>

namespace tandem {

namespace {

__m256d RoundToFloat(__m256d v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }

// Lane by lane: mask ? a : b.
// mask ? a : b, bit by bit (the masks are whole lanes of ones or zeros)
__m256d Select(__m256d mask, __m256d a, __m256d b) {
  return _mm256_or_pd(_mm256_and_pd(mask, a), _mm256_andnot_pd(mask, b));
}

// The positions of four particles as x and y vectors.
void Gather(double* const* at, __m256d& x, __m256d& y) {
  const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[0])),
                                           _mm_loadu_pd(at[2]), 1);  // x0 y0 x2 y2
  const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[1])),
                                            _mm_loadu_pd(at[3]), 1);  // x1 y1 x3 y3
  x = _mm256_unpacklo_pd(low, high);
  y = _mm256_unpackhi_pd(low, high);
}

void Scatter(double* const* at, __m256d x, __m256d y) {
  const __m256d low = _mm256_unpacklo_pd(x, y);   // x0 y0 x2 y2
  const __m256d high = _mm256_unpackhi_pd(x, y);  // x1 y1 x3 y3
  _mm_storeu_pd(at[0], _mm256_castpd256_pd128(low));
  _mm_storeu_pd(at[1], _mm256_castpd256_pd128(high));
  _mm_storeu_pd(at[2], _mm256_extractf128_pd(low, 1));
  _mm_storeu_pd(at[3], _mm256_extractf128_pd(high, 1));
}

}  // namespace

int RelaxLanesAvx(const RelaxLanes& batch) {
  const int whole = batch.count / 4 * 4;
  const __m256d zero = _mm256_setzero_pd();
  const __m256d two = _mm256_set1_pd(2.0);
  for (int i = 0; i < whole; i += 4) {
    __m256d x1, y1, x2, y2;
    Gather(batch.p1 + i, x1, y1);
    Gather(batch.p2 + i, x2, y2);
    const __m256d dx = RoundToFloat(_mm256_sub_pd(x2, x1));
    const __m256d dy = RoundToFloat(_mm256_sub_pd(y2, y1));
    const __m256d dist = RoundToFloat(
        _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy))));
    // Two particles at one place give no direction: the constraint waits (a NaN goes on).
    const __m256d pulls = _mm256_cmp_pd(dist, zero, _CMP_NEQ_UQ);
    const __m256d diff = RoundToFloat(
        _mm256_div_pd(_mm256_sub_pd(dist, _mm256_loadu_pd(batch.length + i)), dist));
    const __m256d e = _mm256_loadu_pd(batch.e + i);
    const __m256d sx = _mm256_mul_pd(_mm256_div_pd(_mm256_mul_pd(dx, diff), two), e);
    const __m256d sy = _mm256_mul_pd(_mm256_div_pd(_mm256_mul_pd(dy, diff), two), e);
    const __m256d moves1 =
        _mm256_and_pd(pulls, _mm256_cmp_pd(_mm256_loadu_pd(batch.moves1 + i), zero, _CMP_NEQ_OQ));
    const __m256d moves2 =
        _mm256_and_pd(pulls, _mm256_cmp_pd(_mm256_loadu_pd(batch.moves2 + i), zero, _CMP_NEQ_OQ));
    Scatter(batch.p1 + i, Select(moves1, _mm256_add_pd(x1, sx), x1),
            Select(moves1, _mm256_add_pd(y1, sy), y1));
    Scatter(batch.p2 + i, Select(moves2, _mm256_sub_pd(x2, sx), x2),
            Select(moves2, _mm256_sub_pd(y2, sy), y2));
  }
  return whole;
}

}  // namespace tandem

#endif
