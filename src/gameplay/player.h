#pragma once

#include <cstdint>

namespace tandem {

struct Constraint;

// One of the two keyboard players, bound to a body of the loaded level.
struct Player {
  int32_t entity = 0;  // slot of the player's body in the Entity table, 0 when none
  Constraint* diagonal1 = nullptr;
  Constraint* diagonal2 = nullptr;
  int32_t spinIndex = -1;  // index of the body's spin in the spin list
  uint8_t jumpLatch = 0;
  uint8_t shockDisabled = 0;
  uint8_t grabDisabled = 0;
  Constraint* grab = nullptr;
};

}  // namespace tandem
