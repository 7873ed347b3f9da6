/*
 * Paints the effect and light pictures from formulas, without reading any artwork. Each picture
 * function fills a new Canvas, in one pass with Paint or by layering shapes with CoverAll and then
 * Shade, and AddEffectImages gathers the results under their output paths. Shock and Lightning
 * share one chain: BoltPath makes the points, DistPath measures them and DrawBolt paints them. The
 * portal and light pictures go through Glow, while the others keep straight alpha. Seeds are
 * fixed, so pictures repeat from run to run, but the order of draws from an Rng is part of the
 * result.
 */
#include <cmath>
#include <string>
#include <vector>

#include "asset_set.h"

namespace tandem {

namespace {

// For pictures drawn additively: the colour fades with the alpha so that black adds nothing.
Rgba Glow(Rgba c, float a) {
  // The clamp is needed because LightSource passes up to about 1.2 at its centre. The alpha stored
  // in c is ignored.
  a = Clamp01(a);
  return {c.r * a, c.g * a, c.b * a, a};
}

// Each segment starts on the colour where the previous one ended, so the ramp has no steps. For t
// = 0.5 the second segment mixes (0.5 - 0.35) / 0.35, about 43 percent, from orange towards
// yellow.
Rgba FireRamp(float t) {  // t 0 = dark edge .. 1 = white core
  if (t < 0.35f) return Mix(MakeRgb(150, 20, 0), MakeRgb(240, 90, 10), t / 0.35f);
  if (t < 0.7f) return Mix(MakeRgb(240, 90, 10), MakeRgb(255, 200, 50), (t - 0.35f) / 0.35f);
  return Mix(MakeRgb(255, 200, 50), MakeRgb(255, 250, 220), (t - 0.7f) / 0.3f);
}

Canvas Flame() {
  Canvas c(32, 32);
  c.Paint([](float x, float y) {
    float v = (y - 2) / 28;  // 0 at the tip, 1 at the base
    if (v <= 0 || v >= 1) return Rgba{};
    // The sway shrinks with 1 - v, so the tip wanders by up to about 2.5 pixels while the foot
    // stays centred.
    float wobble = Noise(x / 5, y / 5, 8, 301) * 2.5f * (1 - v);
    float half = 13 * std::pow(v, 0.6f) * (1 - 0.1f * v);
    // The lowest quarter closes in a curve instead of a flat cut. At v = 0.75 the factor is still
    // 1, so the outline does not jump there.
    float base = v > 0.75f ? std::sqrt(Clamp01(1 - (v - 0.75f) / 0.25f)) : 1;
    half *= base;
    float d = std::fabs(x - 16 - wobble) / std::max(half, 0.01f);
    float body = std::sqrt(Clamp01(1 - d * d));
    float heat = body * (0.4f + 0.6f * v);
    Rgba col = FireRamp(Clamp01(heat * 1.3f));
    return Rgba{col.r, col.g, col.b, Clamp01(body * 1.6f) * (0.6f + 0.4f * v)};
  });
  return c;
}

Canvas Explosion() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float dx = x - 32, dy = y - 32;
    float r = Length(dx, dy);
    float a = std::atan2(dy, dx);
    // The noise is sampled along a circle rather than by the angle itself, because atan2 jumps
    // from pi to -pi on the left side and would leave a seam there.
    float edge = 24 + 6 * Noise(std::cos(a) * 3 + 8, std::sin(a) * 3 + 8, 16, 311) +
                 3 * Noise(x / 4, y / 4, 16, 313);
    float t = Clamp01(1 - r / edge);
    if (t <= 0) return Rgba{};
    Rgba col = FireRamp(Clamp01(t * 1.4f + Noise(x / 6, y / 6, 16, 317) * 0.15f));
    if (t < 0.2f) col = Mix(MakeRgb(70, 50, 40), col, t / 0.2f);
    return Rgba{col.r, col.g, col.b, Clamp01(t * 4)};
  });
  return c;
}

Canvas Drop() {
  Canvas c(16, 16);
  c.CoverAll(MakeRgb(70, 150, 255, 0.9f), [](float x, float y) {
    float d = DistCircle(x, y, 8, 10, 4.5f);
    // The smaller distance joins both shapes. The lower corners of the triangle lie about 4.3 from
    // the circle's centre, inside its radius of 4.5, so they do not stick out.
    float tip = DistPolygon(x, y, {8, 1, 12.2f, 9, 3.8f, 9});
    return Coverage(std::min(d, tip));
  });
  c.CoverAll(MakeRgb(230, 245, 255, 0.9f), [](float x, float y) { return Coverage(DistCircle(x, y, 6.5f, 9.5f, 1.3f)); });
  return c;
}

Canvas Rock() {
  Canvas c(16, 16);
  std::vector<float> poly;
  Rng rng(321);
  for (int i = 0; i < 8; ++i) {
    // The angles rise steadily and only the radius is random, so the outline cannot cross itself.
    // A radius of at most 7 around 8 also keeps it inside the picture.
    float a = i * 2 * kPiF / 8, r = rng.Range(4.5f, 7);
    poly.push_back(8 + std::cos(a) * r);
    poly.push_back(8 + std::sin(a) * r);
  }
  c.CoverAll(MakeRgb(110, 96, 84), [&](float x, float y) { return Coverage(DistPolygon(x, y, poly)); });
  c.Shade([](float x, float y) { return 1.35f - (x + y) / 16 * 0.6f + Noise(x / 2, y / 2, 8, 323) * 0.15f; });
  return c;
}

// A jagged bolt from a to b by midpoint displacement.
std::vector<float> BoltPath(float ax, float ay, float bx, float by, float rough, int depth, Rng& rng) {
  // Points are stored flat as x, y pairs. Each pass doubles the segments, so depth 3 gives 8
  // segments and 9 points. The two ends must differ, because the offset is divided by the segment
  // length; halves keep at least half their parent's length, so later passes never reach zero.
  std::vector<float> pts = {ax, ay, bx, by};
  for (int d = 0; d < depth; ++d) {
    std::vector<float> next;
    for (size_t i = 0; i + 2 < pts.size(); i += 2) {
      float mx = (pts[i] + pts[i + 2]) / 2, my = (pts[i + 1] + pts[i + 3]) / 2;
      float nx = -(pts[i + 3] - pts[i + 1]), ny = pts[i + 2] - pts[i];
      float len = Length(nx, ny);
      float off = rng.Range(-rough, rough) * len;
      next.insert(next.end(), {pts[i], pts[i + 1], mx + nx / len * off, my + ny / len * off});
    }
    // The loop emits only the start and the displaced middle of each segment, so the final end
    // point is added once here.
    next.insert(next.end(), {pts[pts.size() - 2], pts.back()});
    pts = next;
    rough *= 0.55f;
  }
  return pts;
}

float DistPath(float x, float y, const std::vector<float>& pts) {
  float d = 1e9f;
  for (size_t i = 0; i + 3 < pts.size(); i += 2)
    d = std::min(d, DistSegment(x, y, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]));
  return d;
}

// The core goes on after the glow so that it is not tinted by it. Subtracting core from the
// distance gives the path a solid width of twice core. Both layers measure every segment for each
// pixel, so deeper paths cost more.
void DrawBolt(Canvas& c, const std::vector<float>& pts, Rgba glow, float glowRadius, float core) {
  c.CoverAll(glow, [&](float x, float y) {
    float d = DistPath(x, y, pts);
    return Clamp01(1 - d / glowRadius) * Clamp01(1 - d / glowRadius) * 0.8f;
  });
  c.CoverAll(MakeRgb(245, 250, 255), [&](float x, float y) { return Coverage(DistPath(x, y, pts) - core); });
}

Canvas Shock() {
  Canvas c(32, 32);
  Rng rng(331);
  c.CoverAll(MakeRgb(90, 150, 255), [](float x, float y) {
    float r = Length(x - 16, y - 16) / 16;
    return Clamp01(1 - r) * Clamp01(1 - r) * 0.7f;
  });
  // The arms stand 72 degrees apart and shift by at most 0.3 radians, about 17 degrees, so their
  // tips stay apart. The shift and BoltPath share rng, so changing the depth alters the arms that
  // follow.
  for (int i = 0; i < 5; ++i) {
    float a = i * 2 * kPiF / 5 + rng.Range(-0.3f, 0.3f);
    auto pts = BoltPath(16, 16, 16 + std::cos(a) * 14, 16 + std::sin(a) * 14, 0.3f, 3, rng);
    DrawBolt(c, pts, MakeRgb(120, 180, 255), 3, 0.45f);
  }
  return c;
}

Canvas Blink() {
  Canvas c(16, 16);
  c.Paint([](float x, float y) {
    float dx = std::fabs(x - 8), dy = std::fabs(y - 8);
    float star = std::max(Clamp01(1 - dx / 1.3f) * Clamp01(1 - dy / 8), Clamp01(1 - dy / 1.3f) * Clamp01(1 - dx / 8));
    // dx and dy are already folded to positive values, so this one term lights both diagonals. It
    // ends where dx + dy reaches 8, 4 pixels out on each axis.
    float diag = Clamp01(1 - std::fabs(dx - dy) / 1.0f) * Clamp01(1 - (dx + dy) / 8) * 0.6f;
    float halo = Clamp01(1 - Length(dx, dy) / 6) * 0.5f;
    float a = Clamp01(std::max(std::max(star, diag), halo * halo * 2));
    return Mix(MakeRgb(140, 210, 255, a), MakeRgb(255, 255, 255, a), Clamp01(star + diag));
  });
  return c;
}

Canvas Nebula() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    // 64 pixels divided by 16 make 4 cells, equal to the noise period, so opposite edges join. A
    // new picture size needs a matching divisor or period.
    float n = Fbm(x / 16, y / 16, 4, 5, 341);
    float m = Fbm(x / 16 + 3, y / 16, 4, 4, 343);
    Rgba col = Mix(MakeRgb(10, 14, 34), MakeRgb(60, 40, 110), Clamp01(0.5f + n));
    col = Mix(col, MakeRgb(30, 110, 140), Clamp01(m) * 0.6f);
    if (Hash01(static_cast<int>(x), static_cast<int>(y), 347) > 0.985f) col = MakeRgb(230, 235, 255);
    return Rgba{col.r, col.g, col.b, 1};
  });
  return c;
}

Canvas Dust() {
  Canvas c(32, 32);
  Rng rng(351);
  for (int i = 0; i < 6; ++i) {
    // No puff reaches the border: the extremes are 10 - 9 = 1 and 22 + 9 = 31 in a picture of 32.
    float cx = rng.Range(10, 22), cy = rng.Range(10, 22), r = rng.Range(5, 9);
    Rgba col = Mix(MakeRgb(150, 136, 116), MakeRgb(200, 190, 170), rng.Uniform());
    c.CoverAll(col, [=](float x, float y) {
      float t = Clamp01(1 - Length(x - cx, y - cy) / r);
      return t * t * (3 - 2 * t) * 0.5f;
    });
  }
  return c;
}

Canvas MetalShard() {
  Canvas c(8, 8);
  c.CoverAll(MakeRgb(170, 178, 190), [](float x, float y) {
    return Coverage(DistPolygon(x, y, {1, 3, 5, 1, 7, 4, 3, 7}));
  });
  c.Shade([](float x, float y) { return 1.3f - (x + y) / 14 * 0.6f; });
  return c;
}

Canvas RainDrop() {
  Canvas c(6, 14);
  c.Paint([](float x, float y) {
    float t = y / 14;
    float half = 0.6f + 1.9f * t;
    // The middle factor softens the blunt end: at y = 13.5 it is about 0.54, while at y = 12.5 it
    // still clamps to 1.
    float a = Clamp01(half + 0.5f - std::fabs(x - 3)) * (t > 0.85f ? Clamp01((1 - t) / 0.15f + 0.3f) : 1) * (0.35f + 0.6f * t);
    return MakeRgb(190, 220, 255, a);
  });
  return c;
}

Canvas Bubble() {
  Canvas c(32, 32);
  c.Paint([](float x, float y) {
    float r = Length(x - 16, y - 16);
    float rim = Clamp01(1 - std::fabs(r - 13.5f) / 1.6f);
    float inner = r < 13.5f ? 0.12f + 0.25f * (r / 13.5f) * (r / 13.5f) : 0;
    float a = std::max(rim * 0.85f, inner);
    if (r > 15.5f) a = 0;
    return MakeRgb(200, 235, 255, a);
  });
  c.CoverAll(MakeRgb(255, 255, 255, 0.9f), [](float x, float y) {
    float r = Length(x - 16, y - 16);
    float ang = std::atan2(y - 16, x - 16);
    // With y pointing down, these negative angles pick the upper left, so only a short arc of the
    // ring shows as a glint.
    return (ang > -2.6f && ang < -1.7f) ? Coverage(std::fabs(r - 10) - 1.2f) : 0.0f;
  });
  return c;
}

Canvas Streak() {
  Canvas c(8, 8);
  c.Paint([](float x, float) {
    float across = std::fabs(x - 4) / 4;
    return Mix(MakeRgb(200, 225, 255, 0.8f), MakeRgb(120, 170, 255, 0.35f), across);
  });
  return c;
}

Canvas Flash() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float t = Clamp01(1 - Length(x - 32, y - 32) / 32);
    return MakeRgb(255, 255, 240, t * t * (3 - 2 * t));
  });
  return c;
}

Canvas Lightning() {
  Canvas c(64, 256);
  Rng rng(361);
  auto main = BoltPath(32, 2, 30, 254, 0.12f, 6, rng);
  c.CoverAll(MakeRgb(120, 150, 255), [&](float x, float y) { return Clamp01(1 - DistPath(x, y, main) / 22) * 0.35f; });
  DrawBolt(c, main, MakeRgb(150, 180, 255), 10, 1.8f);
  for (int b = 0; b < 3; ++b) {
    // Doubling comes last so that i is even and lands on an x value. Depth 6 gives 65 points, so i
    // becomes 32, 64 and 96, which are points 16, 32 and 48: the quarter marks of the bolt.
    size_t i = (main.size() / 2) * (b + 1) / 4 * 2;
    float sx = main[i], sy = main[i + 1];
    float ex = sx + rng.Range(-26, 26), ey = sy + rng.Range(30, 60);
    // Keeps the branch tips off the side edges. Since ey is at least 30 below sy, the ends still
    // differ, as BoltPath needs.
    ex = std::fmin(std::fmax(ex, 4.0f), 60.0f);
    DrawBolt(c, BoltPath(sx, sy, ex, ey, 0.2f, 4, rng), MakeRgb(150, 180, 255), 6, 0.9f);
  }
  return c;
}

Canvas Snowflake() {
  Canvas c(16, 16);
  c.CoverAll(MakeRgb(255, 255, 255), [](float x, float y) {
    float d = 1e9f;
    for (int i = 0; i < 6; ++i) {
      float a = i * kPiF / 3, ca = std::cos(a), sa = std::sin(a);
      d = std::min(d, DistSegment(x, y, 8, 8, 8 + ca * 6.5f, 8 + sa * 6.5f));
      float bx = 8 + ca * 4, by = 8 + sa * 4;
      for (float s : {-1.0f, 1.0f}) {
        float b = a + s * kPiF / 4;
        d = std::min(d, DistSegment(x, y, bx, by, bx + std::cos(b) * 2, by + std::sin(b) * 2));
      }
    }
    return Coverage(d - 0.55f);
  });
  c.CoverAll(MakeRgb(200, 230, 255), [](float x, float y) {
    return Clamp01(1 - Length(x - 8, y - 8) / 8) * 0.35f;
  });
  return c;
}

Canvas RedDot() {
  Canvas c(16, 16);
  c.Paint([](float x, float y) {
    float t = Clamp01(1 - Length(x - 8, y - 8) / 8);
    return Mix(MakeRgb(220, 20, 10, t * t * 1.4f), MakeRgb(255, 200, 180, t), t * t * t);
  });
  return c;
}

Canvas GreenMarker() {
  Canvas c(32, 32);
  const std::vector<float> arrow = {16, 2, 29, 16, 21, 16, 21, 30, 11, 30, 11, 16, 3, 16};
  // Grown by 1.2 pixels and drawn first, the dark arrow stays visible only as an outline.
  c.CoverAll(MakeRgb(10, 60, 20), [&](float x, float y) { return Coverage(DistPolygon(x, y, arrow) - 1.2f); });
  c.CoverAll(MakeRgb(70, 220, 90), [&](float x, float y) { return Coverage(DistPolygon(x, y, arrow)); });
  c.Shade([&](float x, float y) {
    float d = -DistPolygon(x, y, arrow);
    return d > 0 && d < 2.5f && x < 16 ? 1.3f : 1.0f;
  });
  return c;
}

// Bright along the right edge (the portal strand), fading to the left, with a shimmer.
Canvas PortalVeil(Rgba colour, uint32_t seed) {
  Canvas c(64, 64);
  c.Paint([&](float x, float y) {
    float t = x / 64;
    // y / 4 runs through 16 cells, four whole noise periods, so the top and bottom edges join.
    float shimmer = 0.75f + 0.25f * Noise(x / 16, y / 4, 4, seed);
    float a = std::pow(t, 3.0f) * shimmer;
    Rgba col = Mix(colour, MakeRgb(255, 255, 255), std::pow(t, 12.0f));
    return Glow(col, a);
  });
  return c;
}

// A light shaft: brightest along the right edge, where it leaves the body, fading to the left.
Canvas Shaft(Rgba colour) {
  Canvas c(64, 64);
  c.Paint([&](float x, float y) {
    float along = x / 64;
    float across = std::fabs(y - 32) / 32;
    // The cube keeps the shaft nearly even across its middle: halfway to the border it still has
    // 87.5 percent, then it drops to zero.
    float a = along * along * (1 - across * across * across) * 0.9f;
    return Glow(colour, a);
  });
  return c;
}

Canvas LightSource() {
  Canvas c(64, 64);
  c.Paint([](float x, float y) {
    float r = Length(x - 32, y - 32) / 32;
    float t = Clamp01(1 - r);
    float a = std::pow(t, 1.6f) * 0.9f + std::exp(-r * r * 30) * 0.3f;
    return Glow(Mix(MakeRgb(255, 220, 150), MakeRgb(255, 255, 245), t), a);
  });
  return c;
}

}  // namespace

// Appends to out without clearing it. Each picture uses its own seeds, so moving an entry does not
// change its pixels.
void AddEffectImages(std::vector<GeneratedImage>& out) {
  out.push_back({"bmps/effect/flame.bmp", 32, Flame()});
  out.push_back({"bmps/effect/explosion.bmp", 32, Explosion()});
  out.push_back({"bmps/effect/drop.bmp", 32, Drop()});
  out.push_back({"bmps/effect/rock.bmp", 32, Rock()});
  out.push_back({"bmps/effect/shock.bmp", 32, Shock()});
  out.push_back({"bmps/effect/blink.bmp", 32, Blink()});
  out.push_back({"bmps/effect/background.bmp", 24, Nebula()});
  out.push_back({"bmps/effect/dust.bmp", 32, Dust()});
  out.push_back({"bmps/effect/metal.bmp", 32, MetalShard()});
  out.push_back({"bmps/effect/raindrop.bmp", 32, RainDrop()});
  out.push_back({"bmps/effect/bubble.bmp", 32, Bubble()});
  out.push_back({"bmps/effect/blue.bmp", 32, Streak()});
  out.push_back({"bmps/effect/flash.bmp", 32, Flash()});
  out.push_back({"bmps/effect/lightning.bmp", 32, Lightning()});
  out.push_back({"bmps/effect/snowflake.bmp", 32, Snowflake()});
  out.push_back({"bmps/effect/red.bmp", 32, RedDot()});
  out.push_back({"bmps/effect/greenmarker.bmp", 32, GreenMarker()});
  out.push_back({"bmps/effect/portal1.bmp", 32, PortalVeil(MakeRgb(240, 120, 255), 371)});
  out.push_back({"bmps/effect/portal2.bmp", 32, PortalVeil(MakeRgb(80, 220, 255), 373)});

  out.push_back({"bmps/light/green.bmp", 32, Shaft(MakeRgb(90, 255, 120))});
  out.push_back({"bmps/light/red.bmp", 32, Shaft(MakeRgb(255, 90, 70))});
  out.push_back({"bmps/light/blue.bmp", 32, Shaft(MakeRgb(90, 150, 255))});
  out.push_back({"bmps/light/purple.bmp", 32, Shaft(MakeRgb(200, 100, 255))});
  out.push_back({"bmps/light/source.bmp", 32, LightSource()});
}

}  // namespace tandem
