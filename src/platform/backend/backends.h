#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace tandem {

// The backends read and show; recording and replaying input is the InputTap's
// (platform/input_tap.h), which wraps either of them.

// The desktop backend: an SDL2 window or full screen, SDL2_ttf text, SDL2_mixer sound, game pads.
std::unique_ptr<Platform> CreateSdlPlatform(const std::filesystem::path& dataDirectory);

struct HeadlessOptions {
  std::filesystem::path dataDirectory = ".";
  std::string inputScript;  // host path of a frame-stamped input script, or empty
  int64_t frameLimit = 0;   // the platform asks to quit after this many frames; 0 = no limit
  int screenWidth = 0, screenHeight = 0;  // a screen size to offer besides the usual ones, or 0
};

// Software rendering into an offscreen surface, scripted input, no sound, message boxes to
// stderr, deterministic ticks.
std::unique_ptr<Platform> CreateHeadlessPlatform(const HeadlessOptions& options);

}  // namespace tandem
