#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tandem {

// 32-bit pixels in memory: 0xAARRGGBB for images, 0x00RRGGBB for the screen.
struct PixelBuffer {
  uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // in pixels
};

// Draws an image through four screen corners as two affine-mapped triangles (0,1,2) and (0,2,3),
// nearest texel, alpha = texel alpha x alpha / 255; blended normally or added to the screen.
// Shared edges are covered exactly once (top-left rule on a 1/16 pixel grid). Does no culling.
void RasterizeQuad(const PixelBuffer& target, const PixelBuffer& image, const ScreenPoint corners[4],
                   int alpha, bool additive);

}  // namespace tandem
