/*
 * Relaxes constraints two at a time with SSE2, repeating the arithmetic of the one-at-a-time
 * relaxation in each lane. Positions are gathered into x and y vectors, both ends are corrected
 * under masks, and the results are scattered back to the particles. This relies on no particle
 * occurring twice in the batch, otherwise one store would overwrite another's move.
 */
#include "physics/relax_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace tandem {

namespace {

// Narrowing to 32 bits and widening again does in both lanes what F32 does for one value.
__m128d RoundToFloat(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// Lane by lane: mask ? a : b.
__m128d Select(__m128d mask, __m128d a, __m128d b) {
  return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
}

// The positions of two particles as x and y vectors.
void Gather(double* const* at, __m128d& x, __m128d& y) {
  const __m128d first = _mm_loadu_pd(at[0]);
  const __m128d second = _mm_loadu_pd(at[1]);
  // From x0 y0 and x1 y1 this makes x0 x1, and the next line y0 y1.
  x = _mm_unpacklo_pd(first, second);
  y = _mm_unpackhi_pd(first, second);
}

// The same unpacking undoes Gather: x0 x1 and y0 y1 become x0 y0 and x1 y1 again.
void Scatter(double* const* at, __m128d x, __m128d y) {
  _mm_storeu_pd(at[0], _mm_unpacklo_pd(x, y));
  _mm_storeu_pd(at[1], _mm_unpackhi_pd(x, y));
}

}  // namespace

int RelaxLanesSse2(const RelaxLanes& batch) {
  // Rounds down to an even count: 5 gives 4, and 1 gives 0, so the loop is skipped.
  const int whole = batch.count / 2 * 2;
  const __m128d zero = _mm_setzero_pd();
  const __m128d two = _mm_set1_pd(2.0);
  for (int i = 0; i < whole; i += 2) {
    __m128d x1, y1, x2, y2;
    Gather(batch.p1 + i, x1, y1);
    Gather(batch.p2 + i, x2, y2);
    const __m128d dx = RoundToFloat(_mm_sub_pd(x2, x1));
    const __m128d dy = RoundToFloat(_mm_sub_pd(y2, y1));
    const __m128d dist =
        RoundToFloat(_mm_sqrt_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy))));
    // Two particles at one place give no direction: the constraint waits (a NaN goes on).
    const __m128d pulls = _mm_cmpneq_pd(dist, zero);
    // A lane with dist 0 divides by zero here; its result is dropped later through pulls.
    const __m128d diff =
        RoundToFloat(_mm_div_pd(_mm_sub_pd(dist, _mm_loadu_pd(batch.length + i)), dist));
    const __m128d e = _mm_loadu_pd(batch.e + i);
    // Multiply, halve, then scale by e: another order could round differently from RelaxEntry.
    const __m128d sx = _mm_mul_pd(_mm_div_pd(_mm_mul_pd(dx, diff), two), e);
    const __m128d sy = _mm_mul_pd(_mm_div_pd(_mm_mul_pd(dy, diff), two), e);
    const __m128d moves1 = _mm_and_pd(pulls, _mm_cmpneq_pd(_mm_loadu_pd(batch.moves1 + i), zero));
    const __m128d moves2 = _mm_and_pd(pulls, _mm_cmpneq_pd(_mm_loadu_pd(batch.moves2 + i), zero));
    // Static or coinciding ends are stored too, but with the position just loaded.
    Scatter(batch.p1 + i, Select(moves1, _mm_add_pd(x1, sx), x1),
            Select(moves1, _mm_add_pd(y1, sy), y1));
    Scatter(batch.p2 + i, Select(moves2, _mm_sub_pd(x2, sx), x2),
            Select(moves2, _mm_sub_pd(y2, sy), y2));
  }
  return whole;
}

}  // namespace tandem

#endif
