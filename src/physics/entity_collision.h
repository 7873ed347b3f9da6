#pragma once

#include <cstdint>

#include "physics/broad_phase.h"
#include "physics/friction_pass.h"
#include "physics/world.h"

namespace tandem {

inline constexpr int16_t kBodyContact = 0;
inline constexpr int16_t kHalfSpaceContact = 2;

// Narrow phase over the pair list; drops the pairs whose boxes no longer overlap.
void CollidePairs(World& world);
// Separates A and B when they penetrate; 1 when they did, 0 when an axis separates them.
// `memory`, when given, is what the pair's search remembers this frame (see PairMemory).
int Collide(World& world, Entity& a, Entity& b, PairMemory* memory = nullptr);
// A body contact that a collision found to be new, before it joins the table.
struct ContactDraft {
  Particle* edge1 = nullptr;
  Particle* edge2 = nullptr;
  Particle* vertex = nullptr;
  Vec2 separation;
  float speed = 0.0f;
  float impact = 0.0f;
  bool made = false;
};
// Whether a body contact with this key is known already.
using ContactKnown = bool (*)(void* context, const Particle* edge1, const Particle* edge2,
                              const Particle* vertex);
// Collide, with the contact test asked of `known` and a new contact left in `draft` instead of
// the table: the push and the marks happen as in Collide. Collide is this followed by
// AppendContact, so a caller may append the drafts of several collisions later, in their order.
int CollideDrafting(Entity& a, Entity& b, ContactKnown known, void* context, ContactDraft& draft,
                    PairMemory* memory = nullptr);
// The answer to a collision that a search found: A's vertex is pushed out of B's edge e1-e2 by
// the collision vector (from A into B, the push shared by mass), the marks are set, and a
// contact that `known` does not know is left in `draft`.
void SeparateAtEdge(Entity& a, Entity& b, Particle& vertex, Particle& e1, Particle& e2, Vec2 cv,
                    ContactKnown known, void* context, ContactDraft& draft);
// The part of SeparateAtEdge before the push: the marks, and the draft of a new contact.
void MarkAndDraftContact(const Entity& a, const Entity& b, Particle& vertex, Particle& e1,
                         Particle& e2, Vec2 cv, ContactKnown known, void* context,
                         ContactDraft& draft);
// Appends a drafted body contact with its speed and impact; false (and nothing appended) when
// the table is full.
bool AppendContact(World& world, const ContactDraft& draft);
// True when a contact of this frame already holds this vertex (and, for body contacts, this edge).
bool ContactExists(World& world, const Particle* edge1, const Particle* edge2,
                   const Particle* vertex, int16_t kind);
// The contact test on an index already brought up to the table (SyncContactIndex); it changes
// nothing, so collisions on two threads may ask it at once.
bool ContactIndexed(const World& world, const Particle* edge1, const Particle* edge2,
                    const Particle* vertex, int16_t kind);
// Brings the World's contact index up to contacts 1..contactCount (a table that started again
// from slot 1 empties it, and the friction plan with it).
void SyncContactIndex(World& world);
// Appends a contact of the given kind; nullptr when the contact table is full. The kind is given
// here, not set afterwards: the contact index keeps it from this moment.
Contact* CreateContact(World& world, Particle* edge1, Particle* edge2, Particle* vertex,
                       Vec2 separation, int16_t kind = kBodyContact);

}  // namespace tandem
