/*
 * Walks the linked slots of the particle list and draws each particle's image scaled, rotated and
 * centred on its projected position. Slot 0 ends the list.
 */
#include "render/weather_drawing.h"

#include "gameplay/weather_particles.h"

namespace tandem {

void DrawWeatherParticles(Platform& platform, const View& view, const WeatherParticleList& list) {
  const double s = 1.0 - view.z;
  for (int32_t slot = list.First(); slot != 0; slot = list.Next(slot)) {
    const WeatherParticle& p = list[slot];
    const int w = platform.ImageWidth(p.image);
    const int h = platform.ImageHeight(p.image);
    const Vec2 at = ProjectPoint(view, RoundToInt(p.x), RoundToInt(p.y));
    const int width = RoundToInt(s * w * p.scale);
    const int height = RoundToInt(s * h * p.scale);
    // Half the scaled size is taken off to centre the image: w = 40, s = 0.5 and scale = 2 give 20
    // pixels.
    const int left = RoundToInt(at.x - view.camX - w / 2.0 * s * p.scale);
    const int top = RoundToInt(at.y - view.camY - h / 2.0 * s * p.scale);
    platform.DrawImage(p.image, left, top, width, height,
                       static_cast<double>(static_cast<float>(p.rotation)), 255);
  }
}

}  // namespace tandem
