#pragma once

#include "render/view.h"

namespace tandem {

class WeatherParticleList;

// Every weather particle in list order: zoomed by its scale, turned to its rotation and centred
// on its projected position, fully opaque.
void DrawWeatherParticles(Platform& platform, const View& view, const WeatherParticleList& list);

}  // namespace tandem
