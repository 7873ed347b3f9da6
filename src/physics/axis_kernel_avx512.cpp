#include "physics/axis_kernels.h"

#if defined(__AVX512F__)
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined vector, which its
// own (un)initialised-variable checks then report.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace tandem {

namespace {

// Rounds the eight lanes to 32-bit floats and widens them back.
__m512d RoundToFloat(__m512d v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }

// Points in two coordinate arrays.
struct Arrays {
  const double* x;
  const double* y;
  double X(int j) const { return x[j]; }
  double Y(int j) const { return y[j]; }
};
// Points where they are: the address of each one's x, its y following.
struct Addresses {
  const double* const* at;
  double X(int j) const { return at[j][0]; }
  double Y(int j) const { return at[j][1]; }
};

// The first point sets both ends; a later point moves an end only when it lies strictly beyond.
// Rounding to a 32-bit float never reverses an order, so the ends are found among the unrounded
// products and rounded once: the same values as rounding every product first (a zero may differ
// only in its sign, which no later step can see).
template <typename Points>
void Project(__m512d ax, __m512d ay, Points points, int count, __m512d& low, __m512d& high) {
  low = _mm512_add_pd(_mm512_mul_pd(ax, _mm512_set1_pd(points.X(0))),
                      _mm512_mul_pd(ay, _mm512_set1_pd(points.Y(0))));
  high = low;
  for (int j = 1; j < count; ++j) {
    const __m512d d = _mm512_add_pd(_mm512_mul_pd(ax, _mm512_set1_pd(points.X(j))),
                                    _mm512_mul_pd(ay, _mm512_set1_pd(points.Y(j))));
    low = _mm512_min_pd(d, low);    // d < low ? d : low
    high = _mm512_max_pd(d, high);  // d > high ? d : high
  }
  low = RoundToFloat(low);
  high = RoundToFloat(high);
}

// The lane the in-order weighing picks (see PackedAxes::best) among the lanes with a direction.
// A distance is rounded to a 32-bit float, so its double has the low 29 bits of the fraction
// zero. With the lane number put there, the least |dist| read as an unsigned integer names the
// first lane that holds the least |dist|: a non-negative double orders as its bits, and a NaN
// lies above every number, as it is never taken unless it comes first.
int Shallowest(__mmask8 direction, __m512d dist) {
  if (direction == 0) return -1;
  const int first = __builtin_ctz(static_cast<unsigned>(direction));
  const __mmask8 unordered = _mm512_cmp_pd_mask(dist, dist, _CMP_UNORD_Q);
  if (((unordered >> first) & 1u) != 0) return first;  // NaN is never beaten
  const __m512i keys = _mm512_or_si512(
      _mm512_and_si512(_mm512_castpd_si512(dist), _mm512_set1_epi64(0x7fffffffffffffffLL)),
      _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0));
  return static_cast<int>(_mm512_mask_reduce_min_epu64(direction, keys) & 7u);
}

// One block of eight edges, given by their ends; the bodies' points in a and b.
// Returns the index of a separating edge, or -1 after storing the block's axes and distances.
template <typename Points>
inline __attribute__((always_inline)) int Block(int i, __m512d x1, __m512d y1, __m512d x2,
                                                __m512d y2, Points a, int pointsA, Points b,
                                                int pointsB, int edges, PackedAxes& axes) {
  const __m512i signBit = _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ULL));
  const __m512d zero = _mm512_setzero_pd();
  const __m512d nx = _mm512_castsi512_pd(
      _mm512_xor_si512(_mm512_castpd_si512(_mm512_sub_pd(y2, y1)), signBit));
  const __m512d ny = _mm512_sub_pd(x2, x1);
  const __m512d length =
      _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(nx, nx), _mm512_mul_pd(ny, ny)));
  const __mmask8 zeroLength = _mm512_cmp_pd_mask(length, zero, _CMP_EQ_OQ);
  // blend(k, a, b) takes b where k is set.
  const __m512d axisX = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(nx, length), nx);
  const __m512d axisY = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(ny, length), ny);
  __m512d lowA, highA, lowB, highB;
  Project(axisX, axisY, a, pointsA, lowA, highA);
  Project(axisX, axisY, b, pointsB, lowB, highB);
  const __mmask8 aFirst = _mm512_cmp_pd_mask(lowA, lowB, _CMP_LT_OQ);
  const __m512d dist = RoundToFloat(
      _mm512_mask_blend_pd(aFirst, _mm512_sub_pd(lowA, highB), _mm512_sub_pd(lowB, highA)));
  const __mmask8 hasDirection = static_cast<__mmask8>(
      _mm512_cmp_pd_mask(axisX, zero, _CMP_NEQ_UQ) | _mm512_cmp_pd_mask(axisY, zero, _CMP_NEQ_UQ));
  const auto separates =
      static_cast<unsigned>(hasDirection & _mm512_cmp_pd_mask(dist, zero, _CMP_GT_OQ));
  if (separates != 0) return i + __builtin_ctz(separates);
  _mm512_store_pd(axes.x + i, axisX);
  _mm512_store_pd(axes.y + i, axisY);
  _mm512_store_pd(axes.dist + i, dist);
  if (edges <= 8) axes.best = Shallowest(hasDirection, dist);
  return -1;
}

// A pair whose edges join points of their own bodies: lane k holds edge k, its ends taken
// from the points by the indices in `ends`.
int Local(const PackedPair& pair, PackedAxes& axes) {
  const __m512i shift = _mm512_set_epi64(28, 24, 20, 16, 12, 8, 4, 0);
  const __m512i all = _mm512_set1_epi64(static_cast<long long>(pair.ends));
  const __m512i nibble = _mm512_set1_epi64(15);
  const __m512i from = _mm512_and_si512(_mm512_srlv_epi64(all, shift), nibble);
  const __m512i to = _mm512_and_si512(
      _mm512_srlv_epi64(all, _mm512_add_epi64(shift, _mm512_set1_epi64(32))), nibble);
  const double* const* at = pair.at;
  const __m512d px = _mm512_set_pd(at[7][0], at[6][0], at[5][0], at[4][0], at[3][0], at[2][0],
                                   at[1][0], at[0][0]);
  const __m512d py = _mm512_set_pd(at[7][1], at[6][1], at[5][1], at[4][1], at[3][1], at[2][1],
                                   at[1][1], at[0][1]);
  const int a = pair.pointsA;
  return Block(0, _mm512_permutexvar_pd(from, px), _mm512_permutexvar_pd(from, py),
               _mm512_permutexvar_pd(to, px), _mm512_permutexvar_pd(to, py), Addresses{at}, a,
               Addresses{at + a}, pair.pointsB, pair.edges, axes);
}

}  // namespace

int PackedAxisDistancesAvx512(const PackedPair& pair, PackedAxes& axes) {
  axes.best = kNotWeighed;
  if (pair.local) return Local(pair, axes);
  for (int i = 0; i < pair.edges; i += 8) {
    const int separating =
        Block(i, _mm512_load_pd(pair.x1 + i), _mm512_load_pd(pair.y1 + i),
              _mm512_load_pd(pair.x2 + i), _mm512_load_pd(pair.y2 + i), Arrays{pair.ax, pair.ay},
              pair.pointsA, Arrays{pair.bx, pair.by}, pair.pointsB, pair.edges, axes);
    if (separating >= 0) return separating;
  }
  return -1;
}

}  // namespace tandem

#endif
