#pragma once

#include <cstdint>
#include <vector>

namespace tandem {

struct ScreenMode {
  int16_t width = 0;
  int16_t height = 0;
  int16_t depth = 0;
  int16_t refresh = 0;
};

// Start-up settings besides the screen size (which the camera keeps).
struct Settings {
  int16_t windowed = 0;
  int32_t soundVolume = 100;
  std::vector<ScreenMode> screenModes;
  bool soundAvailable = false;
};

}  // namespace tandem
