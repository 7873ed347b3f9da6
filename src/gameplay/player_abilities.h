#pragma once

#include <cstdint>

#include "gameplay/sparks.h"
#include "physics/world.h"

namespace tandem {

class BuffList;
struct Camera;
struct Player;

// Pushes the body away from everything it touches in this frame's contacts by strength pixels per
// frame; nothing happens in the air.
void PlayerJump(World& world, Entity& body, int32_t strength);

// Ties the player's grab constraint between the body's particle nearest to the target and the
// nearest particle of another movable, non-player body within range of the body's centre. True
// when something was grabbed.
bool PlayerGrab(World& world, Entity& body, Player& player, double range);

// Puts the grab constraint back between the body's particles 1 and 2, inert.
void PlayerReleaseGrab(World& world, Player& player);

// One frame of the shock: sparks where the body touches, and every movable body it touches (and,
// under water, every movable particle nearby) jumps away from the shocker's centre and carries a
// short shock buff.
void PlayerShock(World& world, Entity& body, const Camera& camera, SparkList& sparks,
                 Random& drawRandom, BuffList& buffs, Random& random);

}  // namespace tandem
