#pragma once

#include <cstdint>

#include "physics/broad_phase.h"
#include "physics/world.h"

namespace tandem {

inline constexpr int16_t kBodyContact = 0;
inline constexpr int16_t kHalfSpaceContact = 2;

// Narrow phase over the pair list; drops the pairs whose boxes no longer overlap.
void CollidePairs(World& world);
// Separates A and B when they penetrate; 1 when they did, 0 when an axis separates them.
int Collide(World& world, Entity& a, Entity& b);
// True when a contact of this frame already holds this vertex (and, for body contacts, this edge).
bool ContactExists(World& world, const Particle* edge1, const Particle* edge2,
                   const Particle* vertex, int16_t kind);
// Appends a body contact; nullptr when the contact table is full.
Contact* CreateContact(World& world, Particle* edge1, Particle* edge2, Particle* vertex,
                       Vec2 separation);
// Friction over every contact of the frame; marks each handled contact with id 0.
void ApplyFriction(World& world);

}  // namespace tandem
