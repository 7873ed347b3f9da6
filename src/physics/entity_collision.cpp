/*
 * Separates overlapping bodies and records where they touched. CollidePairs passes each listed
 * pair to Collide, unless CollidePlannedPairs has already handled them all. The geometry runs in
 * CollideDrafting, which finds the axis, the deepest vertex and the edge it hit, and then
 * SeparateAtEdge moves the particles. That path reaches the contact table only through the `known`
 * callback and leaves its result in a draft, which Collide appends afterwards. Duplicate checks go
 * through an index of contacts by vertex id, which must be synced with the table before it is
 * read.
 */
#include "physics/entity_collision.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/integration.h"
#include "physics/pair_plan.h"
#include "physics/separating_axis.h"

namespace tandem {

namespace {

constexpr double kEdgeMatchTolerance = 0.001;

Vec2 MeanVelocity(const Entity& entity) {
  Vec2 sum;
  for (int j = 1; j <= entity.particleCount; ++j) sum += entity.P(j)->p - entity.P(j)->oldp;
  return sum / entity.particleCount;
}

bool IsDense(int32_t id) { return id >= 0 && id < kDenseVertexIds; }

// The newest contact slot of a vertex id, 0 when there is none.
int32_t NewestContact(const ContactIndex& index, int32_t id) {
  if (IsDense(id)) return index.newestByDenseId[id];
  const auto found = index.newestBySparseId.find(id);
  return found == index.newestBySparseId.end() ? 0 : found->second;
}

}  // namespace

// Brings the index up to the contacts in slots 1..contactCount; a table that started again from
// slot 1 (a new frame) empties it first.
void SyncContactIndex(World& world) {
  // The index notices a restarted table only by having more slots indexed than the table now
  // holds. Only the dense ids in use are reset, which spares a pass over the whole array.
  ContactIndex& index = world.contactIndex;
  if (index.indexed > world.contactCount) {
    for (const int32_t id : index.denseIdsInUse) index.newestByDenseId[id] = 0;
    index.denseIdsInUse.clear();
    index.newestBySparseId.clear();
    index.indexed = 0;
    world.frictionPlan.Clear();
  }
  while (index.indexed < world.contactCount) {
    const int32_t slot = ++index.indexed;
    const Contact& contact = world.contacts[slot];
    const Particle* vertex = contact.vertex;
    // A contact without a vertex is filed under id 0; hasVertex keeps it from matching a real
    // vertex with that id.
    const int32_t id = vertex != nullptr ? vertex->id : 0;
    index.keys[slot] = {id, contact.edge1 != nullptr ? contact.edge1->id : 0, contact.kind,
                        vertex != nullptr, contact.edge1 != nullptr};
    int32_t* newest = nullptr;
    if (IsDense(id)) {
      newest = &index.newestByDenseId[id];
      if (*newest == 0) index.denseIdsInUse.push_back(id);
    } else {
      newest = &index.newestBySparseId.try_emplace(id, 0).first->second;
    }
    // Contacts of one vertex form a chain from newest to oldest, ended by 0, as slots start at 1.
    // If slots 2 and 5 share a vertex, newest is 5, older[5] is 2 and older[2] is 0.
    index.older[slot] = *newest;
    *newest = slot;
  }
}

void CollidePairs(World& world) {
  if (CollidePlannedPairs(world)) return;
  const double margin = world.broadPhaseMargin;
  size_t kept = 0;
  for (size_t k = 0; k < world.collisionPairs.size(); ++k) {
    CollisionPair& pair = world.collisionPairs[k];
    if (!EnlargedBoxesOverlap(*pair.a, *pair.b, margin)) continue;
    Collide(world, *pair.a, *pair.b, &pair.memory);
    // Copied only after Collide, so what it wrote to the pair's memory is kept. The list is
    // compacted in place and in order; kept never passes k, so no unvisited pair is overwritten.
    world.collisionPairs[kept++] = pair;
  }
  world.collisionPairs.resize(kept);
}

int Collide(World& world, Entity& entityA, Entity& entityB, PairMemory* memory) {
  ContactDraft draft;
  const int result = CollideDrafting(
      entityA, entityB,
      [](void* context, const Particle* e1, const Particle* e2, const Particle* v) {
        return ContactExists(*static_cast<World*>(context), e1, e2, v, kBodyContact);
      },
      &world, draft, memory);
  if (draft.made) AppendContact(world, draft);
  return result;
}

int CollideDrafting(Entity& entityA, Entity& entityB, ContactKnown known, void* context,
                    ContactDraft& draft, PairMemory* memory) {
  Entity* a = &entityA;
  Entity* b = &entityB;
  // P(1) and the division in MeanVelocity need at least one particle in each body.
  if (a->particleCount <= 0 || b->particleCount <= 0) return 0;

  const AxisSearch search = FindSeparatingAxis(*a, *b, memory);
  if (search.separated || search.best == nullptr) return 0;
  const Constraint* best = search.best;
  Vec2 normal = search.normal;
  const double depth = search.depth;

  Vec2 cv = normal * depth;
  // From here b owns the edge and a supplies the vertex.
  if (best->parent == nullptr || best->parent->id != b->id) std::swap(a, b);
  // Entities sharing an id can leave the edge with a body that has no outline.
  if (b->constraintCount <= 0) return 0;

  // Either way normal ends up pointing from b towards a, and cv is normal times -depth. With
  // normal (1,0) and depth 2, cv is (-2,0): b's edge moves by shares of cv, a's vertex by shares
  // of -cv.
  if (Dot(normal, a->center) - Dot(normal, b->center) > 0.0) {
    cv = cv * -1.0;
  } else {
    normal = normal * -1.0;
  }

  // The deepest vertex, the first on a tie; chosen without branching on the depths.
  int deepest = 1;
  double dV = F32(Dot(normal, a->P(1)->p - b->center));
  for (int j = 2; j <= a->particleCount; ++j) {
    const double d = F32(Dot(normal, a->P(j)->p - b->center));
    const bool deeper = d < dV;
    dV = deeper ? d : dV;
    deepest = deeper ? j : deepest;
  }
  Particle* vertex = a->P(deepest);

  // The edge hit is the first one square to the normal that cv would carry onto the deepest
  // vertex: an edge at 1 with cv -2 along the normal matches dV = -1. If none matches, the last
  // edge is used.
  const Constraint* hit = b->C(b->constraintCount);
  for (int k = 1; k <= b->constraintCount; ++k) {
    const Constraint& edge = *b->C(k);
    const double d1 = Dot(normal, edge.p1->p + cv - b->center);
    const double d2 = Dot(normal, edge.p2->p + cv - b->center);
    if (std::fabs(d1 - d2) < kEdgeMatchTolerance &&
        std::fabs((d1 + d2) / 2.0 - dV) < kEdgeMatchTolerance) {
      hit = &edge;
      break;
    }
  }
  SeparateAtEdge(*a, *b, *vertex, *hit->p1, *hit->p2, cv, known, context, draft);
  return 1;
}

void MarkAndDraftContact(const Entity& a, const Entity& b, Particle& vertex, Particle& e1,
                         Particle& e2, Vec2 cv, ContactKnown known, void* context,
                         ContactDraft& draft) {
  vertex.touching = 1;
  e1.touching = 2;
  e2.touching = 2;
  if (!known(context, &e1, &e2, &vertex)) {
    const Vec2 rel = MeanVelocity(a) - MeanVelocity(b);
    // The impact is the speed times its part along cv, without sign: rel (3,4) and cv along x give
    // speed 5 and impact 15.
    const double w = F32(Dot(rel, Normalize(cv)));
    draft = {&e1, &e2, &vertex, cv, static_cast<float>(Length(rel)),
             static_cast<float>(Length(rel * w)), true};
  }
}

void SeparateAtEdge(Entity& entityA, Entity& entityB, Particle& deepest, Particle& e1, Particle& e2,
                    Vec2 cv, ContactKnown known, void* context, ContactDraft& draft) {
  const Entity* a = &entityA;
  const Entity* b = &entityB;
  Particle* vertex = &deepest;
  // Must come before the pushes, which change p and so the velocities measured as p - oldp.
  MarkAndDraftContact(*a, *b, *vertex, e1, e2, cv, known, context, draft);

  const double ex = e2.p.x - e1.p.x;
  const double ey = e2.p.y - e1.p.y;
  double t = 0.5;  // edge ends at one place: share the push between them
  // Dividing by the edge's longer extent keeps the divisor away from zero. t runs from 0 at e1 to
  // 1 at e2: a landing point at y 2.5 on an edge from y 0 to 10 gives 0.25, so e1 takes 0.75 of
  // the push.
  if (std::fabs(ey) >= std::fabs(ex)) {
    if (ey != 0.0) t = F32((vertex->p.y - cv.y - e1.p.y) / ey);
  } else {
    t = F32((vertex->p.x - cv.x - e1.p.x) / ex);
  }
  const double mE = MassOf(e1);
  const double mV = MassOf(*vertex);
  const double s = F32(mE + mV);
  // Each side moves by the other's share of the mass: with mE 1 and mV 3 the edge takes 0.75 of cv
  // and the vertex 0.25. A body with m of zero stays put and the other takes all of cv.
  const double rV = s != 0.0 ? F32(mV / s) : 0.5;
  const double rE = s != 0.0 ? F32(mE / s) : 0.5;
  if (b->m != 0.0f) {
    if (a->m != 0.0f) {
      e1.p += cv * (1.0 - t) * rV;
      e2.p += cv * t * rV;
    } else {
      e1.p += cv * (1.0 - t);
      e2.p += cv * t;
    }
  }
  if (a->m != 0.0f) {
    if (b->m != 0.0f) {
      vertex->p -= cv * rE;
    } else {
      vertex->p -= cv;
    }
  }
}

bool AppendContact(World& world, const ContactDraft& draft) {
  Contact* contact = CreateContact(world, draft.edge1, draft.edge2, draft.vertex, draft.separation);
  if (contact == nullptr) return false;
  contact->speed = draft.speed;
  contact->impact = draft.impact;
  return true;
}

bool ContactExists(World& world, const Particle* edge1, const Particle* edge2,
                   const Particle* vertex, int16_t kind) {
  // ContactIndexed takes a const World and cannot sync, so its direct callers need an index
  // already up to date.
  SyncContactIndex(world);
  return ContactIndexed(world, edge1, edge2, vertex, kind);
}

bool ContactIndexed(const World& world, const Particle* edge1, const Particle* edge2,
                    const Particle* vertex, int16_t kind) {
  const ContactIndex& index = world.contactIndex;
  for (int32_t slot = NewestContact(index, vertex->id); slot != 0; slot = index.older[slot]) {
    const ContactIndex::Key& c = index.keys[slot];
    if (!c.hasVertex || c.vertexId != vertex->id) continue;
    // With a half-space on either side, the vertex alone decides. The edge ends are not read
    // before this point, so a half-space query may pass null for them.
    if (c.kind == kHalfSpaceContact || kind == kHalfSpaceContact) return true;
    if (!c.hasEdge) continue;
    // Only the stored first end is compared, with both given ends. After a contact on edge 7-8,
    // the same vertex on 6-7 counts as known, but on 8-9 it does not.
    if (c.edge1Id == edge1->id || c.edge1Id == edge2->id) return true;
  }
  return false;
}

Contact* CreateContact(World& world, Particle* edge1, Particle* edge2, Particle* vertex,
                       Vec2 separation, int16_t kind) {
  if (world.contactCount >= kMaxContacts) return nullptr;
  // Syncing before the count grows catches a restart: with one slot indexed and the count back at
  // 0, adding first would make both 1 and leave the old key in place.
  SyncContactIndex(world);
  world.contactCount += 1;
  world.contactHigh = std::max(world.contactHigh, world.contactCount);
  Contact& contact = world.contacts[world.contactCount];
  contact.kind = kind;
  contact.edge1 = edge1;
  contact.edge2 = edge2;
  contact.vertex = vertex;
  contact.separation = separation;
  contact.speed = 0.0f;
  contact.impact = 0.0f;
  contact.frictionReady = false;
  contact.id = world.nextContactId;
  world.nextContactId += 1;
  // The index copies the vertex id, first edge id and kind, so these must be set by now; later
  // changes to them would not reach it.
  SyncContactIndex(world);
  return &contact;
}

}  // namespace tandem
