#pragma once

#include "physics/world.h"

namespace tandem {

// Share of the speed across a portal that a body keeps when it leaves the partner.
inline constexpr double kPortalExitKeep = 49.0 / 50.0;

// Moves every body whose centre crossed a portal's segment in the last step to the middle of the
// partner portal: its sliding motion is kept and its motion across the entry leaves the partner
// against the partner's normal. Portals without a partner or without length, static bodies and
// entities without particles are left alone.
void PassPortals(World& world);

}  // namespace tandem
