/*
 * Turns this frame's contacts into impact sounds: HearImpacts picks the contacts that are hard
 * enough and the body to be heard, and ImpactMaterial derives the sound kind from that body's mass
 * and type text.
 */
#include "gameplay/impact_sounds.h"

#include "physics/world.h"

namespace tandem {

namespace {

constexpr int kRoundBodyPoints = 8;

bool TypeHas(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

}  // namespace

SoundKind ImpactMaterial(const Entity& body) {
  const std::string_view type = body.type;
  // The first match decides, so the order matters: a body of mass 0 is rock whatever its type, and
  // a moving "steel ball" is a wheel, not metal.
  if (body.m == 0.0f) return SoundKind::kImpactRock;
  if (TypeHas(type, "player")) return SoundKind::kImpactPlayer;
  if (TypeHas(type, "wheel") || TypeHas(type, "ball") || TypeHas(type, "tire") ||
      (type.empty() && body.particleCount > kRoundBodyPoints)) {
    return SoundKind::kImpactWheel;
  }
  for (std::string_view metal :
       {"barrel", "latern", "metal", "iron", "steel", "can", "pipe", "poison"}) {
    if (TypeHas(type, metal)) return SoundKind::kImpactMetal;
  }
  for (std::string_view rock : {"wall", "rock", "stone", "ground"}) {
    if (TypeHas(type, rock)) return SoundKind::kImpactRock;
  }
  return SoundKind::kImpactWood;
}

void HearImpacts(World& world) {
  for (int k = 1; k <= world.contactCount; ++k) {
    const Contact& contact = world.contacts[k];
    // An impact of exactly the threshold is silent, and the negated test also skips a NaN.
    if (contact.vertex == nullptr || !(contact.impact > kImpactSoundThreshold)) continue;
    // The body that moves is heard: the vertex's, or the edge's when the vertex's stands still.
    const Entity* body = contact.vertex->parent;
    if ((body == nullptr || body->m == 0.0f) && contact.edge1 != nullptr)
      body = contact.edge1->parent;
    if (body == nullptr) continue;
    world.sounds.Raise(ImpactMaterial(*body), contact.vertex->p, contact.impact, body->id);
  }
}

}  // namespace tandem
