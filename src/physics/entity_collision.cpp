#include "physics/entity_collision.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "physics/integration.h"
#include "physics/separating_axis.h"

namespace tandem {

namespace {

constexpr double kEdgeMatchTolerance = 0.001;
constexpr double kFrictionLimitDivisor = 3.0;

Vec2 MeanVelocity(const Entity& entity) {
  Vec2 sum;
  for (int j = 1; j <= entity.particleCount; ++j) sum += entity.P(j)->p - entity.P(j)->oldp;
  return sum / entity.particleCount;
}

float MassOf(const Particle& particle) {
  return particle.parent != nullptr ? particle.parent->m : 0.0f;
}
float FrictionOf(const Particle& particle) {
  return particle.parent != nullptr ? particle.parent->f : 0.0f;
}

// Turns fr against pt on the axis where fr is larger, so that friction opposes the sliding.
Vec2 AgainstSliding(Vec2 fr, Vec2 pt) {
  const bool onY = std::fabs(fr.y) >= std::fabs(fr.x);
  const double f = onY ? fr.y : fr.x;
  const double p = onY ? pt.y : pt.x;
  if ((f > 0.0 && p > 0.0) || (f < 0.0 && p < 0.0)) return fr * -1.0;
  return fr;
}

// Fills the contact's per-frame constants: nothing they read changes within a frame.
void PrepareBodyFriction(Contact& contact) {
  const Particle& e1 = *contact.edge1;
  const Particle& v = *contact.vertex;
  contact.vertexFriction = FrictionOf(v);
  contact.edgeFriction = FrictionOf(e1);
  contact.depth = F32(Length(contact.separation));
  contact.edgeMoves = IsMovable(e1);
  contact.vertexMoves = IsMovable(v);
  const double mE = MassOf(e1);
  const double mV = MassOf(v);
  const double sum = mE + mV;
  contact.edgeShare = sum != 0.0 ? F32(2.0 * mV / sum) : 1.0;
  contact.vertexShare = sum != 0.0 ? F32(2.0 * mE / sum) : 1.0;
  contact.frictionReady = true;
}

void ApplyBodyFriction(World& world, Contact& contact) {
  if (!contact.frictionReady) PrepareBodyFriction(contact);
  Particle& e1 = *contact.edge1;
  Particle& e2 = *contact.edge2;
  Particle& v = *contact.vertex;
  const Vec2 t = Normalize(e2.p - e1.p);
  const Vec2 rel = (e2.p - e2.oldp) - (v.p - v.oldp);
  const Vec2 pt = t * F32(Dot(rel, t));
  Vec2 fr = t * contact.vertexFriction * contact.edgeFriction * contact.depth /
            static_cast<double>(world.substeps);
  const bool edgeMoves = contact.edgeMoves;
  const bool vertexMoves = contact.vertexMoves;
  if (!edgeMoves || !vertexMoves) {
    if (Length(fr) > Length(pt)) fr = pt * -1.0;
  } else if (Length(fr) > Length(pt) / kFrictionLimitDivisor) {
    fr = pt * -1.0 / kFrictionLimitDivisor;
  }
  fr = AgainstSliding(fr, pt);
  if (edgeMoves && vertexMoves) {
    e1.p += fr * contact.edgeShare;
    e2.p += fr * contact.edgeShare;
    v.p -= fr * 2.0 * contact.vertexShare;
  } else if (edgeMoves) {
    e1.p += fr;
    e2.p += fr;
  } else if (vertexMoves) {
    v.p -= fr;
  }
}

void ApplyHalfSpaceFriction(World& world, const Contact& contact) {
  Particle& v = *contact.vertex;
  const Vec2 t = Normalize({contact.separation.y, -contact.separation.x});
  const Vec2 velocity = v.p - v.oldp;
  const Vec2 pt = t * F32(Dot(velocity, t));
  Vec2 fr = t * static_cast<double>(FrictionOf(v)) / static_cast<double>(world.substeps);
  if (Length(fr) > Length(pt)) fr = pt * -1.0;
  fr = AgainstSliding(fr, pt);
  // fr now points against the sliding, so adding it slows the particle.
  v.p += fr;
}

bool IsDense(int32_t id) { return id >= 0 && id < kDenseVertexIds; }

// The newest contact slot of a vertex id, 0 when there is none.
int32_t NewestContact(const ContactIndex& index, int32_t id) {
  if (IsDense(id)) return index.newestByDenseId[id];
  const auto found = index.newestBySparseId.find(id);
  return found == index.newestBySparseId.end() ? 0 : found->second;
}

// Brings the index up to the contacts in slots 1..contactCount; a table that started again from
// slot 1 (a new frame) empties it first.
void SyncContactIndex(World& world) {
  ContactIndex& index = world.contactIndex;
  if (index.indexed > world.contactCount) {
    for (const int32_t id : index.denseIdsInUse) index.newestByDenseId[id] = 0;
    index.denseIdsInUse.clear();
    index.newestBySparseId.clear();
    index.indexed = 0;
  }
  while (index.indexed < world.contactCount) {
    const int32_t slot = ++index.indexed;
    const Particle* vertex = world.contacts[slot].vertex;
    const int32_t id = vertex != nullptr ? vertex->id : 0;
    int32_t* newest = nullptr;
    if (IsDense(id)) {
      newest = &index.newestByDenseId[id];
      if (*newest == 0) index.denseIdsInUse.push_back(id);
    } else {
      newest = &index.newestBySparseId.try_emplace(id, 0).first->second;
    }
    index.older[slot] = *newest;
    *newest = slot;
  }
}

}  // namespace

void CollidePairs(World& world) {
  const double margin = world.broadPhaseMargin;
  size_t kept = 0;
  for (size_t k = 0; k < world.collisionPairs.size(); ++k) {
    const CollisionPair pair = world.collisionPairs[k];
    if (!EnlargedBoxesOverlap(*pair.a, *pair.b, margin)) continue;
    Collide(world, *pair.a, *pair.b);
    world.collisionPairs[kept++] = pair;
  }
  world.collisionPairs.resize(kept);
}

int Collide(World& world, Entity& entityA, Entity& entityB) {
  Entity* a = &entityA;
  Entity* b = &entityB;
  if (a->particleCount <= 0 || b->particleCount <= 0) return 0;

  const AxisSearch search = FindSeparatingAxis(*a, *b);
  if (search.separated || search.best == nullptr) return 0;
  const Constraint* best = search.best;
  Vec2 normal = search.normal;
  const double depth = search.depth;

  Vec2 cv = normal * depth;
  if (best->parent == nullptr || best->parent->id != b->id) std::swap(a, b);
  // Entities sharing an id can leave the edge with a body that has no outline.
  if (b->constraintCount <= 0) return 0;

  if (Dot(normal, a->center) - Dot(normal, b->center) > 0.0) {
    cv = cv * -1.0;
  } else {
    normal = normal * -1.0;
  }

  Particle* vertex = a->P(1);
  double dV = F32(Dot(normal, vertex->p - b->center));
  for (int j = 2; j <= a->particleCount; ++j) {
    const double d = F32(Dot(normal, a->P(j)->p - b->center));
    if (d < dV) {
      dV = d;
      vertex = a->P(j);
    }
  }
  vertex->touching = 1;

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
  Particle& e1 = *hit->p1;
  Particle& e2 = *hit->p2;
  e1.touching = 2;
  e2.touching = 2;

  if (!ContactExists(world, &e1, &e2, vertex, kBodyContact)) {
    const Vec2 rel = MeanVelocity(*a) - MeanVelocity(*b);
    const double w = F32(Dot(rel, Normalize(cv)));
    if (Contact* contact = CreateContact(world, &e1, &e2, vertex, cv)) {
      contact->speed = static_cast<float>(Length(rel));
      contact->impact = static_cast<float>(Length(rel * w));
    }
  }

  const double ex = e2.p.x - e1.p.x;
  const double ey = e2.p.y - e1.p.y;
  double t = 0.5;  // edge ends at one place: share the push between them
  if (std::fabs(ey) >= std::fabs(ex)) {
    if (ey != 0.0) t = F32((vertex->p.y - cv.y - e1.p.y) / ey);
  } else {
    t = F32((vertex->p.x - cv.x - e1.p.x) / ex);
  }
  const double mE = MassOf(e1);
  const double mV = MassOf(*vertex);
  const double s = F32(mE + mV);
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
  return 1;
}

bool ContactExists(World& world, const Particle* edge1, const Particle* edge2,
                   const Particle* vertex, int16_t kind) {
  SyncContactIndex(world);
  const ContactIndex& index = world.contactIndex;
  for (int32_t slot = NewestContact(index, vertex->id); slot != 0; slot = index.older[slot]) {
    const Contact& c = world.contacts[slot];
    if (c.vertex == nullptr || c.vertex->id != vertex->id) continue;
    if (c.kind == kHalfSpaceContact || kind == kHalfSpaceContact) return true;
    if (c.edge1 == nullptr) continue;
    if (c.edge1->id == edge1->id || c.edge1->id == edge2->id) return true;
  }
  return false;
}

Contact* CreateContact(World& world, Particle* edge1, Particle* edge2, Particle* vertex,
                       Vec2 separation) {
  if (world.contactCount >= kMaxContacts) return nullptr;
  SyncContactIndex(world);
  world.contactCount += 1;
  world.contactHigh = std::max(world.contactHigh, world.contactCount);
  Contact& contact = world.contacts[world.contactCount];
  contact.kind = kBodyContact;
  contact.edge1 = edge1;
  contact.edge2 = edge2;
  contact.vertex = vertex;
  contact.separation = separation;
  contact.speed = 0.0f;
  contact.impact = 0.0f;
  contact.frictionReady = false;
  contact.id = world.nextContactId;
  world.nextContactId += 1;
  SyncContactIndex(world);
  return &contact;
}

void ApplyFriction(World& world) {
  for (int k = 1; k <= world.contactCount; ++k) {
    Contact& contact = world.contacts[k];
    if (contact.vertex == nullptr) continue;
    if (contact.kind == kHalfSpaceContact) {
      ApplyHalfSpaceFriction(world, contact);
    } else if (contact.edge1 != nullptr && contact.edge2 != nullptr) {
      ApplyBodyFriction(world, contact);
    }
    contact.id = 0;
  }
}

}  // namespace tandem
