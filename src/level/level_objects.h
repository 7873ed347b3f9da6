#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "physics/vec2.h"

namespace tandem {

struct Entity;

// A rectangle of the level that triggers watch; the right and bottom edges are outside.
struct Region {
  int32_t minx = 0, miny = 0, maxx = 0, maxy = 0;
  int16_t count = 0;
  int32_t id = 0;
  std::string type;
};

// A light that follows the centre of its parent entity.
struct Light {
  int32_t image = 0;
  const Vec2* pos = nullptr;
  double rad = 0.0;
  double range = 0.0;
  Entity* parent = nullptr;
};

// A marker drawn towards an entity.
struct Marker {
  Entity* entity = nullptr;
  int32_t image = 0;
};

// Lights and markers are drawn every frame, so a level holds a bounded number of them.
inline constexpr size_t kMaxLights = 256;
inline constexpr size_t kMaxMarkers = 256;

// Regions are tested against every movable body and drawn in every frame, so a level holds a
// bounded number of them too.
inline constexpr size_t kMaxRegions = 1024;

// The records that only level files create.
struct LevelObjects {
  std::list<Region> regions;
  std::list<Light> lights;
  std::list<Marker> markers;
  int32_t nextRegionId = 0;  // never reset
};

}  // namespace tandem
