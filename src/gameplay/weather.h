#pragma once

#include <cstdint>

#include "physics/vec2.h"

namespace tandem {

struct Camera;
struct EffectState;
struct WeatherState;
struct World;
class Random;

// What the weather reads and changes in one frame.
struct WeatherContext {
  WeatherState& weather;
  EffectState& effects;  // the weather particles, their trails and their buffs
  const World& world;    // water spaces end splash drops
  Camera& camera;        // screen size, view centre and the fire rain's shake
  Random& random;
  int32_t effectBase;  // image number of effect image 0
};

// The area the weather fills: the view with a margin of 100 screen pixels on every side.
struct WeatherArea {
  Vec2 topLeft, bottomRight;
};

// The spawn area seen with this zoom and rounded camera position.
WeatherArea SpawnArea(const Camera& camera, double zoom, int32_t cameraX, int32_t cameraY);

// One frame of weather: writes the template of the current weather, runs its flashes, lightning
// and shake, refills the four edge bands of the spawn area, moves the background colour one step
// towards its target, then moves every particle and removes those that left the area.
void UpdateWeather(const WeatherContext& ctx, double zoom, int32_t cameraX, int32_t cameraY);

// Appends a particle with the template's values at (x, y): rain, storm and snow-storm rain get a
// blue trail, fire rain an endless fire buff. The new slot, or 0 when the list is full.
int32_t SpawnWeatherParticle(const WeatherContext& ctx, int32_t x, int32_t y);

// The drop thrown up where something falls fast into water, with a trail of the water's colour.
// The new slot, or 0 when the list is full.
int32_t SpawnSplashDrop(EffectState& effects, int32_t x, int32_t y, int32_t vx, int32_t vy,
                        Vec2 acceleration, int32_t image);

// Weather particles strictly inside the rectangle.
int32_t CountWeatherParticles(const EffectState& effects, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2);

// Removes the particle of a live slot with every trail and buff that follows it; trails whose
// anchor has already gone go too.
void RemoveWeatherParticle(EffectState& effects, const World& world, const Vec2& mouseWorld,
                           int32_t slot);

// The buffs and trails a level load empties: all but those of weather particles, which outlive the
// load and keep their fire and their trails until they are removed themselves.
void ClearLevelBuffsAndTrails(EffectState& effects);

}  // namespace tandem
