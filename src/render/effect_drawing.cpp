#include "render/effect_drawing.h"

#include "gameplay/effect_particles.h"
#include "gameplay/effects.h"

namespace tandem {

namespace {

// A sprite of the given scale and rotation whose top-left corner sits half the unscaled image
// size up and left of the projected point.
void DrawSprite(Platform& platform, const View& view, int image, double x, double y, float scale,
                double rotation, int alpha) {
  const int w = platform.ImageWidth(image);
  const int h = platform.ImageHeight(image);
  const double s = 1.0 - view.z;
  const Vec2 p = ProjectPoint(view, RoundToInt(x), RoundToInt(y));
  const int width = RoundToInt(s * w * scale);
  const int height = RoundToInt(s * h * scale);
  const int left = RoundToInt(p.x - view.camX - w / 2.0 * s);
  const int top = RoundToInt(p.y - view.camY - h / 2.0 * s);
  platform.DrawImage(image, left, top, width, height, rotation, alpha);
}

}  // namespace

void DrawEffects(Platform& platform, const View& view, int effectBase, const EffectList& effects,
                 const EffectParticleTable& particles) {
  for (const Effect& effect : effects) {
    // An effect emitted in this frame's update has not had its scale settled yet.
    const float scale = effect.scale == 0.0f ? 1.0f : effect.scale;
    const int fade = effect.life * 12;
    DrawSprite(platform, view, effectBase + effect.image, effect.x, effect.y, scale,
               effect.rotation, fade < 253 ? fade : 255);
  }
  for (int32_t slot = 1; slot <= particles.count; ++slot) {
    const EffectParticle& particle = particles.slots[slot];
    DrawSprite(platform, view, effectBase + particle.image, particle.x, particle.y, 1.0f, 0.0, 255);
  }
}

}  // namespace tandem
