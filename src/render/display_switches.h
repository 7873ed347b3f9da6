#pragma once

#include <cstdint>

namespace tandem {

// What the renderer draws; player 1's F1-F5 keys toggle them.
struct DisplaySwitches {
  int8_t showTextures = 1;
  int8_t showWeather = 1;
  int8_t showWater = 1;
  int8_t showWireframe = 0;
  int16_t showTriggerDebug = 0;
  int8_t showParticles = 0;
  int16_t showCursor = 1;
};

}  // namespace tandem
