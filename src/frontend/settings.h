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
  int32_t soundVolume = 100;  // the music's volume (0-100), the settings window's first track bar
  int32_t effectsVolume = 100;  // the sound effects' volume (0-100)
  int32_t masterVolume = 100;   // scales music and effects (0-100)
  bool muted = false;           // the mute key silences music and effects
  bool volumesChanged = false;  // settings.ini is rewritten once the track bar is let go
  std::vector<ScreenMode> screenModes;
  bool soundAvailable = false;
  // The screen a replay ran on (width 0: none). It wins over settings.ini for this run only;
  // settings.ini is still checked and rewritten as at every start.
  int runWidth = 0, runHeight = 0;
  bool runWindowed = false;
};

}  // namespace tandem
