#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace tandem {

class Random;

// An image stretched over a band of width (rounded up) from one screen point to another; the band
// reaches half its width beyond both ends.
void DrawThickLine(Platform& platform, int32_t x1, int32_t y1, int32_t x2, int32_t y2, float width,
                   int image, int alpha);
// A lightning-like line of `points` corners that wander up to 5 pixels off the straight line,
// brightened by one random amount per call (2D pass).
void DrawJaggedLine(Platform& platform, Random& random, double x1, double y1, double x2, double y2,
                    int points, int red, int green, int blue);
// Two outlined boxes around the mouse position.
void DrawCursor(Platform& platform);

}  // namespace tandem
