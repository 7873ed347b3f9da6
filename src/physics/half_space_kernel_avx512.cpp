#include "physics/half_space_kernels.h"

#if defined(__AVX512F__)
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined vector, which its
// own (un)initialised-variable checks then report.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#include <cstddef>

namespace tandem {

uint64_t PointsBelowLineAvx512(const double* x, int stride, int count, double lineX, double lineY,
                               double normalX, double normalY) {
  const __m512d lx = _mm512_set1_pd(lineX);
  const __m512d ly = _mm512_set1_pd(lineY);
  const __m512d nx = _mm512_set1_pd(normalX);
  const __m512d ny = _mm512_set1_pd(normalY);
  const __m512i evens = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i odds = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  uint64_t below = 0;
  for (int i = 0; i < count; i += 8) {
    // Four points' x and y side by side in each of two vectors, then their evens and odds.
    __m512 half[2];
    for (int h = 0; h < 2; ++h) {
      const double* at = x + static_cast<std::ptrdiff_t>(i + 4 * h) * stride;
      __m512 v = _mm512_castps128_ps512(_mm_castpd_ps(_mm_loadu_pd(at)));
      v = _mm512_insertf32x4(v, _mm_castpd_ps(_mm_loadu_pd(at + stride)), 1);
      v = _mm512_insertf32x4(v, _mm_castpd_ps(_mm_loadu_pd(at + 2 * stride)), 2);
      half[h] = _mm512_insertf32x4(v, _mm_castpd_ps(_mm_loadu_pd(at + 3 * stride)), 3);
    }
    const __m512d px =
        _mm512_permutex2var_pd(_mm512_castps_pd(half[0]), evens, _mm512_castps_pd(half[1]));
    const __m512d py =
        _mm512_permutex2var_pd(_mm512_castps_pd(half[0]), odds, _mm512_castps_pd(half[1]));
    const __m512d d = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(px, lx), nx),
                                    _mm512_mul_pd(_mm512_sub_pd(py, ly), ny));
    const __m512d rounded = _mm512_cvtps_pd(_mm512_cvtpd_ps(d));
    const __mmask8 under = _mm512_cmp_pd_mask(rounded, _mm512_setzero_pd(), _CMP_LT_OQ);
    below |= static_cast<uint64_t>(under) << i;
  }
  return below;
}

}  // namespace tandem

#endif
