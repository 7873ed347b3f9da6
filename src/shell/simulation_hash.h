#pragma once

#include <cstdint>

namespace tandem {

struct Simulation;

// A hash over every bit of the simulated state: the World with its random generator, the
// players, the camera and view, the level's objects, the triggers with their variables, timers
// and event queue, messages and tips, buffs, effects, effect particles, trails, the weather and
// its particles, the windows, the menu scene and the level's frame and progress. References are
// hashed as the slots they name, so a snapshot hashes as its original. The World's scratch (the
// contact index and the broad phase's lists, rebuilt before use) takes no part.
uint64_t HashSimulation(const Simulation& sim);

}  // namespace tandem
