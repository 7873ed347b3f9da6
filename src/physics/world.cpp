/*
 * Allocates the World's fixed tables, finds records by id, counts and clears them, and draws the
 * seeded random numbers. An id of 0 marks a free slot, and a table's count is the unbroken run of
 * used slots from slot 1. Clearing therefore zeroes ids first and recounts afterwards. Slot 0 of
 * the entities stands outside that run and keeps the world entity.
 */
#include "physics/world.h"

#include "physics/pair_plan.h"

namespace tandem {

void Random::Seed(uint64_t seed) { state_ = seed ^ 0x9E3779B97F4A7C15ull; }

int32_t Random::operator()(int32_t n) {
  // splitmix64: small, fast and the same on every platform.
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The state has already advanced here, so a draw with n of 0 or less still uses up one step of
  // the sequence.
  if (n <= 0) return 0;
  // Widening n before adding 1 keeps the largest int32_t from overflowing; n = 3 takes the
  // remainder by 4 and gives 0..3.
  return static_cast<int32_t>(z % (static_cast<uint64_t>(n) + 1));
}

World::World()
    : particles(new Particle[kMaxParticles + 1]),
      constraints(new Constraint[kMaxConstraints + 1]),
      entities(new Entity[kMaxEntities + 1]),
      contacts(new Contact[kMaxContacts + 1]),
      liquidBoxes(new LiquidBox[kMaxLiquidBoxes + 1]) {
  contactIndex.newestByDenseId.resize(kDenseVertexIds);
  contactIndex.denseIdsInUse.reserve(kMaxContacts);
  contactIndex.older.resize(kMaxContacts + 1);
  contactIndex.keys.resize(kMaxContacts + 1);
  broadPhase.lo.resize(kMaxEntities + 1);
  broadPhase.hi.resize(kMaxEntities + 1);
  broadPhase.loY.resize(kMaxEntities + 1);
  broadPhase.hiY.resize(kMaxEntities + 1);
  broadPhase.isWild.resize(kMaxEntities + 1);
  broadPhase.wild.reserve(kMaxEntities);
  broadPhase.order.reserve(kMaxEntities);
  broadPhase.met.reserve(kMaxEntities);
  broadPhase.sortedSlot.reserve(kMaxEntities);
  for (auto* sorted :
       {&broadPhase.sortedLo, &broadPhase.sortedHi, &broadPhase.sortedLoY, &broadPhase.sortedHiY}) {
    sorted->reserve(kMaxEntities);
  }
  broadPhase.firstCount.resize(kMaxEntities + 2);
}

// Defined here because the header only declares PairPlan, and destroying the unique_ptr to it
// needs the full type.
World::~World() = default;

void InitWorldEntity(World& world) {
  Entity& w = world.WorldEntity();
  w.id = kWorldEntityId;
  w.m = 1.0f;
  // On a new World this moves the next id from 1 to 2, so no later body shares the world entity's
  // id.
  world.nextEntityId += 1;
}

Entity* FindEntityById(World& world, int32_t id) {
  // Starts at slot 0 so that the world entity can be found too; if ids repeat, the lowest slot
  // wins.
  for (int k = 0; k <= world.entityCount; ++k) {
    if (world.entities[k].id == id) return &world.entities[k];
  }
  return nullptr;
}

Particle* FindParticleById(World& world, int32_t id, const MessageBoxReport& report) {
  for (int k = 1; k <= world.particleCount; ++k) {
    if (world.particles[k].id == id) return &world.particles[k];
  }
  if (report) report("Error", "particleid " + std::to_string(id) + " not found.");
  return nullptr;
}

Portal* FindPortalById(World& world, int32_t id) {
  for (Portal& portal : world.portals) {
    if (portal.id == id) return &portal;
  }
  return nullptr;
}

namespace {

// Stops at the first free slot: ids 5, 7, 0, 9 count as 2, and the record behind the gap is left
// out. The capacity is tested first so that the read never passes the last slot.
template <typename Record>
int32_t CountUsed(const Record* table, int capacity) {
  int32_t count = 0;
  while (count < capacity && table[count + 1].id != 0) ++count;
  return count;
}

}  // namespace

void RecountTables(World& world) {
  world.particleCount = CountUsed(world.particles.get(), kMaxParticles);
  world.constraintCount = CountUsed(world.constraints.get(), kMaxConstraints);
  world.entityCount = CountUsed(world.entities.get(), kMaxEntities);
  world.contactCount = CountUsed(world.contacts.get(), kMaxContacts);
}

void ClearWorldTables(World& world) {
  world.clearCount += 1;
  world.spins.clear();
  world.halfSpaces.clear();
  world.waterSpaces.clear();
  world.surfaceNodes.clear();
  world.portals.clear();
  for (int k = 1; k <= world.particleCount; ++k) world.particles[k].id = 0;
  for (int k = 1; k <= world.constraintCount; ++k) world.constraints[k].id = 0;
  for (int k = 1; k <= world.entityCount; ++k) {
    Entity& e = world.entities[k];
    e.id = 0;
    e.particleCount = 0;
    e.constraintCount = 0;
    // The reference lists must empty together with their counts, since P(k) and C(k) index them
    // directly.
    e.particles.clear();
    e.constraints.clear();
  }
  RecountTables(world);
  world.nextParticleId = 1;
  world.nextConstraintId = 1;
  // Id 1 stays reserved for the world entity, which the loop above skips by starting at slot 1.
  world.nextEntityId = 2;
  world.nextContactId = 1;
  world.WorldEntity().m = 1.0f;
  world.WorldEntity().id = kWorldEntityId;
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    world.liquidBoxes[k].count = 0;
    world.liquidBoxes[k].container = nullptr;
  }
  world.liquidBoxCount = 0;
  // Pairs refer to entities and wet entries to water spaces destroyed above, so neither list may
  // outlive the clear.
  world.collisionPairs.clear();
  world.wetParticles.clear();
}

}  // namespace tandem
