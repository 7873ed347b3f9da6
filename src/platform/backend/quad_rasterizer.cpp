#include "platform/backend/quad_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tandem {

namespace {

constexpr int kSubBits = 4;
constexpr int64_t kSub = 1 << kSubBits;
constexpr int64_t kAhead = 8;  // rows of screen fetched ahead of the blending
constexpr float kMaxCoordinate = 1 << 20;  // beyond this a corner is not drawn sensibly anyway

struct Vertex {
  int64_t x, y;  // 1/16 pixel
  float u, v;    // texture coordinates 0..1
};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// 16.16 fixed point of a texel coordinate (rounded; a plain conversion, no library call).
inline int64_t Fixed(double value) {
  const double scaled = value * 65536.0;
  return static_cast<int64_t>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
}

inline uint32_t Div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// One edge a->b of a positively oriented triangle: E(p) >= bias inside, stepped row by row.
struct Edge {
  int64_t slope = 0;    // change of E per pixel to the right
  int64_t rowStep = 0;  // change of E per row down
  int64_t e0 = 0;       // E at the centre of pixel 0 of the current row
  int64_t bias = 0;     // 0 on top or left edges (their pixels belong to this triangle), 1 otherwise
  double inverse = 0.0;

  Edge(const Vertex& a, const Vertex& b, int64_t firstRow) {
    const bool top = a.y == b.y && b.x > a.x;
    const bool left = b.y < a.y;
    bias = (top || left) ? 0 : 1;
    // E(px, py) = (bx-ax)*(py-ay) - (by-ay)*(px-ax) at pixel centres px = x*16+8, py = y*16+8.
    slope = -(b.y - a.y) * kSub;
    rowStep = (b.x - a.x) * kSub;
    const int64_t py = firstRow * kSub + kSub / 2;
    e0 = (b.x - a.x) * (py - a.y) - (b.y - a.y) * (kSub / 2 - a.x);
    inverse = slope != 0 ? 1.0 / static_cast<double>(slope) : 0.0;
  }

  bool Inside(int64_t x) const { return e0 + slope * x >= bias; }

  // Narrows [from, to] to the pixels of the current row on the inner side of the edge.
  void Clip(int64_t& from, int64_t& to) const {
    if (slope == 0) {
      if (e0 < bias) from = to + 1;
      return;
    }
    // A floating-point guess of the crossing, corrected by exact tests.
    const double crossing = static_cast<double>(bias - e0) * inverse;
    if (!(crossing > -1e15 && crossing < 1e15)) return;
    int64_t x = static_cast<int64_t>(crossing);
    if (slope > 0) {
      while (!Inside(x)) ++x;
      while (Inside(x - 1)) --x;
      from = std::max(from, x);
    } else {
      while (!Inside(x)) --x;
      while (Inside(x + 1)) ++x;
      to = std::min(to, x);
    }
  }
};

// One row of a triangle: count pixels from out, texel coordinates u, v in 16.16 fixed point.
struct Span {
  uint32_t* out;
  int count;
  int64_t u, v, ustep, vstep;
};

// Texel index of a 16.16 coordinate pair; kClamp keeps it inside the image (needed only at its
// borders).
template <bool kClamp>
inline int64_t TexelIndex(int64_t u, int64_t v, const PixelBuffer& image) {
  int64_t tu = u >> 16, tv = v >> 16;
  if constexpr (kClamp) {
    tu = std::clamp<int64_t>(tu, 0, image.width - 1);
    tv = std::clamp<int64_t>(tv, 0, image.height - 1);
  }
  return tv * image.stride + tu;
}

template <bool kAdditive>
inline void BlendPixel(uint32_t* out, uint32_t texel, uint32_t alpha) {
  const uint32_t d = *out;
  if constexpr (kAdditive) {
    // Source factor ONE: the colour adds in full, saturating.
    const uint32_t r = std::min<uint32_t>(0xFF, ((d >> 16) & 0xFF) + ((texel >> 16) & 0xFF));
    const uint32_t g = std::min<uint32_t>(0xFF, ((d >> 8) & 0xFF) + ((texel >> 8) & 0xFF));
    const uint32_t b = std::min<uint32_t>(0xFF, (d & 0xFF) + (texel & 0xFF));
    *out = (r << 16) | (g << 8) | b;
    return;
  }
  uint32_t a = alpha == 255 ? texel >> 24 : Div255((texel >> 24) * alpha);
  if (a == 0) return;
  a += a >> 7;  // 0..256, so that full alpha copies the texel exactly
  if (a == 256) {
    *out = texel & 0xFFFFFFu;
    return;
  }
  // Red and blue blend side by side in one word, green in another.
  const uint32_t srb = (texel & 0xFF00FFu) * a, sg = (texel & 0x00FF00u) * a;
  const uint32_t inv = 256 - a;
  const uint32_t rb = ((srb + (d & 0xFF00FFu) * inv) >> 8) & 0xFF00FFu;
  const uint32_t g = ((sg + (d & 0x00FF00u) * inv) >> 8) & 0x00FF00u;
  *out = rb | g;
}

#if defined(__SSE2__)
// Two pixels in 16-bit lanes (b, g, r, a, b, g, r, a) blended normally with their own alpha lanes.
inline __m128i BlendLanes(__m128i src, __m128i dst, __m128i quadAlpha, bool fullAlpha) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
  if (!fullAlpha) {
    const __m128i x = _mm_mullo_epi16(a, quadAlpha);
    a = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
  }
  a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
  const __m128i scaled = _mm_mullo_epi16(src, a);
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(256), a);
  return _mm_srli_epi16(_mm_add_epi16(scaled, _mm_mullo_epi16(dst, inv)), 8);
}
#endif

// Blends one row of a triangle.
template <bool kAdditive, bool kClamp>
void BlendSpan(const Span& span, const PixelBuffer& image, uint32_t alpha) {
  const uint32_t* texels = image.pixels;
  int64_t u = span.u, v = span.v;
  uint32_t* out = span.out;
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time: texels fetched one by one, blended side by side.
  const __m128i zero = _mm_setzero_si128();
  const __m128i quadAlpha = _mm_set1_epi16(static_cast<short>(alpha));
  const bool fullAlpha = alpha == 255;
  for (; i + 4 <= span.count; i += 4, out += 4) {
    // Four texels kept in registers: storing them to memory and reading them back as one wide
    // load stalls the store forwarding.
    const uint32_t t0 = texels[TexelIndex<kClamp>(u, v, image)];
    const uint32_t t1 = texels[TexelIndex<kClamp>(u + span.ustep, v + span.vstep, image)];
    const uint32_t t2 = texels[TexelIndex<kClamp>(u + 2 * span.ustep, v + 2 * span.vstep, image)];
    const uint32_t t3 = texels[TexelIndex<kClamp>(u + 3 * span.ustep, v + 3 * span.vstep, image)];
    u += 4 * span.ustep;
    v += 4 * span.vstep;
    const __m128i src = _mm_set_epi32(static_cast<int>(t3), static_cast<int>(t2),
                                      static_cast<int>(t1), static_cast<int>(t0));
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i colour = _mm_set1_epi32(0xFFFFFF);
    if constexpr (kAdditive) {
      if (((t0 | t1 | t2 | t3) & 0xFFFFFFu) == 0) continue;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       _mm_and_si128(_mm_adds_epu8(src, dst), colour));
      continue;
    }
    if (((t0 | t1 | t2 | t3) >> 24) == 0) continue;
    if (fullAlpha && ((t0 & t1 & t2 & t3) >> 24) == 0xFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(src, colour));
      continue;
    }
    const __m128i lo =
        BlendLanes(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), quadAlpha, fullAlpha);
    const __m128i hi =
        BlendLanes(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), quadAlpha, fullAlpha);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_and_si128(_mm_packus_epi16(lo, hi), colour));
  }
#endif
  for (; i < span.count; ++i, ++out, u += span.ustep, v += span.vstep) {
    BlendPixel<kAdditive>(out, texels[TexelIndex<kClamp>(u, v, image)], alpha);
  }
}

// Twice the signed area on the 1/16 grid; positive when the corners run clockwise on screen.
int64_t Winding(const Vertex& a, const Vertex& b, const Vertex& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

template <bool kAdditive>
void FillTriangle(const PixelBuffer& target, const PixelBuffer& image, Vertex a, Vertex b, Vertex c,
                  uint32_t alpha) {
  int64_t area = Winding(a, b, c);
  if (area == 0) return;
  if (area < 0) {
    std::swap(b, c);
    area = -area;
  }
  const int64_t minY = std::max<int64_t>(0, FloorDiv(std::min({a.y, b.y, c.y}), kSub));
  const int64_t maxY = std::min<int64_t>(target.height - 1, FloorDiv(std::max({a.y, b.y, c.y}), kSub));
  const int64_t minX = std::max<int64_t>(0, FloorDiv(std::min({a.x, b.x, c.x}), kSub));
  const int64_t maxX = std::min<int64_t>(target.width - 1, FloorDiv(std::max({a.x, b.x, c.x}), kSub));
  if (minY > maxY || minX > maxX) return;

  // Texture coordinates as affine functions of the pixel centre, in texels.
  const double ax = static_cast<double>(a.x) / kSub, ay = static_cast<double>(a.y) / kSub;
  const double e1x = static_cast<double>(b.x - a.x) / kSub, e1y = static_cast<double>(b.y - a.y) / kSub;
  const double e2x = static_cast<double>(c.x - a.x) / kSub, e2y = static_cast<double>(c.y - a.y) / kSub;
  const double det = e1x * e2y - e1y * e2x;
  const double du1 = (b.u - a.u) * image.width, du2 = (c.u - a.u) * image.width;
  const double dv1 = (b.v - a.v) * image.height, dv2 = (c.v - a.v) * image.height;
  // Barycentric weights s, t of p: p - a = s*e1 + t*e2.
  const double sdx = e2y / det, sdy = -e2x / det, tdx = -e1y / det, tdy = e1x / det;
  const double udx = du1 * sdx + du2 * tdx, udy = du1 * sdy + du2 * tdy;
  const double vdx = dv1 * sdx + dv2 * tdx, vdy = dv1 * sdy + dv2 * tdy;
  const double u0 = a.u * image.width - udx * ax - udy * ay;
  const double v0 = a.v * image.height - vdx * ax - vdy * ay;

  Edge edges[3] = {Edge(a, b, minY), Edge(b, c, minY), Edge(c, a, minY)};
  const int64_t ustep = Fixed(udx), vstep = Fixed(vdx);
  const int64_t maxU = image.width - 1, maxV = image.height - 1;
  for (int64_t y = minY; y <= maxY; ++y) {
    int64_t from = minX, to = maxX;
    for (Edge& edge : edges) {
      edge.Clip(from, to);
      edge.e0 += edge.rowStep;
    }
    if (from > to) continue;
    // The screen is larger than the caches: ask for the rows below while this one is blended.
    if (y + kAhead <= maxY) {
      const uint32_t* ahead = target.pixels + (y + kAhead) * target.stride;
      for (int64_t x = from & ~int64_t{15}; x <= to; x += 16) __builtin_prefetch(ahead + x, 1);
    }
    const double cy = static_cast<double>(y) + 0.5;
    // Texel coordinates in 16.16 fixed point: the shift below is a floor, also for negatives.
    const int64_t u = Fixed(u0 + udx * (static_cast<double>(from) + 0.5) + udy * cy);
    const int64_t v = Fixed(v0 + vdx * (static_cast<double>(from) + 0.5) + vdy * cy);
    const int64_t last = u + ustep * (to - from), lastV = v + vstep * (to - from);
    const int64_t limitU = (maxU + 1) << 16, limitV = (maxV + 1) << 16;
    const bool inside = u >= 0 && u < limitU && last >= 0 && last < limitU && v >= 0 &&
                        v < limitV && lastV >= 0 && lastV < limitV;
    uint32_t* out = target.pixels + y * target.stride + from;
    const Span span{out, static_cast<int>(to - from + 1), u, v, ustep, vstep};
    if (inside) {
      BlendSpan<kAdditive, false>(span, image, alpha);
    } else {
      BlendSpan<kAdditive, true>(span, image, alpha);
    }
  }
}

}  // namespace

void RasterizeQuad(const PixelBuffer& target, const PixelBuffer& image, const ScreenPoint corners[4],
                   int alpha, Blend blend, bool cull) {
  if (target.pixels == nullptr || image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    return;
  }
  alpha = std::clamp(alpha, 0, 255);
  const bool additive = blend == Blend::kAdditive;
  if (alpha == 0 && !additive) return;
  static constexpr float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vertex v[4];
  for (int k = 0; k < 4; ++k) {
    const float x = corners[k].x, y = corners[k].y;
    if (!(std::fabs(x) < kMaxCoordinate && std::fabs(y) < kMaxCoordinate)) return;
    v[k] = {static_cast<int64_t>(std::lround(x * kSub)), static_cast<int64_t>(std::lround(y * kSub)),
            kUv[k][0], kUv[k][1]};
  }
  const uint32_t a = static_cast<uint32_t>(alpha);
  const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
  for (const auto& t : triangles) {
    if (cull && Winding(v[t[0]], v[t[1]], v[t[2]]) <= 0) continue;
    if (additive) {
      FillTriangle<true>(target, image, v[t[0]], v[t[1]], v[t[2]], a);
    } else {
      FillTriangle<false>(target, image, v[t[0]], v[t[1]], v[t[2]], a);
    }
  }
}

}  // namespace tandem
