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

// How an image is drawn: normal blending (source alpha = texel alpha x alpha / 255) or additive
// (source factor ONE, destination factor DESTALPHA: the screen has no alpha, so the texel colour
// is added to it in full, whatever the alpha).
enum class Blend { kNormal, kAdditive };

// Draws an image through four screen corners as two affine-mapped triangles (0,1,2) and (0,2,3),
// nearest texel. Shared edges are covered exactly once (top-left rule on a 1/16 pixel grid). With
// cull, each triangle whose corners run counter-clockwise on screen (or that has no area) is left
// out on its own, as a 3D device culls back faces.
void RasterizeQuad(const PixelBuffer& target, const PixelBuffer& image, const ScreenPoint corners[4],
                   int alpha, Blend blend, bool cull);

}  // namespace tandem
