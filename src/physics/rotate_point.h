#pragma once

#include "physics/vec2.h"

namespace tandem {

// Rotates (x, y) about (cx, cy) by degrees; positive turns clockwise on screen (y grows downwards).
Vec2 RotatePoint(double x, double y, double cx, double cy, double degrees);

}  // namespace tandem
