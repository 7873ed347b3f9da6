#include "physics/relax_kernels.h"

#if defined(__AVX512F__)
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined vector, which its
// own (un)initialised-variable checks then report.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace tandem {

namespace {

__m512d RoundToFloat(__m512d v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }

// The positions of four particles as x and y vectors.
void GatherFour(double* const* at, __m256d& x, __m256d& y) {
  const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[0])),
                                           _mm_loadu_pd(at[2]), 1);  // x0 y0 x2 y2
  const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[1])),
                                            _mm_loadu_pd(at[3]), 1);  // x1 y1 x3 y3
  x = _mm256_unpacklo_pd(low, high);
  y = _mm256_unpackhi_pd(low, high);
}

// The same for eight particles.
void Gather(double* const* at, __m512d& x, __m512d& y) {
  __m256d x0, y0, x1, y1;
  GatherFour(at, x0, y0);
  GatherFour(at + 4, x1, y1);
  x = _mm512_insertf64x4(_mm512_castpd256_pd512(x0), x1, 1);
  y = _mm512_insertf64x4(_mm512_castpd256_pd512(y0), y1, 1);
}

void ScatterFour(double* const* at, __m256d x, __m256d y) {
  const __m256d low = _mm256_unpacklo_pd(x, y);   // x0 y0 x2 y2
  const __m256d high = _mm256_unpackhi_pd(x, y);  // x1 y1 x3 y3
  _mm_storeu_pd(at[0], _mm256_castpd256_pd128(low));
  _mm_storeu_pd(at[1], _mm256_castpd256_pd128(high));
  _mm_storeu_pd(at[2], _mm256_extractf128_pd(low, 1));
  _mm_storeu_pd(at[3], _mm256_extractf128_pd(high, 1));
}

void Scatter(double* const* at, __m512d x, __m512d y) {
  ScatterFour(at, _mm512_castpd512_pd256(x), _mm512_castpd512_pd256(y));
  ScatterFour(at + 4, _mm512_extractf64x4_pd(x, 1), _mm512_extractf64x4_pd(y, 1));
}

}  // namespace

int RelaxLanesAvx512(const RelaxLanes& batch) {
  const int whole = batch.count / 8 * 8;
  const __m512d zero = _mm512_setzero_pd();
  // Halving is exact, so multiplying by a half gives the bits of dividing by two.
  const __m512d half = _mm512_set1_pd(0.5);
  for (int i = 0; i < whole; i += 8) {
    __m512d x1, y1, x2, y2;
    Gather(batch.p1 + i, x1, y1);
    Gather(batch.p2 + i, x2, y2);
    const __m512d dx = RoundToFloat(_mm512_sub_pd(x2, x1));
    const __m512d dy = RoundToFloat(_mm512_sub_pd(y2, y1));
    const __m512d dist = RoundToFloat(
        _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy))));
    // Two particles at one place give no direction: the constraint waits (a NaN goes on).
    const __mmask8 pulls = _mm512_cmp_pd_mask(dist, zero, _CMP_NEQ_UQ);
    const __m512d diff = RoundToFloat(
        _mm512_div_pd(_mm512_sub_pd(dist, _mm512_loadu_pd(batch.length + i)), dist));
    const __m512d e = _mm512_loadu_pd(batch.e + i);
    const __m512d sx = _mm512_mul_pd(_mm512_mul_pd(_mm512_mul_pd(dx, diff), half), e);
    const __m512d sy = _mm512_mul_pd(_mm512_mul_pd(_mm512_mul_pd(dy, diff), half), e);
    const auto moves1 = static_cast<__mmask8>(
        pulls & _mm512_cmp_pd_mask(_mm512_loadu_pd(batch.moves1 + i), zero, _CMP_NEQ_OQ));
    const auto moves2 = static_cast<__mmask8>(
        pulls & _mm512_cmp_pd_mask(_mm512_loadu_pd(batch.moves2 + i), zero, _CMP_NEQ_OQ));
    // mask_add(src, k, a, b) gives a + b where k is set and src elsewhere.
    Scatter(batch.p1 + i, _mm512_mask_add_pd(x1, moves1, x1, sx),
            _mm512_mask_add_pd(y1, moves1, y1, sy));
    Scatter(batch.p2 + i, _mm512_mask_sub_pd(x2, moves2, x2, sx),
            _mm512_mask_sub_pd(y2, moves2, y2, sy));
  }
  // A last group of four goes to the four-lane kernel.
  RelaxLanes rest = batch;
  rest.count = batch.count - whole;
  rest.p1 += whole;
  rest.p2 += whole;
  rest.length += whole;
  rest.e += whole;
  rest.moves1 += whole;
  rest.moves2 += whole;
  return whole + RelaxLanesAvx(rest);
}

}  // namespace tandem

#endif
