#pragma once

#include <cstdint>

namespace tandem {

// What the renderer keeps from frame to frame.
struct RenderState {
  float markerAngle = 0.0f;  // degrees the markers have circled their entities
};

}  // namespace tandem
