#pragma once

#include <string_view>

#include "physics/sound_events.h"

namespace tandem {

struct Entity;
struct World;

// An impact below this makes no sound: bodies at rest press on each other every frame.
inline constexpr float kImpactSoundThreshold = 6.0f;

// What a body sounds like when it hits something, by its type: the players, wheels (a "wheel",
// "ball" or "tire", or an untyped round body of many points), metal ("barrel", "latern",
// "metal", "iron", "steel", "can", "pipe", "poisonbox"), rock (walls, "rock", "stone", "ground",
// and every body that does not move) and wood for the rest.
SoundKind ImpactMaterial(const Entity& body);

// Raises one impact sound per moving body that hit something hard enough this frame, read
// from the frame's contacts: the material of the body that moves, at the contact's vertex.
void HearImpacts(World& world);

}  // namespace tandem
