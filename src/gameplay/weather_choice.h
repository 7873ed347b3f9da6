#pragma once

#include <cstdint>
#include <string>

namespace tandem {

// The weather asked for: its name and the colour the background fades towards. Triggers set
// both; every weather of its own overwrites the target each frame.
struct WeatherChoice {
  std::string weatherName;
  int16_t targetRed = 0, targetGreen = 0, targetBlue = 0;
};

}  // namespace tandem
