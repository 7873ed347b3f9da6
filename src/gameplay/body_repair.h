#pragma once

#include "physics/world.h"

namespace tandem {

struct Player;

// Unfolds a player body: a bow-tie (two opposite sides crossing inside the body) is undone by
// exchanging two corners that are not grabbing; a collapsed box (corners pairwise at one bearing
// from the centre) gets a random nudge of up to 2 pixels per corner and axis.
void RepairPlayerBody(World& world, const Player& player, Random& random);

}  // namespace tandem
