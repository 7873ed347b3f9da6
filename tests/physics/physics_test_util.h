#pragma once

#include <cmath>

#include "physics/world.h"

namespace tandem {

// A fresh World with its world entity, as the shell makes it.
// Contacts the friction pass never saw would otherwise survive into the next scene.
inline void ResetWorld(World& world) {
  for (int k = 1; k <= world.contactCount; ++k) world.contacts[k].id = 0;
  ClearWorldTables(world);
}

inline bool AllPositionsFinite(const World& world) {
  for (int k = 1; k <= world.particleCount; ++k) {
    const Particle& p = world.particles[k];
    if (!std::isfinite(p.p.x) || !std::isfinite(p.p.y) || !std::isfinite(p.oldp.x) ||
        !std::isfinite(p.oldp.y)) {
      return false;
    }
  }
  return true;
}

}  // namespace tandem
