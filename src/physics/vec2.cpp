#include "physics/vec2.h"

namespace tandem {

float SideOfLine(float x1, float y1, float x2, float y2, float px, float py, int32_t rx,
                 int32_t ry) {
  const double nx = -(static_cast<double>(y2) - y1);
  const double ny = static_cast<double>(x2) - x1;
  const double len = F32(std::sqrt(nx * nx + ny * ny));
  // A line without length has no side: every point lies on it.
  if (len == 0.0) return 0.0f;
  const Vec2 normal{nx / len, ny / len};
  float d = static_cast<float>(Dot({static_cast<double>(px) - x1, static_cast<double>(py) - y1}, normal));
  if (rx != 0 || ry != 0) {
    float r = static_cast<float>(
        Dot({static_cast<double>(rx) - x1, static_cast<double>(ry) - y1}, normal));
    if (r < 0.0f) d = -d;
  }
  return d;
}

}  // namespace tandem
