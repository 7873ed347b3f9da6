#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/input_recorder.h"
#include "platform/platform.h"

namespace tandem {

struct SdlOptions {
  std::string recordPath;  // host path of a recording of every poll's input, or empty
  RecordingStart recordStart;
  std::string replayPath;  // host path of an input script played instead of the devices, or empty
};

// The desktop backend: an SDL2 window or full screen, SDL2_ttf text, SDL2_mixer sound, game pads.
std::unique_ptr<Platform> CreateSdlPlatform(const std::filesystem::path& dataDirectory,
                                            const SdlOptions& options = {});

struct HeadlessOptions {
  std::filesystem::path dataDirectory = ".";
  std::string inputScript;  // host path of a frame-stamped input script, or empty
  int64_t frameLimit = 0;   // the platform asks to quit after this many frames; 0 = no limit
  std::string recordPath;   // host path of a recording of every poll's input, or empty
  RecordingStart recordStart;
  int screenWidth = 0, screenHeight = 0;  // a screen size to offer besides the usual ones, or 0
};

// Software rendering into an offscreen surface, scripted input, no sound, message boxes to
// stderr, deterministic ticks.
std::unique_ptr<Platform> CreateHeadlessPlatform(const HeadlessOptions& options);

}  // namespace tandem
