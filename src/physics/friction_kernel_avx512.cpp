#include "physics/friction_kernels.h"

#if defined(__AVX512F__)
// GCC 12's AVX-512 intrinsics start their results from a deliberately undefined vector, which its
// own (un)initialised-variable checks then report.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

namespace tandem {

namespace {

using V = __m512d;
using M = __mmask8;

V Add(V a, V b) { return _mm512_add_pd(a, b); }
V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
V Div(V a, V b) { return _mm512_div_pd(a, b); }
V Splat(double v) { return _mm512_set1_pd(v); }
V Load(const double* at) { return _mm512_loadu_pd(at); }
V Length(V x, V y) { return _mm512_sqrt_pd(Add(Mul(x, x), Mul(y, y))); }
V RoundToFloat(V v) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(v)); }
V Abs(V v) { return _mm512_abs_pd(v); }
// mask ? a : b, lane by lane
V Select(M mask, V a, V b) { return _mm512_mask_blend_pd(mask, b, a); }
M Less(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
M Greater(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
M Equal(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
M GreaterEqual(V a, V b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
M NotZero(V a) { return _mm512_cmp_pd_mask(a, _mm512_setzero_pd(), _CMP_NEQ_OQ); }

// Two neighbouring doubles (at + offset, at + offset + 1) of four particles as two vectors.
void GatherFour(double* const* at, int offset, __m256d& x, __m256d& y) {
  const __m256d low = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[0] + offset)),
                                           _mm_loadu_pd(at[2] + offset), 1);
  const __m256d high = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(at[1] + offset)),
                                            _mm_loadu_pd(at[3] + offset), 1);
  x = _mm256_unpacklo_pd(low, high);
  y = _mm256_unpackhi_pd(low, high);
}

// The same for eight particles.
void Gather(double* const* at, int offset, V& x, V& y) {
  __m256d x0, y0, x1, y1;
  GatherFour(at, offset, x0, y0);
  GatherFour(at + 4, offset, x1, y1);
  x = _mm512_insertf64x4(_mm512_castpd256_pd512(x0), x1, 1);
  y = _mm512_insertf64x4(_mm512_castpd256_pd512(y0), y1, 1);
}

void ScatterFour(double* const* at, __m256d x, __m256d y) {
  const __m256d low = _mm256_unpacklo_pd(x, y);
  const __m256d high = _mm256_unpackhi_pd(x, y);
  _mm_storeu_pd(at[0], _mm256_castpd256_pd128(low));
  _mm_storeu_pd(at[1], _mm256_castpd256_pd128(high));
  _mm_storeu_pd(at[2], _mm256_extractf128_pd(low, 1));
  _mm_storeu_pd(at[3], _mm256_extractf128_pd(high, 1));
}

void Scatter(double* const* at, V x, V y) {
  ScatterFour(at, _mm512_castpd512_pd256(x), _mm512_castpd512_pd256(y));
  ScatterFour(at + 4, _mm512_extractf64x4_pd(x, 1), _mm512_extractf64x4_pd(y, 1));
}

}  // namespace

int FrictionLanesAvx512(const FrictionLanes& batch) {
  const int whole = batch.count / 8 * 8;
  const V zero = Splat(0.0);
  const V minusOne = Splat(-1.0);
  const V three = Splat(3.0);
  const V two = Splat(2.0);
  const V substeps = Splat(batch.substeps);
  for (int i = 0; i < whole; i += 8) {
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
    const M flat = Equal(length, zero);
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
    V frx = Div(Mul(Mul(Mul(tx, vf), ef), scale), substeps);
    V fry = Div(Mul(Mul(Mul(ty, vf), ef), scale), substeps);
    // The limit: the whole sliding against a static body, a third of it between movable ones.
    const M edgeMoves = NotZero(Load(batch.edgeMoves + i));
    const M vertexMoves = NotZero(Load(batch.vertexMoves + i));
    const M both = static_cast<M>(edgeMoves & vertexMoves);
    const V lengthFr = Length(frx, fry);
    const V lengthPt = Length(ptx, pty);
    const V negx = Mul(ptx, minusOne);
    const V negy = Mul(pty, minusOne);
    const M capOne = static_cast<M>(~both & Greater(lengthFr, lengthPt));
    const M capThird = static_cast<M>(both & Greater(lengthFr, Div(lengthPt, three)));
    frx = Select(capThird, Div(negx, three), Select(capOne, negx, frx));
    fry = Select(capThird, Div(negy, three), Select(capOne, negy, fry));
    // Against the sliding, judged on the axis where fr is larger.
    const M onY = GreaterEqual(Abs(fry), Abs(frx));
    const V f = Select(onY, fry, frx);
    const V p = Select(onY, pty, ptx);
    const M same = static_cast<M>((Greater(f, zero) & Greater(p, zero)) |
                                  (Less(f, zero) & Less(p, zero)));
    frx = Select(same, Mul(frx, minusOne), frx);
    fry = Select(same, Mul(fry, minusOne), fry);
    // Shared by mass when both bodies move, whole on the one that moves otherwise.
    const V edgeShare = Load(batch.edgeShare + i);
    const V vertexShare = Load(batch.vertexShare + i);
    const V dex = Select(both, Mul(frx, edgeShare), frx);
    const V dey = Select(both, Mul(fry, edgeShare), fry);
    const V dvx = Select(both, Mul(Mul(frx, two), vertexShare), frx);
    const V dvy = Select(both, Mul(Mul(fry, two), vertexShare), fry);
    Scatter(batch.edge1 + i, Select(edgeMoves, Add(e1x, dex), e1x),
            Select(edgeMoves, Add(e1y, dey), e1y));
    Scatter(batch.edge2 + i, Select(edgeMoves, Add(e2x, dex), e2x),
            Select(edgeMoves, Add(e2y, dey), e2y));
    Scatter(batch.vertex + i, Select(vertexMoves, Sub(vx, dvx), vx),
            Select(vertexMoves, Sub(vy, dvy), vy));
  }
  // A last group of four goes to the four-lane kernel.
  FrictionLanes rest = batch;
  rest.count = batch.count - whole;
  rest.edge1 += whole;
  rest.edge2 += whole;
  rest.vertex += whole;
  rest.vertexFriction += whole;
  rest.edgeFriction += whole;
  rest.depth += whole;
  rest.edgeShare += whole;
  rest.vertexShare += whole;
  rest.edgeMoves += whole;
  rest.vertexMoves += whole;
  return whole + FrictionLanesAvx(rest);
}

}  // namespace tandem

#endif
