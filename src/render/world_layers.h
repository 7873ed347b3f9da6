#pragma once

#include <list>

#include "physics/world.h"
#include "render/view.h"

namespace tandem {

struct Region;
struct Marker;
class Random;

// Fills the screen on the solid side of the line through the view-space point q with direction v
// (the normal n points to the free side).
void FillHalfPlane(Platform& platform, const View& view, Vec2 q, Vec2 v, Vec2 n, int image,
                   int alpha);
// The half-space's colour over its solid side, then a 3-pixel edge band on the solid side.
void DrawHalfSpace(Platform& platform, const View& view, Random& random, const HalfSpace& h);
// The water below `depth` world pixels under the surface; the surface nodes draw the top part.
void DrawWaterSpace(Platform& platform, const View& view, Random& random, const WaterSpace& w,
                    double depth);
// Every region as a translucent rectangle; coloured regions get a 5-pixel border.
void DrawRegions(Platform& platform, const View& view, Random& random,
                 const std::list<Region>& regions);
// Every marker at its entity, or at the screen edge towards it, pointing at it; advances the
// circling angle once per call.
void DrawMarkers(Platform& platform, const View& view, const std::list<Marker>& markers,
                 float& markerAngle);

}  // namespace tandem
