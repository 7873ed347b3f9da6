#include <algorithm>
#include <functional>
#include <list>
#include <vector>

#include "physics/world.h"

namespace tandem {

namespace {

// The same slot of another table.
template <typename Record>
Record* Rebase(const Record* record, const Record* fromTable, Record* toTable) {
  return record == nullptr ? nullptr : toTable + (record - fromTable);
}

// The element at the same position of another list: built once per copied list, so that every
// reference into it is turned in logarithmic time.
template <typename Record>
class ListRebase {
 public:
  ListRebase(const std::list<Record>& from, std::list<Record>& to) {
    auto in = to.begin();
    entries_.reserve(from.size());
    for (const Record& record : from) entries_.push_back({&record, &*in++});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return std::less<const Record*>()(a.from, b.from);
    });
  }

  // None for none, and for a reference that points outside the list.
  Record* operator()(const Record* record) const {
    if (record == nullptr) return nullptr;
    const auto found = std::lower_bound(
        entries_.begin(), entries_.end(), record,
        [](const Entry& e, const Record* r) { return std::less<const Record*>()(e.from, r); });
    return found != entries_.end() && found->from == record ? found->to : nullptr;
  }

 private:
  struct Entry {
    const Record* from;
    Record* to;
  };
  std::vector<Entry> entries_;
};

// Copies slots 1..from's high mark and gives the slots the target used beyond it their fresh
// state back, so that both tables hold the same records in every slot ever written.
template <typename Record, typename Fix>
void CopySlots(Record* to, const Record* from, int32_t first, int32_t fromHigh, int32_t& toHigh,
               Fix fix) {
  for (int32_t k = first; k <= fromHigh; ++k) {
    to[k] = from[k];
    fix(to[k], from[k]);
  }
  for (int32_t k = fromHigh + 1; k <= toHigh; ++k) to[k] = Record{};
  toHigh = fromHigh;
}

}  // namespace

World::World(const World& other) : World() { *this = other; }

World& World::operator=(const World& other) {
  if (this == &other) return *this;
  const Particle* fromParticles = other.particles.get();
  const Constraint* fromConstraints = other.constraints.get();
  const Entity* fromEntities = other.entities.get();
  Particle* toParticles = particles.get();
  Constraint* toConstraints = constraints.get();
  Entity* toEntities = entities.get();
  auto entity = [&](const Entity* e) { return Rebase(e, fromEntities, toEntities); };
  auto particle = [&](const Particle* p) { return Rebase(p, fromParticles, toParticles); };

  CopySlots(toParticles, fromParticles, 1, other.particleHigh, particleHigh,
            [&](Particle& to, const Particle& from) { to.parent = entity(from.parent); });
  CopySlots(toConstraints, fromConstraints, 1, other.constraintHigh, constraintHigh,
            [&](Constraint& to, const Constraint& from) {
              to.p1 = particle(from.p1);
              to.p2 = particle(from.p2);
              to.parent = entity(from.parent);
            });
  // Slot 0, the world entity, is always copied.
  CopySlots(toEntities, fromEntities, 0, other.entityHigh, entityHigh,
            [&](Entity& to, const Entity& from) {
              for (size_t k = 0; k < from.particles.size(); ++k) {
                to.particles[k] = particle(from.particles[k]);
              }
              for (size_t k = 0; k < from.constraints.size(); ++k) {
                to.constraints[k] = Rebase(from.constraints[k], fromConstraints, toConstraints);
              }
            });
  CopySlots(contacts.get(), other.contacts.get(), 1, other.contactHigh, contactHigh,
            [&](Contact& to, const Contact& from) {
              to.edge1 = particle(from.edge1);
              to.edge2 = particle(from.edge2);
              to.vertex = particle(from.vertex);
            });
  // Liquid boxes are read only up to their counts.
  for (int32_t k = 1; k <= other.liquidBoxCount; ++k) {
    LiquidBox& to = liquidBoxes[k];
    const LiquidBox& from = other.liquidBoxes[k];
    std::copy(from.particles.begin() + 1, from.particles.begin() + 1 + from.count,
              to.particles.begin() + 1);
    to.count = from.count;
    to.radius = from.radius;
    to.container = entity(from.container);
  }

  halfSpaces = other.halfSpaces;
  waterSpaces = other.waterSpaces;
  portals = other.portals;
  const ListRebase<Portal> portal(other.portals, portals);
  for (Portal& p : portals) p.connected = portal(p.connected);
  spins = other.spins;
  for (Spin& s : spins) s.entity = entity(s.entity);
  collisionPairs = other.collisionPairs;
  for (CollisionPair& pair : collisionPairs) {
    pair.a = entity(pair.a);
    pair.b = entity(pair.b);
  }
  const ListRebase<WaterSpace> water(other.waterSpaces, waterSpaces);
  wetParticles = other.wetParticles;
  for (WetParticle& wet : wetParticles) {
    wet.particle = particle(wet.particle);
    wet.water = water(wet.water);
  }
  surfaceNodes = other.surfaceNodes;
  const ListRebase<SurfaceNode> node(other.surfaceNodes, surfaceNodes);
  for (SurfaceNode& n : surfaceNodes) {
    n.prev = node(n.prev);
    n.next = node(n.next);
  }

  particleCount = other.particleCount;
  constraintCount = other.constraintCount;
  entityCount = other.entityCount;
  contactCount = other.contactCount;
  liquidBoxCount = other.liquidBoxCount;
  nextParticleId = other.nextParticleId;
  nextConstraintId = other.nextConstraintId;
  nextContactId = other.nextContactId;
  nextEntityId = other.nextEntityId;
  nextPortalId = other.nextPortalId;
  clearCount = other.clearCount;
  substeps = other.substeps;
  timestep = other.timestep;
  damping = other.damping;
  maxStep = other.maxStep;
  gravity = other.gravity;
  broadPhaseMargin = other.broadPhaseMargin;
  pairLanes = other.pairLanes;
  random = other.random;
  lineIntersection = other.lineIntersection;
  sounds = other.sounds;
  // The contact index is rebuilt from the copied contacts at its next use; the broad phase's
  // scratch and the relaxation plan are refilled by every physics step.
  for (const int32_t id : contactIndex.denseIdsInUse) contactIndex.newestByDenseId[id] = 0;
  contactIndex.denseIdsInUse.clear();
  contactIndex.newestBySparseId.clear();
  contactIndex.indexed = 0;
  // The batch plans point into this World's own tables and are made again from them.
  frictionPlan.Clear();
  return *this;
}

}  // namespace tandem
