#pragma once

#include <cstdint>
#include <string>

#include "gameplay/weather_choice.h"

namespace tandem {

// What the current weather writes each frame and every new particle copies, with the density of
// particles per square world unit.
struct WeatherTemplate {
  double vx = 0.0, vy = 0.0;
  double ax = 0.0, ay = 0.0;
  double rotation = 0.0, spin = 0.0, scale = 0.0;
  int32_t image = 0;
  std::string name;
  double density = 0.0;
};

// The screen's background colour while the weather is shown.
struct BackgroundColour {
  int16_t red = 0, green = 0, blue = 0;
};

// Everything of the weather except its particles, which live with the other effects.
struct WeatherState {
  WeatherChoice choice;
  WeatherTemplate spawn;
  BackgroundColour background;  // moves one step per frame and channel towards the target
};

}  // namespace tandem
