#pragma once

#include <cstdint>

namespace tandem {

// The screen's background colour while the weather is shown; black until a weather fades it.
struct SkyColour {
  int16_t red = 0, green = 0, blue = 0;
};

// What the renderer keeps from frame to frame.
struct RenderState {
  SkyColour sky;
  float markerAngle = 0.0f;  // degrees the markers have circled their entities
};

}  // namespace tandem
