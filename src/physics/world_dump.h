#pragma once

#include <cstdint>

#include "physics/sound_events.h"
#include "physics/world.h"
#include "platform/dump_json.h"

namespace tandem {

// A vector as the dump writes it: [x, y].
DumpJson DumpVec(Vec2 v);

// References in the dump are the slot of the referenced record (0 for none, 0 is also the world
// entity's slot, whose id 1 tells it apart; an entity reference that is none is -1).
struct WorldSlots {
  const World& world;
  int64_t Of(const Particle* p) const { return p ? p - world.particles.get() : 0; }
  int64_t Of(const Constraint* c) const { return c ? c - world.constraints.get() : 0; }
  int64_t Of(const Entity* e) const { return e ? e - world.entities.get() : -1; }
};

// The World's counters, settings, tables and lists (docs/dump-format.md, "world").
DumpJson WorldDump(const World& world);
// The sounds raised this frame.
DumpJson SoundEventsDump(const SoundEvents& sounds);

}  // namespace tandem
