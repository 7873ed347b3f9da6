/*
 * Turns a live position into a handle of slot and serial, and later turns the handle back into a
 * position. The Follow functions find the slot of a record, store the serial it carries at that
 * moment and return both with the current position. ResolvePosition goes back to the same table
 * and checks the slot and serial before it reads a position, so a handle may be kept across frames
 * without any notice when its owner goes. Entity and particle handles also carry the world's clear
 * count.
 */
#include "gameplay/position_handle.h"

#include <cstdint>

#include "gameplay/effect_particles.h"
#include "gameplay/weather_particles.h"
#include "physics/world.h"

namespace tandem {

namespace {

// Slot of a record in a table of slots 0..last, or -1 when the record is not in that table.
template <typename Record>
int32_t SlotIn(const Record* table, int32_t last, const Record& record) {
  // Addresses are compared as integers, since ordering pointers into unrelated objects is
  // unspecified in C++.
  const auto base = reinterpret_cast<uintptr_t>(table);
  const auto at = reinterpret_cast<uintptr_t>(&record);
  // last is itself a valid slot, so the base address plus last records still passes.
  if (at < base || at > base + sizeof(Record) * static_cast<uintptr_t>(last)) return -1;
  // An address inside a record is refused: with 48-byte records an offset of 96 is slot 2, while
  // 100 gives -1.
  if ((at - base) % sizeof(Record) != 0) return -1;
  return static_cast<int32_t>((at - base) / sizeof(Record));
}

}  // namespace

FollowedPosition FollowEntityCenter(const World& world, const Entity& entity) {
  const int32_t slot = SlotIn(world.entities.get(), kMaxEntities, entity);
  // An empty result has the owner kNone, which ResolvePosition answers with nothing.
  if (slot < 0) return {};
  return {{PositionOwner::kEntityCenter, slot, entity.id, world.clearCount}, entity.center};
}

FollowedPosition FollowParticle(const World& world, const Particle& particle) {
  const int32_t slot = SlotIn(world.particles.get(), kMaxParticles, particle);
  // Slot 0 is refused here as well as -1, matching the lower bound of 1 in ResolvePosition.
  if (slot < 1) return {};
  return {{PositionOwner::kParticle, slot, particle.id, world.clearCount}, particle.p};
}

FollowedPosition FollowEffectParticle(const EffectParticleTable& table, int32_t slot) {
  if (!table.Live(slot)) return {};
  const EffectParticle& particle = table.slots[slot];
  // worldClear stays 0, because ResolvePosition checks this kind of handle by its generation and
  // not by the clear count.
  return {{PositionOwner::kEffectParticle, slot, particle.generation}, {particle.x, particle.y}};
}

FollowedPosition FollowMouse(const Vec2& mouseWorld) {
  return {{PositionOwner::kMouse, 0, 0}, mouseWorld};
}

FollowedPosition FollowWeatherParticle(const WeatherParticleList& list, int32_t slot) {
  if (!list.Live(slot)) return {};
  const WeatherParticle& particle = list[slot];
  return {{PositionOwner::kWeatherParticle, slot, list.Generation(slot)}, {particle.x, particle.y}};
}

std::optional<Vec2> ResolvePosition(const PositionSources& sources, const PositionHandle& handle) {
  switch (handle.owner) {
    case PositionOwner::kNone:
      return std::nullopt;
    case PositionOwner::kEntityCenter: {
      if (handle.slot < 0 || handle.slot > kMaxEntities) return std::nullopt;
      // A handle from before a clear fails here, even if the slot now holds an equal id.
      if (handle.worldClear != sources.world.clearCount) return std::nullopt;
      const Entity& entity = sources.world.entities[handle.slot];
      // Id 0 counts as an empty slot, so a handle with serial 0 cannot match one.
      if (entity.id == 0 || entity.id != handle.serial) return std::nullopt;
      return entity.center;
    }
    case PositionOwner::kParticle: {
      if (handle.slot < 1 || handle.slot > kMaxParticles) return std::nullopt;
      if (handle.worldClear != sources.world.clearCount) return std::nullopt;
      const Particle& particle = sources.world.particles[handle.slot];
      if (particle.id == 0 || particle.id != handle.serial) return std::nullopt;
      return particle.p;
    }
    case PositionOwner::kEffectParticle: {
      const EffectParticleTable& table = sources.effectParticles;
      if (!table.Live(handle.slot)) return std::nullopt;
      const EffectParticle& particle = table.slots[handle.slot];
      if (particle.generation != handle.serial) return std::nullopt;
      return Vec2{particle.x, particle.y};
    }
    case PositionOwner::kMouse:
      return sources.mouseWorld;
    case PositionOwner::kWeatherParticle: {
      const WeatherParticleList& list = sources.weatherParticles;
      if (!list.Live(handle.slot) || list.Generation(handle.slot) != handle.serial) {
        return std::nullopt;
      }
      const WeatherParticle& particle = list[handle.slot];
      return Vec2{particle.x, particle.y};
    }
  }
  return std::nullopt;
}

const char* PositionOwnerName(PositionOwner owner) {
  switch (owner) {
    case PositionOwner::kNone:
      return "none";
    case PositionOwner::kEntityCenter:
      return "entity";
    case PositionOwner::kParticle:
      return "particle";
    case PositionOwner::kEffectParticle:
      return "effectParticle";
    case PositionOwner::kMouse:
      return "mouse";
    case PositionOwner::kWeatherParticle:
      return "weatherParticle";
  }
  return "none";
}

}  // namespace tandem
