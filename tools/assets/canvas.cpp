/*
 * Provides a software canvas of float colours with the shapes and noise to paint it. Drawing calls
 * evaluate a caller's function at pixel centres. The distance functions are negative inside a
 * shape and positive outside; Coverage turns that distance into a soft edge, and Blend composites
 * the result over what is already there. Randomness depends on seeds alone, so equal inputs repeat
 * the same picture.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace tandem {

Rgba MakeRgb(int r, int g, int b, float a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Rgba Mix(Rgba p, Rgba q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Rgba Scaled(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends. Passing e0 above e1 gives a
// falling curve, but the two must differ.
float SmoothStep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

Canvas::Canvas(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::Paint(const std::function<Rgba(float, float)>& f) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = f(x + 0.5f, y + 0.5f);
}

void Canvas::Blend(int x, int y, Rgba c, float k) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float sa = Clamp01(c.a * k);
  if (sa <= 0) return;
  Rgba& d = At(x, y);
  // Source-over with colours not premultiplied by alpha, hence the division by the resulting
  // alpha. Over a fully transparent pixel the result is exactly c's colour; white at 0.5 over
  // opaque black gives 0.5 grey with alpha 1.
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

// Both corners are inclusive and are clipped to the canvas first, so a box wholly outside runs no
// iterations.
void Canvas::Cover(int x0, int y0, int x1, int y1, Rgba c,
                   const std::function<float(float, float)>& coverage) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, height_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float k = coverage(x + 0.5f, y + 0.5f);
      if (k > 0) Blend(x, y, c, k);
    }
}

void Canvas::CoverAll(Rgba c, const std::function<float(float, float)>& coverage) {
  Cover(0, 0, width_ - 1, height_ - 1, c, coverage);
}

// Multiplies the colour and leaves alpha alone, the counterpart of Mask, which scales alpha alone.
void Canvas::Shade(const std::function<float(float, float)>& k) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      Rgba& p = At(x, y);
      float f = k(x + 0.5f, y + 0.5f);
      p.r = Clamp01(p.r * f);
      p.g = Clamp01(p.g * f);
      p.b = Clamp01(p.b * f);
    }
}

void Canvas::Mask(const std::function<float(float, float)>& k) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y).a = Clamp01(At(x, y).a * k(x + 0.5f, y + 0.5f));
}

// Spreads colour from visible pixels into transparent neighbours while their alpha stays as it
// was. A pixel counts as visible once its alpha exceeds half a byte step.
void Canvas::BleedColour(int passes) {
  std::vector<bool> known(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) known[i] = pixels_[i].a > 0.5f / 255;
  for (int pass = 0; pass < passes; ++pass) {
    // Results go into copies, so one pass spreads colour by exactly one pixel; writing in place
    // would smear it along the scan direction.
    std::vector<bool> next = known;
    std::vector<Rgba> out = pixels_;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        size_t i = static_cast<size_t>(y) * width_ + x;
        if (known[i]) continue;
        float r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            size_t j = static_cast<size_t>(ny) * width_ + nx;
            if (!known[j]) continue;
            r += pixels_[j].r;
            g += pixels_[j].g;
            b += pixels_[j].b;
            n += 1;
          }
        if (n == 0) continue;
        out[i] = {r / n, g / n, b / n, pixels_[i].a};
        next[i] = true;
      }
    pixels_ = out;
    known = next;
  }
}

void Canvas::Stamp(const Canvas& other, int dx, int dy) {
  for (int y = 0; y < other.Height(); ++y)
    for (int x = 0; x < other.Width(); ++x) Blend(x + dx, y + dy, other.At(x, y));
}

// A ramp one pixel wide centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float signedDistance) { return Clamp01(0.5f - signedDistance); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float DistCircle(float x, float y, float cx, float cy, float r) {
  return Length(x - cx, y - cy) - r;
}

// Measures to a box shrunk by radius, then subtracts radius to round the corners. For a box from 0
// to 10 with radius 2, the point (0, 0) gives q = (2, 2), so 2.83 - 2 = 0.83, just outside the
// rounded corner.
float DistRoundBox(float x, float y, float x0, float y0, float x1, float y1, float radius) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float outside = Length(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float DistSegment(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
  float len2 = vx * vx + vy * vy;
  // Clamping keeps the nearest point between the ends; a segment of zero length is treated as a
  // point.
  float t = len2 > 0 ? Clamp01((px * vx + py * vy) / len2) : 0.0f;
  return Length(px - vx * t, py - vy * t);
}

float DistPolygon(float x, float y, const std::vector<float>& xy) {
  size_t n = xy.size() / 2;
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    best = std::min(best, DistSegment(x, y, xi, yi, xj, yj));
    // Even-odd rule: each edge crossed to the right of the point flips inside. The first test
    // rejects horizontal edges, so the division never meets a zero height.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside ? -best : best;
}

namespace {

uint32_t HashInts(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The second modulo handles negatives, where % keeps the sign: -1 with period 4 gives 3.
int Wrap(int v, int period) { return ((v % period) + period) % period; }

}  // namespace

// Keeps 24 bits, which a float holds exactly; both 0 and 1 can occur.
float Hash01(int x, int y, uint32_t seed) { return (HashInts(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

// Interpolates smoothly between random values from -1 to 1 at the integer points. Wrapping those
// points makes the pattern repeat every period units in both directions; period must not be 0.
float Noise(float x, float y, int period, uint32_t seed) {
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto v = [&](int i, int j) {
    return Hash01(Wrap(ix + i, period), Wrap(iy + j, period), seed) * 2 - 1;
  };
  float a = v(0, 0) + (v(1, 0) - v(0, 0)) * tx;
  float b = v(0, 1) + (v(1, 1) - v(0, 1)) * tx;
  return a + (b - a) * ty;
}

// Each octave doubles the frequency at half the strength. The period doubles with the coordinates,
// so the sum still tiles at the original period. Dividing by norm keeps the range at -1 to 1 and
// needs at least one octave.
float Fbm(float x, float y, int period, int octaves, uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * Noise(x, y, period, seed + o * 101u);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  return sum / norm;
}

uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits over 2^24, so the result can be 0 but never reaches 1.
float Rng::Uniform() { return (Next() >> 40) / 16777216.0f; }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

// Both ends are included, and hi must not be below lo.
int Rng::Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

}  // namespace tandem
