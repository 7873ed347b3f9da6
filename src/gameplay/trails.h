#pragma once

#include <array>
#include <cstdint>

#include "gameplay/bounded_list.h"
#include "gameplay/position_handle.h"
#include "gameplay/weather_particles.h"

namespace tandem {

inline constexpr int16_t kMaxTrailPoints = 50;
// The most trails kept at once; CreateTrail past it is refused. Room for a trail on every weather
// particle, and a few more for the menu's mouse.
inline constexpr size_t kMaxTrails = kMaxWeatherParticles + 16;

struct TrailPoint {
  float x = 0.0f, y = 0.0f;
};

// A ribbon behind a moving point: the anchor's recent positions, newest first.
struct Trail {
  std::array<TrailPoint, kMaxTrailPoints> points;  // point k (1-based) is points[k - 1]
  int16_t pointCount = 0;
  int16_t width = 0;  // pixels before zoom
  int32_t image = 0;  // image number stretched along the trail
  PositionHandle anchor;

  TrailPoint& Point(int k) { return points[static_cast<size_t>(k - 1)]; }
  const TrailPoint& Point(int k) const { return points[static_cast<size_t>(k - 1)]; }
};

class TrailList : public BoundedList<Trail> {
 public:
  TrailList() : BoundedList(kMaxTrails) {}
};

// Appends a trail whose points all start at the anchor's current position; pointCount is kept
// within 0..50. False when the list is full.
bool CreateTrail(TrailList& trails, const FollowedPosition& anchor, int32_t pointCount,
                 int32_t width, int32_t image);

// One frame of age: points n-1..3 take the value of the point before them and point 2 the
// anchor's position; point 1 is working space and point n keeps its starting value.
void AgeTrail(Trail& trail, Vec2 anchorNow);
// Ages every trail by one frame towards its anchor; a trail whose anchor has gone is removed.
void AgeTrails(TrailList& trails, const PositionSources& sources);

}  // namespace tandem
