/*
 * Throws, draws and ages the small coloured squares of a burst. CreateSparkBurst appends each
 * spark through CreateSpark and then rewrites its velocity and acceleration. DrawSparks is both
 * the drawing and the simulation step, so calling it twice in a frame moves and fades the sparks
 * twice.
 */
#include "gameplay/sparks.h"

#include <algorithm>

#include "physics/rotate_point.h"
#include "physics/vec2.h"
#include "physics/world.h"
#include "platform/platform.h"

namespace tandem {

namespace {

uint8_t ChannelOf(float value) {
  return static_cast<uint8_t>(std::clamp(RoundToInt(value), 0, 255));
}

}  // namespace

void CreateSpark(SparkList& sparks, int32_t x, int32_t y, float vx, float vy, int32_t size,
                 int32_t red, int32_t green, int32_t blue) {
  Spark spark;
  spark.x = static_cast<float>(x);
  spark.y = static_cast<float>(y);
  spark.vx = vx;
  spark.vy = vy;
  spark.size = static_cast<float>(size);
  spark.fade = 10;
  spark.red = static_cast<float>(red);
  spark.green = static_cast<float>(green);
  spark.blue = static_cast<float>(blue);
  sparks.push_back(spark);
}

void CreateSparkBurst(SparkList& sparks, Random& random, int32_t x, int32_t y, int32_t count,
                      int32_t red, int32_t green, int32_t blue, float gravity) {
  for (int32_t k = 0; k < count; ++k) {
    // With count 20 this is random(100) / 10.0, so a draw of 37 gives 3.7 pixels per frame; a
    // larger burst also flies faster.
    const float speed = static_cast<float>(random(count * 5) / 10.0);
    CreateSpark(sparks, x, y, 0.0f, speed, 2, red, green, blue);
    Spark& spark = sparks.back();
    // The upward vector (0, -speed) is turned about the origin by whole degrees and replaces the
    // velocity passed to CreateSpark.
    const Vec2 v = RotatePoint(0.0, -static_cast<double>(speed), 0.0, 0.0, random(360));
    spark.vx = static_cast<float>(v.x);
    spark.vy = static_cast<float>(v.y);
    spark.ax = 0.0;
    spark.ay = gravity;
  }
}

void DrawSparks(SparkList& sparks, Platform& platform, Random& random, int32_t cameraX,
                int32_t cameraY) {
  for (auto it = sparks.begin(); it != sparks.end();) {
    Spark& s = *it;
    const double half = static_cast<double>(s.size) / 2.0;
    platform.DrawBox(RoundToInt(s.x - half - cameraX), RoundToInt(s.y - half - cameraY),
                     RoundToInt(s.size), RoundToInt(s.size),
                     Color{ChannelOf(s.red), ChannelOf(s.green), ChannelOf(s.blue)}, true);
    // Velocity changes before position, so gravity already acts in a spark's first move.
    s.vx = static_cast<float>(s.vx + s.ax);
    s.vy = static_cast<float>(s.vy + s.ay);
    s.x += s.vx;
    s.y += s.vy;
    // Tested before the fade below, so a spark that reaches black is drawn once more in black and
    // removed on the next call.
    if (s.red <= 0.0f && s.green <= 0.0f && s.blue <= 0.0f) {
      it = sparks.erase(it);
      continue;
    }
    s.red = std::max(0.0f, s.red - static_cast<float>(random(s.fade)));
    s.green = std::max(0.0f, s.green - static_cast<float>(random(s.fade)));
    s.blue = std::max(0.0f, s.blue - static_cast<float>(random(s.fade)));
    ++it;
  }
}

}  // namespace tandem
