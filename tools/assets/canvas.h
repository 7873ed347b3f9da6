#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tandem {

inline constexpr float kPiF = 3.14159265f;
// A full turn in radians, for the synthesized sounds and the tune.
inline constexpr double kTwoPi = 6.283185307179586;

// A colour with straight (not premultiplied) alpha, all channels 0..1.
struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba MakeRgb(int r, int g, int b, float a = 1.0f);
Rgba Mix(Rgba p, Rgba q, float t);
Rgba Scaled(Rgba c, float k);  // colour times k, alpha kept
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// An RGBA picture that the generators paint into and the writers turn into files.
class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgba& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  Rgba At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Sets every pixel from f(x + 0.5, y + 0.5).
  void Paint(const std::function<Rgba(float, float)>& f);
  // Composites c over the pixel with the extra coverage k.
  void Blend(int x, int y, Rgba c, float k = 1.0f);
  // Composites c wherever coverage(x + 0.5, y + 0.5) > 0 inside the box x0..x1, y0..y1.
  void Cover(int x0, int y0, int x1, int y1, Rgba c, const std::function<float(float, float)>& coverage);
  void CoverAll(Rgba c, const std::function<float(float, float)>& coverage);
  // Multiplies the colour by k(x, y), alpha kept.
  void Shade(const std::function<float(float, float)>& k);
  // Multiplies the alpha by k(x, y).
  void Mask(const std::function<float(float, float)>& k);
  // Gives fully transparent pixels the colour of their covered neighbours, so that filtering
  // while stretching does not pull dark fringes in from the transparent area.
  void BleedColour(int passes);
  // Composites another canvas over this one at dx, dy.
  void Stamp(const Canvas& other, int dx, int dy);

 private:
  int width_;
  int height_;
  std::vector<Rgba> pixels_;
};

// Coverage of a shape from its signed distance (negative inside), anti-aliased over one pixel.
float Coverage(float signedDistance);

float Length(float x, float y);

// Signed distances of the shapes the generators draw with.
float DistCircle(float x, float y, float cx, float cy, float r);
float DistRoundBox(float x, float y, float x0, float y0, float x1, float y1, float radius);
float DistSegment(float x, float y, float ax, float ay, float bx, float by);
// Distance to a convex or concave polygon (negative inside).
float DistPolygon(float x, float y, const std::vector<float>& xy);

// Tileable value noise with the given integer period (in cells), about -1..1.
float Noise(float x, float y, int period, uint32_t seed);
// Sum of octaves of Noise, period doubling with each octave.
float Fbm(float x, float y, int period, int octaves, uint32_t seed);
// Hash of integers to 0..1.
float Hash01(int x, int y, uint32_t seed);

// Deterministic random numbers (splitmix64), independent of the standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  float Uniform();                       // 0..1
  float Range(float lo, float hi);       // lo..hi
  int Int(int lo, int hi);               // lo..hi inclusive

 private:
  uint64_t state_;
};

}  // namespace tandem
