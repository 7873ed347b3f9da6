#include "physics/pair_kernels.h"

#if defined(__AVX512F__)
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined vector, which its
// own (un)initialised-variable checks then report.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace tandem {

namespace {

// The x and y at eight places, lane l from where[l] + offset: four lanes' pairs side by side in
// each of two vectors, then their evens and odds.
void LoadPoints(const double* const* where, __m512d& x, __m512d& y, int offset = 0) {
  __m512 half[2];
  for (int h = 0; h < 2; ++h) {
    const double* const* at = where + 4 * h;
    __m512 v = _mm512_castps128_ps512(_mm_castpd_ps(_mm_loadu_pd(at[0] + offset)));
    v = _mm512_insertf32x4(v, _mm_castpd_ps(_mm_loadu_pd(at[1] + offset)), 1);
    v = _mm512_insertf32x4(v, _mm_castpd_ps(_mm_loadu_pd(at[2] + offset)), 2);
    half[h] = _mm512_insertf32x4(v, _mm_castpd_ps(_mm_loadu_pd(at[3] + offset)), 3);
  }
  const __m512i evens = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i odds = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  x = _mm512_permutex2var_pd(_mm512_castps_pd(half[0]), evens, _mm512_castps_pd(half[1]));
  y = _mm512_permutex2var_pd(_mm512_castps_pd(half[0]), odds, _mm512_castps_pd(half[1]));
}

// Rounds the eight lanes to 32-bit floats and widens them back.
__m512d RoundToFloat(__m512d v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }

// The projections of four points on the axes: the first point sets both ends, a later one moves
// an end only when it lies strictly beyond. Rounding to a 32-bit float never reverses an order,
// so the ends are found among the unrounded products; the caller rounds those it uses.
void Project(__m512d ax, __m512d ay, const __m512d* x, const __m512d* y, __m512d& low,
             __m512d& high) {
  low = _mm512_add_pd(_mm512_mul_pd(ax, x[0]), _mm512_mul_pd(ay, y[0]));
  high = low;
  for (int j = 1; j < 4; ++j) {
    const __m512d d = _mm512_add_pd(_mm512_mul_pd(ax, x[j]), _mm512_mul_pd(ay, y[j]));
    low = _mm512_min_pd(d, low);    // d < low ? d : low
    high = _mm512_max_pd(d, high);  // d > high ? d : high
  }
}

}  // namespace

void CollideBoxPairsAvx512(const BoxPairGroup& pairs, uint32_t lanes, BoxPairContacts& found) {
  __m512d px[8];
  __m512d py[8];
  for (int j = 0; j < 8; ++j) LoadPoints(pairs.point[j], px[j], py[j]);
  __m512d centerAx, centerAy, centerBx, centerBy;
  LoadPoints(pairs.centerA, centerAx, centerAy);
  LoadPoints(pairs.centerB, centerBx, centerBy);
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
  // The divisions come first, the axes' and the shares of the push by mass: they then keep the
  // divider busy while the projections run.
  const __m512d half = _mm512_set1_pd(0.5);
  const __m512d massA = _mm512_load_pd(pairs.massA);
  const __m512d massB = _mm512_load_pd(pairs.massB);
  const __m512d sum = RoundToFloat(_mm512_add_pd(massA, massB));
  const __mmask8 weighed = _mm512_cmp_pd_mask(sum, zero, _CMP_NEQ_UQ);
  const __m512d shareA =
      _mm512_mask_blend_pd(weighed, half, RoundToFloat(_mm512_div_pd(massA, sum)));
  const __m512d shareB =
      _mm512_mask_blend_pd(weighed, half, RoundToFloat(_mm512_div_pd(massB, sum)));
  __m512d axes[8][2];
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
    axes[k][0] = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(ex, length), ex);
    axes[k][1] = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(ey, length), ey);
  }
  for (int k = 0; k < 8; ++k) {
    const __m512d ax = axes[k][0];
    const __m512d ay = axes[k][1];
    __m512d lowA, highA, lowB, highB;
    Project(ax, ay, px, py, lowA, highA);
    Project(ax, ay, px + 4, py + 4, lowB, highB);
    lowA = RoundToFloat(lowA);
    lowB = RoundToFloat(lowB);
    // The later start less the end of the body that starts first (whose end alone is rounded).
    const __mmask8 aFirst = _mm512_cmp_pd_mask(lowA, lowB, _CMP_LT_OQ);
    const __m512d dist =
        RoundToFloat(_mm512_sub_pd(_mm512_mask_blend_pd(aFirst, lowA, lowB),
                                   RoundToFloat(_mm512_mask_blend_pd(aFirst, highB, highA))));
    const auto direction = static_cast<__mmask8>(_mm512_cmp_pd_mask(ax, zero, _CMP_NEQ_UQ) |
                                                 _mm512_cmp_pd_mask(ay, zero, _CMP_NEQ_UQ));
    separated |= static_cast<__mmask8>(direction & _mm512_cmp_pd_mask(dist, zero, _CMP_GT_OQ));
    const __m512d size = _mm512_abs_pd(dist);
    const auto shallower = _mm512_cmp_pd_mask(size, depth, _CMP_LT_OQ);
    const auto take =
        static_cast<__mmask8>(direction & (static_cast<__mmask8>(~haveBest) | shallower));
    depth = _mm512_mask_mov_pd(depth, take, size);
    nx = _mm512_mask_mov_pd(nx, take, ax);
    ny = _mm512_mask_mov_pd(ny, take, ay);
    best = _mm512_mask_mov_epi64(best, take, _mm512_set1_epi64(k));
    haveBest |= direction;
  }
  const auto collided = static_cast<__mmask8>(haveBest & ~separated & lanes);

  __m512d cvx = _mm512_mul_pd(nx, depth);
  __m512d cvy = _mm512_mul_pd(ny, depth);
  // The edge's body is B unless the edge's parent is not B.
  const __mmask8 swapped = _mm512_cmpeq_epi64_mask(
      _mm512_and_si512(_mm512_srlv_epi64(_mm512_load_si512(pairs.swapEdges), best),
                       _mm512_set1_epi64(1)),
      _mm512_set1_epi64(1));
  const __m512d vertexX = _mm512_mask_blend_pd(swapped, centerAx, centerBx);
  const __m512d vertexY = _mm512_mask_blend_pd(swapped, centerAy, centerBy);
  const __m512d edgeX = _mm512_mask_blend_pd(swapped, centerBx, centerAx);
  const __m512d edgeY = _mm512_mask_blend_pd(swapped, centerBy, centerAy);
  // The normal comes to point from the edge's body towards the vertex's, cv the other way.
  const __mmask8 flip = _mm512_cmp_pd_mask(
      _mm512_sub_pd(_mm512_add_pd(_mm512_mul_pd(nx, vertexX), _mm512_mul_pd(ny, vertexY)),
                    _mm512_add_pd(_mm512_mul_pd(nx, edgeX), _mm512_mul_pd(ny, edgeY))),
      zero, _CMP_GT_OQ);
  // Multiplying by -1 flips the sign, as the compiler makes of it.
  const auto keep = static_cast<__mmask8>(~flip);
  cvx = _mm512_castsi512_pd(
      _mm512_mask_xor_epi64(_mm512_castpd_si512(cvx), flip, _mm512_castpd_si512(cvx), signBit));
  cvy = _mm512_castsi512_pd(
      _mm512_mask_xor_epi64(_mm512_castpd_si512(cvy), flip, _mm512_castpd_si512(cvy), signBit));
  nx = _mm512_castsi512_pd(
      _mm512_mask_xor_epi64(_mm512_castpd_si512(nx), keep, _mm512_castpd_si512(nx), signBit));
  ny = _mm512_castsi512_pd(
      _mm512_mask_xor_epi64(_mm512_castpd_si512(ny), keep, _mm512_castpd_si512(ny), signBit));

  // The deepest vertex towards the edge body's centre, the first on a tie.
  __m512d deepest = zero;
  __m512i vertex = _mm512_setzero_si512();
  __m512d vx = zero;
  __m512d vy = zero;
  for (int j = 0; j < 4; ++j) {
    const __m512d qx = _mm512_mask_blend_pd(swapped, px[j], px[4 + j]);
    const __m512d qy = _mm512_mask_blend_pd(swapped, py[j], py[4 + j]);
    const __m512d d = RoundToFloat(_mm512_add_pd(_mm512_mul_pd(nx, _mm512_sub_pd(qx, edgeX)),
                                                 _mm512_mul_pd(ny, _mm512_sub_pd(qy, edgeY))));
    if (j == 0) {
      deepest = d;
      vx = qx;
      vy = qy;
      continue;
    }
    const __mmask8 deeper = _mm512_cmp_pd_mask(d, deepest, _CMP_LT_OQ);
    deepest = _mm512_mask_mov_pd(deepest, deeper, d);
    vertex = _mm512_mask_mov_epi64(vertex, deeper, _mm512_set1_epi64(j));
    vx = _mm512_mask_mov_pd(vx, deeper, qx);
    vy = _mm512_mask_mov_pd(vy, deeper, qy);
  }

  // The first edge of the edge's body that lies across the normal at the vertex's depth, else
  // its last edge.
  const __m512d tolerance = _mm512_set1_pd(0.001);
  __mmask8 matched = 0;
  __m512i edge = _mm512_set1_epi64(3);
  __m512d e1x = _mm512_mask_blend_pd(swapped, px[4 + kBoxRingFrom[3]], px[kBoxRingFrom[3]]);
  __m512d e1y = _mm512_mask_blend_pd(swapped, py[4 + kBoxRingFrom[3]], py[kBoxRingFrom[3]]);
  __m512d e2x = _mm512_mask_blend_pd(swapped, px[4 + kBoxRingTo[3]], px[kBoxRingTo[3]]);
  __m512d e2y = _mm512_mask_blend_pd(swapped, py[4 + kBoxRingTo[3]], py[kBoxRingTo[3]]);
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
        ~matched & _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(d1, d2)), tolerance, _CMP_LT_OQ) &
        _mm512_cmp_pd_mask(_mm512_abs_pd(_mm512_sub_pd(middle, deepest)), tolerance, _CMP_LT_OQ));
    edge = _mm512_mask_mov_epi64(edge, across, _mm512_set1_epi64(k));
    e1x = _mm512_mask_mov_pd(e1x, across, x1);
    e1y = _mm512_mask_mov_pd(e1y, across, y1);
    e2x = _mm512_mask_mov_pd(e2x, across, x2);
    e2y = _mm512_mask_mov_pd(e2y, across, y2);
    matched |= across;
  }

  // Where along the edge the vertex lies (0 at its first end, 1 at its second), on the axis
  // along which the edge is longer; halfway when its ends are at one place.
  const __m512d ex = _mm512_sub_pd(e2x, e1x);
  const __m512d ey = _mm512_sub_pd(e2y, e1y);
  const __mmask8 alongY = _mm512_cmp_pd_mask(_mm512_abs_pd(ey), _mm512_abs_pd(ex), _CMP_GE_OQ);
  const __mmask8 flat = _mm512_cmp_pd_mask(ey, zero, _CMP_EQ_OQ);
  const __m512d tY = _mm512_mask_blend_pd(
      flat, RoundToFloat(_mm512_div_pd(_mm512_sub_pd(_mm512_sub_pd(vy, cvy), e1y), ey)), half);
  const __m512d tX = RoundToFloat(_mm512_div_pd(_mm512_sub_pd(_mm512_sub_pd(vx, cvx), e1x), ex));
  const __m512d t = _mm512_mask_blend_pd(alongY, tX, tY);
  // The push shared by mass: the lighter body moves more, a static one not at all. (A sum is
  // the same in either order.)
  const __m512d mV = _mm512_mask_blend_pd(swapped, massA, massB);
  const __m512d mE = _mm512_mask_blend_pd(swapped, massB, massA);
  const __m512d rV = _mm512_mask_blend_pd(swapped, shareA, shareB);
  const __m512d rE = _mm512_mask_blend_pd(swapped, shareB, shareA);
  const __mmask8 vertexMoves = _mm512_cmp_pd_mask(mV, zero, _CMP_NEQ_UQ);
  const __mmask8 edgeMoves = _mm512_cmp_pd_mask(mE, zero, _CMP_NEQ_UQ);
  const auto both = static_cast<__mmask8>(vertexMoves & edgeMoves);
  const __m512d one = _mm512_set1_pd(1.0);
  const __m512d s1 = _mm512_sub_pd(one, t);
  // Both movable: cv × (1 − T) × rV and cv × T × rV; only the edge: cv × (1 − T) and cv × T.
  const __m512d d1x = _mm512_mask_mul_pd(_mm512_mul_pd(cvx, s1), both, _mm512_mul_pd(cvx, s1), rV);
  const __m512d d1y = _mm512_mask_mul_pd(_mm512_mul_pd(cvy, s1), both, _mm512_mul_pd(cvy, s1), rV);
  const __m512d d2x = _mm512_mask_mul_pd(_mm512_mul_pd(cvx, t), both, _mm512_mul_pd(cvx, t), rV);
  const __m512d d2y = _mm512_mask_mul_pd(_mm512_mul_pd(cvy, t), both, _mm512_mul_pd(cvy, t), rV);
  e1x = _mm512_mask_add_pd(e1x, edgeMoves, e1x, d1x);
  e1y = _mm512_mask_add_pd(e1y, edgeMoves, e1y, d1y);
  e2x = _mm512_mask_add_pd(e2x, edgeMoves, e2x, d2x);
  e2y = _mm512_mask_add_pd(e2y, edgeMoves, e2y, d2y);
  const __m512d pushX = _mm512_mask_mul_pd(cvx, both, cvx, rE);
  const __m512d pushY = _mm512_mask_mul_pd(cvy, both, cvy, rE);
  vx = _mm512_mask_sub_pd(vx, vertexMoves, vx, pushX);
  vy = _mm512_mask_sub_pd(vy, vertexMoves, vy, pushY);

  found.collided = collided;
  found.swapped = swapped;
  _mm512_store_si512(found.vertex, vertex);
  _mm512_store_si512(found.edge, edge);
  _mm512_store_pd(found.cvx, cvx);
  _mm512_store_pd(found.cvy, cvy);
  _mm512_store_pd(found.vertexX, vx);
  _mm512_store_pd(found.vertexY, vy);
  _mm512_store_pd(found.end1X, e1x);
  _mm512_store_pd(found.end1Y, e1y);
  _mm512_store_pd(found.end2X, e2x);
  _mm512_store_pd(found.end2Y, e2y);
}

void DraftBoxPairContactsAvx512(const BoxPairGroup& pairs, const BoxPairContacts& found, int old,
                                float speed[8], float impact[8]) {
  // Each body's mean velocity: the sum from zero over its four points in order, over four (a
  // quarter, which is the same number).
  __m512d meanX[2];
  __m512d meanY[2];
  for (int body = 0; body < 2; ++body) {
    __m512d sumX = _mm512_setzero_pd();
    __m512d sumY = _mm512_setzero_pd();
    for (int j = 0; j < 4; ++j) {
      __m512d x, y, oldX, oldY;
      LoadPoints(pairs.point[4 * body + j], x, y);
      LoadPoints(pairs.point[4 * body + j], oldX, oldY, old);
      sumX = _mm512_add_pd(sumX, _mm512_sub_pd(x, oldX));
      sumY = _mm512_add_pd(sumY, _mm512_sub_pd(y, oldY));
    }
    const __m512d quarter = _mm512_set1_pd(0.25);
    meanX[body] = _mm512_mul_pd(sumX, quarter);
    meanY[body] = _mm512_mul_pd(sumY, quarter);
  }
  // The vertex's body less the edge's.
  const auto swapped = static_cast<__mmask8>(found.swapped);
  const __m512d relX = _mm512_mask_blend_pd(swapped, _mm512_sub_pd(meanX[0], meanX[1]),
                                            _mm512_sub_pd(meanX[1], meanX[0]));
  const __m512d relY = _mm512_mask_blend_pd(swapped, _mm512_sub_pd(meanY[0], meanY[1]),
                                            _mm512_sub_pd(meanY[1], meanY[0]));
  // Along the collision vector, made a unit one unless it has no length.
  const __m512d cvx = _mm512_load_pd(found.cvx);
  const __m512d cvy = _mm512_load_pd(found.cvy);
  const __m512d length =
      _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(cvx, cvx), _mm512_mul_pd(cvy, cvy)));
  const __mmask8 zeroLength = _mm512_cmp_pd_mask(length, _mm512_setzero_pd(), _CMP_EQ_OQ);
  const __m512d nx = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(cvx, length), cvx);
  const __m512d ny = _mm512_mask_blend_pd(zeroLength, _mm512_div_pd(cvy, length), cvy);
  const __m512d w = RoundToFloat(_mm512_add_pd(_mm512_mul_pd(relX, nx), _mm512_mul_pd(relY, ny)));
  const __m512d speedD =
      _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(relX, relX), _mm512_mul_pd(relY, relY)));
  const __m512d alongX = _mm512_mul_pd(relX, w);
  const __m512d alongY = _mm512_mul_pd(relY, w);
  const __m512d impactD =
      _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(alongX, alongX), _mm512_mul_pd(alongY, alongY)));
  _mm256_storeu_ps(speed, _mm512_cvtpd_ps(speedD));
  _mm256_storeu_ps(impact, _mm512_cvtpd_ps(impactD));
}

}  // namespace tandem

#endif
