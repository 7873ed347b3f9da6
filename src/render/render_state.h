#pragma once

#include <cstdint>

#include "gameplay/sparks.h"
#include "physics/world.h"

namespace tandem {

// What the presentation keeps from frame to frame. None of it is simulated: drawing it, skipping
// it or drawing it twice never changes a later frame of the game.
struct RenderState {
  float markerAngle = 0.0f;  // degrees the markers have circled their entities
  SparkList sparks;          // thrown by the shock, moved and faded as they are drawn
  // Every number that only decides a picture (the sparks' paths and fading, the shock lightning,
  // "random" colours) comes from here, never from the simulation's generator.
  Random random;
};

}  // namespace tandem
