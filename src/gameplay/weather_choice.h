#pragma once

#include <cstdint>
#include <string>

namespace tandem {

// The weather the level asks for: its name and the colour the background fades towards.
struct WeatherChoice {
  std::string weatherName;
  int16_t targetRed = 0, targetGreen = 0, targetBlue = 0;
};

}  // namespace tandem
