#pragma once

#include "physics/world_dump.h"

namespace tandem {

struct LevelObjects;
struct Triggers;

// Adds the level's regions, nextRegionId, lights and markers to the dump object.
void AddLevelObjectsDump(DumpJson& dump, const LevelObjects& level, const WorldSlots& slots);
// The trigger list: its count, the current trigger's id (-1: none) and every trigger's slots.
DumpJson TriggersDump(const Triggers& triggers);

}  // namespace tandem
