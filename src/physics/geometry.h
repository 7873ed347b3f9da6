#pragma once

#include <cstdint>

#include "physics/world.h"

namespace tandem {

// Bearing of point seen from centre in radians: 0 straight up, growing clockwise on screen, [0,
// 2pi). A point on the centre gets pi.
double AngleOfPoint(Vec2 centre, Vec2 point);
// Meeting point of the infinite lines a1-a2 and b1-b2, left in meeting; parallel lines give false
// and the point a1.
bool LineIntersection(Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2, Vec2& meeting);
// The same, leaving the meeting point in world.lineIntersection.
bool LineIntersection(World& world, Vec2 a1, Vec2 a2, Vec2 b1, Vec2 b2);
// Whether (x, y) lies inside the convex outline of the entity's registered particles.
bool PointInBody(const Entity& entity, int32_t x, int32_t y);

}  // namespace tandem
