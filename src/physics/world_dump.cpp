/*
 * Writes the state of a World out as one JSON object and changes nothing in it. WorldDump walks
 * the tables by slot and the lists in order, and a small helper turns each larger record into an
 * object of named fields. Pointers differ from run to run, so the table helpers get a WorldSlots
 * that turns them into slot numbers, while references into lists become ids or list positions. The
 * frame's sounds are not part of that object; SoundEventsDump writes them separately.
 */
#include "physics/world_dump.h"

#include <utility>

namespace tandem {

DumpJson DumpVec(Vec2 v) { return DumpJson::array({DumpNumber(v.x), DumpNumber(v.y)}); }

namespace {

// The slot is written besides the id because references elsewhere in the dump name slots. The
// particle in particles[7] has slot 7 and shows up as 7 in a constraint's p1 or p2; a parent in
// entities[3] is written as 3, no parent as -1.
DumpJson ParticleDump(const Particle& p, int slot, const WorldSlots& slots) {
  return DumpFields()("slot", slot)("id", p.id)("p", DumpVec(p.p))("oldp", DumpVec(p.oldp))(
      "a", DumpVec(p.a))("touching", p.touching)("parent", slots.Of(p.parent))("type", p.type);
}

DumpJson ConstraintDump(const Constraint& c, int slot, const WorldSlots& slots) {
  return DumpFields()("slot", slot)("id", c.id)("p1", slots.Of(c.p1))("p2", slots.Of(c.p2))(
      "e", c.e)("length", c.length)("parent", slots.Of(c.parent));
}

// Both reference lists are written at their full length, whatever particleCount and
// constraintCount say. Index k-1 holds reference k, and an empty reference is kept as 0, so the
// ones after it stay at their index.
DumpJson EntityDump(const Entity& e, int slot, const WorldSlots& slots) {
  DumpJson particles = DumpJson::array();
  for (const Particle* p : e.particles) particles.push_back(DumpValue(slots.Of(p)));
  DumpJson constraints = DumpJson::array();
  for (const Constraint* c : e.constraints) constraints.push_back(DumpValue(slots.Of(c)));
  return DumpFields()("slot", slot)("id", e.id)("type", e.type)("m", e.m)("f", e.f)(
      "particleCount", e.particleCount)("constraintCount", e.constraintCount)(
      "particles", particles)("constraints", constraints)("center", DumpVec(e.center))(
      "min", DumpVec(e.min))("max", DumpVec(e.max));
}

// The friction fields, from frictionReady to vertexShare, are left out: the friction pass works
// them out again on its first visit of the contact.
DumpJson ContactDump(const Contact& c, int slot, const WorldSlots& slots) {
  return DumpFields()("slot", slot)("id", c.id)("kind", c.kind)("edge1", slots.Of(c.edge1))(
      "edge2", slots.Of(c.edge2))("vertex", slots.Of(c.vertex))(
      "separation", DumpVec(c.separation))("speed", c.speed)("impact", c.impact);
}

// Half-spaces live in a list and have no slot or id; their place in the array is what identifies
// them.
DumpJson HalfSpaceDump(const HalfSpace& h) {
  return DumpFields()("p", DumpVec(h.p))("v", DumpVec(h.v))("n", DumpVec(h.n))("type", h.type);
}

DumpJson WaterSpaceDump(const WaterSpace& w) {
  return DumpFields()("p", DumpVec(w.p))("v", DumpVec(w.v))("n", DumpVec(w.n))("a", DumpVec(w.a))(
      "xf", w.xf)("type", w.type);
}

DumpJson LiquidBoxDump(const LiquidBox& box, int slot, const WorldSlots& slots) {
  DumpJson particles = DumpJson::array();
  // Element 0 is unused, and the second bound keeps the index inside the array. A count of 600
  // would write 500 particles, while the count field would still say 600.
  for (int i = 1; i <= box.count && i <= kMaxLiquidParticles; ++i) {
    const LiquidParticle& lp = box.particles[i];
    particles.push_back(DumpFields()("p", DumpVec(lp.p))("oldp", DumpVec(lp.oldp))(
                            "a", DumpVec(lp.a))("type", lp.type)
                            .Take());
  }
  return DumpFields()("slot", slot)("count", box.count)("radius", box.radius)(
      "container", slots.Of(box.container))("particles", particles);
}

// The partner is named by its id, since portals sit in a list and have no slot. 0 can stand for no
// partner because nextPortalId starts at 1.
DumpJson PortalDump(const Portal& portal) {
  return DumpFields()("id", portal.id)("x1", portal.x1)("y1", portal.y1)("x2", portal.x2)(
      "y2", portal.y2)("connected", portal.connected ? portal.connected->id : 0);
}

// The neighbours are nodes of the same list, so the list is passed along to write prev and next as
// positions in it.
DumpJson SurfaceNodeDump(const SurfaceNode& node, const std::list<SurfaceNode>& nodes) {
  return DumpFields()("pos", DumpVec(node.pos))("old", DumpVec(node.old))("dir", DumpVec(node.dir))(
      "prev", IndexIn(nodes, node.prev))("next", IndexIn(nodes, node.next))(
      "rest", DumpVec(node.rest))("accel", DumpVec(node.accel))("fixed", node.fixed)(
      "name", node.name)("active", node.active);
}

}  // namespace

// Tables are written only up to their counts, so a record left in a higher slot does not appear.
// The random state, clearCount and the high marks are not written either: two Worlds with equal
// dumps can still go on differently.
DumpJson WorldDump(const World& world) {
  const WorldSlots slots{world};
  DumpJson particles = DumpJson::array();
  for (int k = 1; k <= world.particleCount; ++k) {
    particles.push_back(ParticleDump(world.particles[k], k, slots));
  }
  DumpJson constraints = DumpJson::array();
  for (int k = 1; k <= world.constraintCount; ++k) {
    constraints.push_back(ConstraintDump(world.constraints[k], k, slots));
  }
  DumpJson entities = DumpJson::array();
  // Starts at 0 to take in the world entity, which entityCount leaves out: a count of 2 writes
  // three entities, slots 0, 1 and 2.
  for (int k = 0; k <= world.entityCount; ++k) {
    entities.push_back(EntityDump(world.entities[k], k, slots));
  }
  DumpJson contacts = DumpJson::array();
  for (int k = 1; k <= world.contactCount; ++k) {
    contacts.push_back(ContactDump(world.contacts[k], k, slots));
  }
  DumpJson halfSpaces = DumpJson::array();
  for (const HalfSpace& h : world.halfSpaces) halfSpaces.push_back(HalfSpaceDump(h));
  DumpJson waterSpaces = DumpJson::array();
  for (const WaterSpace& w : world.waterSpaces) waterSpaces.push_back(WaterSpaceDump(w));
  DumpJson liquidBoxes = DumpJson::array();
  for (int k = 1; k <= world.liquidBoxCount; ++k) {
    liquidBoxes.push_back(LiquidBoxDump(world.liquidBoxes[k], k, slots));
  }
  DumpJson portals = DumpJson::array();
  for (const Portal& portal : world.portals) portals.push_back(PortalDump(portal));
  DumpJson spins = DumpJson::array();
  for (const Spin& spin : world.spins) {
    spins.push_back(DumpFields()("entity", slots.Of(spin.entity))("speed", spin.speed).Take());
  }
  DumpJson pairs = DumpJson::array();
  // The pair's memory is left out, since it only speeds the separating-axis search and has no
  // effect on the result.
  for (const CollisionPair& pair : world.collisionPairs) {
    pairs.push_back(DumpFields()("a", slots.Of(pair.a))("b", slots.Of(pair.b)).Take());
  }
  DumpJson wet = DumpJson::array();
  for (const WetParticle& w : world.wetParticles) {
    // The particle is in a table and gets its slot; the water space is in a list and gets its
    // position there.
    wet.push_back(
        DumpFields()("particle", slots.Of(w.particle))("water", IndexIn(world.waterSpaces, w.water))
            .Take());
  }
  DumpJson nodes = DumpJson::array();
  for (const SurfaceNode& node : world.surfaceNodes) {
    nodes.push_back(SurfaceNodeDump(node, world.surfaceNodes));
  }
  // The arrays are finished and not used again here, so they are moved in.
  return DumpFields()("particleCount", world.particleCount)(
      "constraintCount", world.constraintCount)("entityCount", world.entityCount)(
      "contactCount", world.contactCount)("liquidBoxCount", world.liquidBoxCount)(
      "nextParticleId", world.nextParticleId)("nextConstraintId", world.nextConstraintId)(
      "nextContactId", world.nextContactId)("nextEntityId", world.nextEntityId)(
      "nextPortalId", world.nextPortalId)("substeps", world.substeps)("timestep", world.timestep)(
      "damping", world.damping)("maxStep", world.maxStep)("gravity", DumpVec(world.gravity))(
      "broadPhaseMargin", world.broadPhaseMargin)("particles", std::move(particles))(
      "constraints", std::move(constraints))("entities", std::move(entities))(
      "contacts", std::move(contacts))("halfSpaces", std::move(halfSpaces))(
      "waterSpaces", std::move(waterSpaces))("liquidBoxes", std::move(liquidBoxes))(
      "portals", std::move(portals))("spins", std::move(spins))("collisionPairs", std::move(pairs))(
      "wetParticles", std::move(wet))("surfaceNodes", std::move(nodes));
}

// Kinds are written by name, which keeps the dump readable and independent of the enum's
// numbering. A frame without sounds gives an empty array.
DumpJson SoundEventsDump(const SoundEvents& sounds) {
  DumpJson events = DumpJson::array();
  for (const SoundEvent& event : sounds) {
    events.push_back(
        DumpFields()("kind", SoundKindName(event.kind))("screen", event.screen)(
            "source", event.source)("x", event.pos.x)("y", event.pos.y)("strength", event.strength)
            .Take());
  }
  return events;
}

}  // namespace tandem
