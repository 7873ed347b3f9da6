#include "physics/rotate_point.h"

#include <cmath>

namespace tandem {

Vec2 RotatePoint(double x, double y, double cx, double cy, double degrees) {
  // An angle without a value would make the point itself lose its value.
  if (!std::isfinite(degrees)) return {x, y};
  // fmod gives the same exact remainder as stepping by 360, without the long walk for big angles.
  double angle = std::fmod(degrees, 360.0);
  while (angle >= 360.0) angle -= 360.0;
  while (angle < 0.0) angle += 360.0;
  angle += 0.0;  // a remainder of -0 becomes 0, as stepping would give
  const double theta = angle * 2.0 * kPi / 360.0;
  const double c = std::cos(theta);
  const double s = std::sin(theta);
  const double dx = x - cx;
  const double dy = y - cy;
  return {cx + c * dx - s * dy, cy + s * dx + c * dy};
}

}  // namespace tandem
