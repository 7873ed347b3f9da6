#pragma once

#include <cstdint>
#include <optional>

#include "physics/vec2.h"

namespace tandem {

struct Entity;
struct EffectParticleTable;
struct Particle;
class WeatherParticleList;
struct World;

// Whose position a buff or a trail follows.
enum class PositionOwner : uint8_t {
  kNone,
  kEntityCenter,
  kParticle,
  kEffectParticle,
  kMouse,
  kWeatherParticle
};

// A followed position held by table slot and serial instead of by address: once the owner's slot
// has been cleared or reused the handle reads as gone, and the tables it names never move, so it
// can never reach freed or moved memory.
struct PositionHandle {
  PositionOwner owner = PositionOwner::kNone;
  int32_t slot = 0;
  // The entity's or particle's id, or the effect- or weather-particle slot's generation, when
  // taken.
  int64_t serial = 0;
  uint32_t worldClear = 0;  // the World's clear count when an entity or particle was taken
};

// A handle with the position it holds now.
struct FollowedPosition {
  PositionHandle handle;
  Vec2 now;
};

// Where followed positions live.
struct PositionSources {
  const World& world;
  const EffectParticleTable& effectParticles;
  const Vec2& mouseWorld;
  const WeatherParticleList& weatherParticles;
};

FollowedPosition FollowEntityCenter(const World& world, const Entity& entity);
FollowedPosition FollowParticle(const World& world, const Particle& particle);
FollowedPosition FollowEffectParticle(const EffectParticleTable& table, int32_t slot);
FollowedPosition FollowMouse(const Vec2& mouseWorld);
FollowedPosition FollowWeatherParticle(const WeatherParticleList& list, int32_t slot);

// The position the handle holds now; nothing for kNone or when its owner has gone.
std::optional<Vec2> ResolvePosition(const PositionSources& sources, const PositionHandle& handle);

// Name of the owner kind for the state dump: "none", "entity", "particle", "effectParticle",
// "mouse", "weatherParticle".
const char* PositionOwnerName(PositionOwner owner);

}  // namespace tandem
