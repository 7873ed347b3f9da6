#include "physics/pair_kernels.h"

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

// The projections of four points on the axes: the first point sets both ends, a later one moves
// an end only when it lies strictly beyond. Rounding to a 32-bit float never reverses an order,
// so the ends are found among the unrounded products and rounded once.
void Project(__m512d ax, __m512d ay, const __m512d* x, const __m512d* y, __m512d& low,
             __m512d& high) {
  low = _mm512_add_pd(_mm512_mul_pd(ax, x[0]), _mm512_mul_pd(ay, y[0]));
  high = low;
  for (int j = 1; j < 4; ++j) {
    const __m512d d = _mm512_add_pd(_mm512_mul_pd(ax, x[j]), _mm512_mul_pd(ay, y[j]));
    low = _mm512_min_pd(d, low);    // d < low ? d : low
    high = _mm512_max_pd(d, high);  // d > high ? d : high
  }
  low = RoundToFloat(low);
  high = RoundToFloat(high);
}

}  // namespace

void CollideBoxPairsAvx512(const BoxPairLanes& pairs, BoxPairContacts& found) {
  __m512d px[8];
  __m512d py[8];
  for (int j = 0; j < 8; ++j) {
    px[j] = _mm512_load_pd(pairs.x[j]);
    py[j] = _mm512_load_pd(pairs.y[j]);
  }
  const __m512d zero = _mm512_setzero_pd();
  const __m512i signBit = _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ULL));

  // Every edge as an axis, A's first; the first edge with a direction sets the shallowest, a
  // later one replaces it only when strictly shallower (a NaN is never taken, unless first).
  __mmask8 separated = 0;
  __mmask8 haveBest = 0;
  __m512d depth = zero;
  __m512d nx = zero;
  __m512d ny = zero;
  __m512i best = _mm512_setzero_si512();
  for (int k = 0; k < 8; ++k) {
    const int base = k < 4 ? 0 : 4;
    const int from = base + kBoxRingFrom[k & 3];
    const int to = base + kBoxRingTo[k & 3];
    const __m512d ex = _mm512_castsi512_pd(
        _mm512_xor_si512(_mm512_castpd_si512(_mm512_sub_pd(py[to], py[from])), signBit));
    const __m512d ey = _mm512_sub_pd(px[to], px[from]);
    const __m512d length =
        _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(ex, ex), _mm512_mul_pd(ey, ey)));
    const __mmask8 zeroLength = _mm512_cmp_pd_mask(length, zero, _CMP_EQ_OQ);
    // blend(k, a, b) takes b where k is set.
    const __m512d ax = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(ex, length), ex);
    const __m512d ay = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(ey, length), ey);
    __m512d lowA, highA, lowB, highB;
    Project(ax, ay, px, py, lowA, highA);
    Project(ax, ay, px + 4, py + 4, lowB, highB);
    const __mmask8 aFirst = _mm512_cmp_pd_mask(lowA, lowB, _CMP_LT_OQ);
    const __m512d dist = RoundToFloat(
        _mm512_mask_blend_pd(aFirst, _mm512_sub_pd(lowA, highB), _mm512_sub_pd(lowB, highA)));
    const auto direction = static_cast<__mmask8>(_mm512_cmp_pd_mask(ax, zero, _CMP_NEQ_UQ) |
                                                 _mm512_cmp_pd_mask(ay, zero, _CMP_NEQ_UQ));
    separated |= static_cast<__mmask8>(direction & _mm512_cmp_pd_mask(dist, zero, _CMP_GT_OQ));
    const __m512d size = _mm512_abs_pd(dist);
    const auto take = static_cast<__mmask8>(
        direction & (static_cast<__mmask8>(~haveBest) | _mm512_cmp_pd_mask(size, depth, _CMP_LT_OQ)));
    depth = _mm512_mask_mov_pd(depth, take, size);
    nx = _mm512_mask_mov_pd(nx, take, ax);
    ny = _mm512_mask_mov_pd(ny, take, ay);
    best = _mm512_mask_mov_epi64(best, take, _mm512_set1_epi64(k));
    haveBest |= direction;
  }
  const auto collided = static_cast<__mmask8>(haveBest & ~separated);

  __m512d cvx = _mm512_mul_pd(nx, depth);
  __m512d cvy = _mm512_mul_pd(ny, depth);
  // The edge's body is B unless the edge's parent is not B.
  const __mmask8 swapped = _mm512_cmpeq_epi64_mask(
      _mm512_and_si512(_mm512_srlv_epi64(_mm512_load_si512(pairs.swapEdges), best),
                       _mm512_set1_epi64(1)),
      _mm512_set1_epi64(1));
  const __m512d vertexX = _mm512_mask_blend_pd(swapped, _mm512_load_pd(pairs.centerAx),
                                               _mm512_load_pd(pairs.centerBx));
  const __m512d vertexY = _mm512_mask_blend_pd(swapped, _mm512_load_pd(pairs.centerAy),
                                               _mm512_load_pd(pairs.centerBy));
  const __m512d edgeX = _mm512_mask_blend_pd(swapped, _mm512_load_pd(pairs.centerBx),
                                             _mm512_load_pd(pairs.centerAx));
  const __m512d edgeY = _mm512_mask_blend_pd(swapped, _mm512_load_pd(pairs.centerBy),
                                             _mm512_load_pd(pairs.centerAy));
  // The normal comes to point from the edge's body towards the vertex's, cv the other way.
  const __mmask8 flip = _mm512_cmp_pd_mask(
      _mm512_sub_pd(_mm512_add_pd(_mm512_mul_pd(nx, vertexX), _mm512_mul_pd(ny, vertexY)),
                    _mm512_add_pd(_mm512_mul_pd(nx, edgeX), _mm512_mul_pd(ny, edgeY))),
      zero, _CMP_GT_OQ);
  // Multiplying by -1 flips the sign, as the compiler makes of it.
  const auto keep = static_cast<__mmask8>(~flip);
  cvx = _mm512_castsi512_pd(_mm512_mask_xor_epi64(_mm512_castpd_si512(cvx), flip,
                                                  _mm512_castpd_si512(cvx), signBit));
  cvy = _mm512_castsi512_pd(_mm512_mask_xor_epi64(_mm512_castpd_si512(cvy), flip,
                                                  _mm512_castpd_si512(cvy), signBit));
  nx = _mm512_castsi512_pd(_mm512_mask_xor_epi64(_mm512_castpd_si512(nx), keep,
                                                 _mm512_castpd_si512(nx), signBit));
  ny = _mm512_castsi512_pd(_mm512_mask_xor_epi64(_mm512_castpd_si512(ny), keep,
                                                 _mm512_castpd_si512(ny), signBit));

  // The deepest vertex towards the edge body's centre, the first on a tie.
  __m512d deepest = zero;
  __m512i vertex = _mm512_setzero_si512();
  for (int j = 0; j < 4; ++j) {
    const __m512d qx = _mm512_mask_blend_pd(swapped, px[j], px[4 + j]);
    const __m512d qy = _mm512_mask_blend_pd(swapped, py[j], py[4 + j]);
    const __m512d d = RoundToFloat(_mm512_add_pd(_mm512_mul_pd(nx, _mm512_sub_pd(qx, edgeX)),
                                                 _mm512_mul_pd(ny, _mm512_sub_pd(qy, edgeY))));
    if (j == 0) {
      deepest = d;
      continue;
    }
    const __mmask8 deeper = _mm512_cmp_pd_mask(d, deepest, _CMP_LT_OQ);
    deepest = _mm512_mask_mov_pd(deepest, deeper, d);
    vertex = _mm512_mask_mov_epi64(vertex, deeper, _mm512_set1_epi64(j));
  }

  // The first edge of the edge's body that lies across the normal at the vertex's depth, else
  // its last edge.
  const __m512d tolerance = _mm512_set1_pd(0.001);
  __mmask8 matched = 0;
  __m512i edge = _mm512_set1_epi64(3);
  for (int k = 0; k < 4; ++k) {
    const int from = kBoxRingFrom[k];
    const int to = kBoxRingTo[k];
    const __m512d x1 = _mm512_mask_blend_pd(swapped, px[4 + from], px[from]);
    const __m512d y1 = _mm512_mask_blend_pd(swapped, py[4 + from], py[from]);
    const __m512d x2 = _mm512_mask_blend_pd(swapped, px[4 + to], px[to]);
    const __m512d y2 = _mm512_mask_blend_pd(swapped, py[4 + to], py[to]);
    const __m512d d1 =
        _mm512_add_pd(_mm512_mul_pd(nx, _mm512_sub_pd(_mm512_add_pd(x1, cvx), edgeX)),
                      _mm512_mul_pd(ny, _mm512_sub_pd(_mm512_add_pd(y1, cvy), edgeY)));
    const __m512d d2 =
        _mm512_add_pd(_mm512_mul_pd(nx, _mm512_sub_pd(_mm512_add_pd(x2, cvx), edgeX)),
                      _mm512_mul_pd(ny, _mm512_sub_pd(_mm512_add_pd(y2, cvy), edgeY)));
    const __m512d middle = _mm512_mul_pd(_mm512_add_pd(d1, d2), _mm512_set1_pd(0.5));
    const auto across = static_cast<__mmask8>(
        ~matched &
        _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(d1, d2)), tolerance, _CMP_LT_OQ) &
        _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(middle, deepest)), tolerance,
                           _CMP_LT_OQ));
    edge = _mm512_mask_mov_epi64(edge, across, _mm512_set1_epi64(k));
    matched |= across;
  }

  found.collided = collided;
  found.swapped = swapped;
  _mm512_store_si512(found.vertex, vertex);
  _mm512_store_si512(found.edge, edge);
  _mm512_store_pd(found.cvx, cvx);
  _mm512_store_pd(found.cvy, cvy);
}

}  // namespace tandem

#endif
