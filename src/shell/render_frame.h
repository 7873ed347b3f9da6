#pragma once

#include <cstdint>

namespace tandem {

struct Game;

// The label over a watched solution.
inline constexpr const char* kReplayLabel = "replay";

// Draws and shows one frame with the camera position rounded to whole pixels and the zoom.
void RenderFrame(Game& game, int32_t camX, int32_t camY, double z);

}  // namespace tandem
