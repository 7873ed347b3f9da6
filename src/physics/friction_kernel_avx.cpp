/*
 * Applies friction to contacts four at a time, each lane holding one contact's two edge particles
 * and its vertex. FrictionLanesAvx gathers positions into vectors, works out a push along the
 * edge, limits and directs it, then scatters the new positions. Cases that differ between lanes
 * are computed for all four and picked by mask, so there are no branches inside a group. Lanes of
 * one group must not share a moving particle, because all are read before any is written.
 */
#include "physics/friction_kernels.h"

#if defined(__AVX__)
#include <immintrin.h>

namespace tandem {

namespace {

using V = __m256d;

V Add(V a, V b) { return _mm256_add_pd(a, b); }
V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
V Div(V a, V b) { return _mm256_div_pd(a, b); }
V Splat(double v) { return _mm256_set1_pd(v); }
V Load(const double* at) { return _mm256_loadu_pd(at); }
V Length(V x, V y) { return _mm256_sqrt_pd(Add(Mul(x, x), Mul(y, y))); }
// The trip through single precision drops the extra digits on purpose; leaving it out would change
// the results.
V RoundToFloat(V v) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(v)); }
// -0.0 has just its sign bit set, so this clears the sign.
V Abs(V v) { return _mm256_andnot_pd(Splat(-0.0), v); }
// mask ? a : b, bit by bit (the masks are whole lanes of ones or zeros)
V Select(V mask, V a, V b) { return _mm256_or_pd(_mm256_and_pd(mask, a), _mm256_andnot_pd(mask, b)); }
// These comparisons are ordered: a lane holding NaN gives false, in NotZero as well.
V Less(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
V Greater(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
V Equal(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
V GreaterEqual(V a, V b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
V NotZero(V a) { return _mm256_cmp_pd(a, _mm256_setzero_pd(), _CMP_NEQ_OQ); }
V And(V a, V b) { return _mm256_and_pd(a, b); }
V AndNot(V a, V b) { return _mm256_andnot_pd(a, b); }  // ~a & b
V Or(V a, V b) { return _mm256_or_pd(a, b); }

// Two neighbouring doubles of four particles (at + offset, at + offset + 1) as two vectors.
void Gather(double* const* at, int offset, V& x, V& y) {
  // Unpacking works within each 128-bit half, so particles 0 and 2 share one register and 1 and 3
  // the other. That way x comes out in the order 0, 1, 2, 3.
  const V low = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[0] + offset)),
                                     _mm_loadu_pd(at[2] + offset), 1);
  const V high = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[1] + offset)),
                                      _mm_loadu_pd(at[3] + offset), 1);
  x = _mm256_unpacklo_pd(low, high);
  y = _mm256_unpackhi_pd(low, high);
}

// Undoes Gather at offset 0. Doubles 2 and 3 of each particle are left alone, so the push shows up
// in the next difference between the two positions.
void Scatter(double* const* at, V x, V y) {
  const V low = _mm256_unpacklo_pd(x, y);
  const V high = _mm256_unpackhi_pd(x, y);
  _mm_storeu_pd(at[0], _mm256_castpd256_pd128(low));
  _mm_storeu_pd(at[1], _mm256_castpd256_pd128(high));
  _mm_storeu_pd(at[2], _mm256_extractf128_pd(low, 1));
  _mm_storeu_pd(at[3], _mm256_extractf128_pd(high, 1));
}

}  // namespace

int FrictionLanesAvx(const FrictionLanes& batch) {
  // Rounds down to full groups: of 11 contacts 8 are done and 8 is returned, leaving the last 3 to
  // the caller.
  const int whole = batch.count / 4 * 4;
  const V zero = Splat(0.0);
  const V minusOne = Splat(-1.0);
  const V three = Splat(3.0);
  const V two = Splat(2.0);
  const V substeps = Splat(batch.substeps);
  for (int i = 0; i < whole; i += 4) {
    V e1x, e1y, e2x, e2y, e2ox, e2oy, vx, vy, vox, voy;
    Gather(batch.edge1 + i, 0, e1x, e1y);
    Gather(batch.edge2 + i, 0, e2x, e2y);
    Gather(batch.edge2 + i, 2, e2ox, e2oy);
    Gather(batch.vertex + i, 0, vx, vy);
    Gather(batch.vertex + i, 2, vox, voy);
    // The edge's tangent (an edge without length keeps its zero vector).
    const V ex = Sub(e2x, e1x);
    const V ey = Sub(e2y, e1y);
    const V length = Length(ex, ey);
    // The division below runs in every lane, and 0/0 yields NaN there; the mask discards it.
    const V flat = Equal(length, zero);
    const V tx = Select(flat, ex, Div(ex, length));
    const V ty = Select(flat, ey, Div(ey, length));
    // The sliding of the edge's second particle against the vertex, along the tangent.
    const V relx = Sub(Sub(e2x, e2ox), Sub(vx, vox));
    const V rely = Sub(Sub(e2y, e2oy), Sub(vy, voy));
    const V along = RoundToFloat(Add(Mul(relx, tx), Mul(rely, ty)));
    const V ptx = Mul(tx, along);
    const V pty = Mul(ty, along);
    const V scale = Load(batch.depth + i);
    const V vf = Load(batch.vertexFriction + i);
    const V ef = Load(batch.edgeFriction + i);
    // Keep the order of the factors, since regrouping floating-point products can change the last
    // bits.
    V frx = Div(Mul(Mul(Mul(tx, vf), ef), scale), substeps);
    V fry = Div(Mul(Mul(Mul(ty, vf), ef), scale), substeps);
    // The limit: the whole sliding against a static body, a third of it between movable ones.
    const V edgeMoves = NotZero(Load(batch.edgeMoves + i));
    const V vertexMoves = NotZero(Load(batch.vertexMoves + i));
    const V both = And(edgeMoves, vertexMoves);
    const V lengthFr = Length(frx, fry);
    const V lengthPt = Length(ptx, pty);
    const V negx = Mul(ptx, minusOne);
    const V negy = Mul(pty, minusOne);
    // The two caps exclude each other through both. With a push of 9 and a sliding of 6, the push
    // becomes 6 against the sliding if one body is static, or 2 if both move; a push of 1 stays as
    // it is.
    const V capOne = AndNot(both, Greater(lengthFr, lengthPt));
    const V capThird = And(both, Greater(lengthFr, Div(lengthPt, three)));
    frx = Select(capThird, Div(negx, three), Select(capOne, negx, frx));
    fry = Select(capThird, Div(negy, three), Select(capOne, negy, fry));
    // Against the sliding, judged on the axis where fr is larger.
    const V onY = GreaterEqual(Abs(fry), Abs(frx));
    const V f = Select(onY, fry, frx);
    const V p = Select(onY, pty, ptx);
    const V same = Or(And(Greater(f, zero), Greater(p, zero)),
                                And(Less(f, zero), Less(p, zero)));
    frx = Select(same, Mul(frx, minusOne), frx);
    fry = Select(same, Mul(fry, minusOne), fry);
    // Shared by mass when both bodies move, whole on the one that moves otherwise.
    const V edgeShare = Load(batch.edgeShare + i);
    const V vertexShare = Load(batch.vertexShare + i);
    // With a push of 1 and shares of 0.25 and 0.75, each edge end gains 0.25 and the vertex loses
    // 1.5.
    const V dex = Select(both, Mul(frx, edgeShare), frx);
    const V dey = Select(both, Mul(fry, edgeShare), fry);
    const V dvx = Select(both, Mul(Mul(frx, two), vertexShare), frx);
    const V dvy = Select(both, Mul(Mul(fry, two), vertexShare), fry);
    // Lanes that do not move write back the values they loaded, which also covers contacts where
    // neither body moves.
    Scatter(batch.edge1 + i, Select(edgeMoves, Add(e1x, dex), e1x),
            Select(edgeMoves, Add(e1y, dey), e1y));
    Scatter(batch.edge2 + i, Select(edgeMoves, Add(e2x, dex), e2x),
            Select(edgeMoves, Add(e2y, dey), e2y));
    Scatter(batch.vertex + i, Select(vertexMoves, Sub(vx, dvx), vx),
            Select(vertexMoves, Sub(vy, dvy), vy));
  }
  return whole;
}

}  // namespace tandem

#endif
