#pragma once

#include <cstdint>
#include <list>

namespace tandem {

class Platform;
class Random;

// A small square that flies, falls and fades to black; the shock throws them.
struct Spark {
  float x = 0.0f, y = 0.0f;  // view space: projected, before the camera offset is subtracted
  float vx = 0.0f, vy = 0.0f;
  float size = 2.0f;
  int16_t fade = 10;  // largest random decrease of each colour channel per frame
  float red = 0.0f, green = 0.0f, blue = 0.0f;
  double ax = 0.0, ay = 0.0;  // added to the velocity every frame
};

using SparkList = std::list<Spark>;

// Appends a spark at rest acceleration with fade 10.
void CreateSpark(SparkList& sparks, int32_t x, int32_t y, float vx, float vy, int32_t size,
                 int32_t red, int32_t green, int32_t blue);

// count sparks from (x, y) in random directions at up to count / 2 pixels per frame, pulled down
// by gravity.
void CreateSparkBurst(SparkList& sparks, Random& random, int32_t x, int32_t y, int32_t count,
                      int32_t red, int32_t green, int32_t blue, float gravity);

// Draws every spark as a filled square in the 2D pass, then moves and fades it; a spark that has
// faded to black is removed.
void DrawSparks(SparkList& sparks, Platform& platform, Random& random, int32_t cameraX,
                int32_t cameraY);

}  // namespace tandem
