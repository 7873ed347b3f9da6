/*
 * Draws the particles of the liquid boxes in two passes over the same data. DrawParticles walks
 * the boxes and asks a function which image a type gets, so each pass picks its own kinds and
 * skips the others. The blend mode is set around the first pass and is back to normal before the
 * second.
 */
#include "render/liquid_drawing.h"

namespace tandem {

namespace {

constexpr int kWaterImage = 14;
constexpr int kPoisonImage = 15;
constexpr int kBloodImage = 17;
constexpr int kFishImage = 18;

// 0 means that this pass skips the type, so image number 0 cannot be used for a liquid.
int GlowingImage(const std::string& type) {
  if (type == "water") return kWaterImage;
  if (type == "poison") return kPoisonImage;
  if (type == "blood") return kBloodImage;
  return 0;
}

// Draws the particles for which imageOf gives an image.
template <typename ImageOf>
void DrawParticles(Platform& platform, const View& view, const World& world, ImageOf imageOf,
                   int alpha) {
  const double scale = 1.0 - view.z;
  // Both this count and the particle count below are capped, which keeps the one-based loops
  // within the limits.
  const int boxes = world.liquidBoxCount < kMaxLiquidBoxes ? world.liquidBoxCount : kMaxLiquidBoxes;
  for (int k = 1; k <= boxes; ++k) {
    const LiquidBox& box = world.liquidBoxes[k];
    const int count = box.count < kMaxLiquidParticles ? box.count : kMaxLiquidParticles;
    // A radius of 5 at scale 1 gives a square of 20, moved back by 10 to centre it on the
    // particle.
    const int32_t size = RoundToInt(box.radius * 4.0 * scale);
    const double half = box.radius * 2.0 * scale;
    for (int j = 1; j <= count; ++j) {
      const LiquidParticle& liquid = box.particles[j];
      const int image = imageOf(liquid.type);
      if (image == 0) continue;
      const Vec2 p = ProjectPoint(view, RoundToInt(liquid.p.x), RoundToInt(liquid.p.y));
      platform.DrawImage(image, RoundToInt(p.x - view.camX - half),
                         RoundToInt(p.y - view.camY - half), size, size, 0.0, alpha);
    }
  }
}

}  // namespace

void DrawLiquidBoxes(Platform& platform, const View& view, const World& world) {
  platform.SetBlendMode(BlendMode::kAdditive);
  DrawParticles(platform, view, world, GlowingImage, 100);
  platform.SetBlendMode(BlendMode::kNormal);
  DrawParticles(
      platform, view, world,
      [](const std::string& type) { return type == "fisch" ? kFishImage : 0; }, 255);
}

}  // namespace tandem
