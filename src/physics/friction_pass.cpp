/*
 * Slows sliding at contacts by shifting positions, which changes the speed too, since velocity
 * here is p minus oldp. A pass first files the contacts added since the last one into the batches
 * of world.frictionPlan. It then goes batch by batch: the kernel takes as many lane contacts as
 * fill whole vectors, and ApplyOne takes the leftovers and the contacts kept in plan.single.
 * Per-contact constants are computed once, behind frictionReady, so lanes and single contacts work
 * with the same numbers.
 */
#include "physics/friction_pass.h"

#include <cmath>
#include <cstddef>

#include "physics/entity_collision.h"
#include "physics/integration.h"

namespace tandem {

namespace {

// With equal masses both shares are 1, so the edge shifts by fr and the vertex by 2 fr the other
// way. That is 3 fr of relative motion, so a third of pt is what just stops the sliding.
constexpr double kFrictionLimitDivisor = 3.0;

static_assert(offsetof(Particle, oldp) == offsetof(Particle, p) + 2 * sizeof(double),
              "the previous position follows the position");

// Turns fr against pt on the axis where fr is larger, so that friction opposes the sliding.
Vec2 AgainstSliding(Vec2 fr, Vec2 pt) {
  // Both vectors lie along the same tangent, so one axis tells whether they agree. The larger one
  // is read because the other may be 0: fr (0.2, 0) with pt (0.5, 0) is judged on x and comes back
  // as (-0.2, 0).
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
  // The lighter body gets the larger share: masses 1 for the edge and 3 for the vertex give 1.5
  // and 0.5. A zero sum would divide by zero, so both fall back to 1.
  contact.edgeShare = sum != 0.0 ? F32(2.0 * mV / sum) : 1.0;
  contact.vertexShare = sum != 0.0 ? F32(2.0 * mE / sum) : 1.0;
  contact.frictionReady = true;
}

void ApplyBodyFriction(World& world, Contact& contact) {
  // The slot-order pass places nothing, and contacts in plan.single are placed without constants,
  // so they may still be missing here.
  if (!contact.frictionReady) PrepareBodyFriction(contact);
  Particle& e1 = *contact.edge1;
  Particle& e2 = *contact.edge2;
  Particle& v = *contact.vertex;
  const Vec2 t = Normalize(e2.p - e1.p);
  // The motion of e2 stands for the whole edge; that of e1 does not enter.
  const Vec2 rel = (e2.p - e2.oldp) - (v.p - v.oldp);
  const Vec2 pt = t * F32(Dot(rel, t));
  // The force is spread over the frame's sub-steps: frictions of 0.5 and 0.5 at depth 4 with 8
  // sub-steps give a length of 0.125 each time.
  Vec2 fr = t * contact.vertexFriction * contact.edgeFriction * contact.depth /
            static_cast<double>(world.substeps);
  const bool edgeMoves = contact.edgeMoves;
  const bool vertexMoves = contact.vertexMoves;
  // With one side fixed, the other takes the whole shift, so fr may grow to the full pt before it
  // would reverse the sliding.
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
  // The separation lies along the half-space's normal, so a quarter turn gives the direction of
  // its line.
  const Vec2 t = Normalize({contact.separation.y, -contact.separation.x});
  const Vec2 velocity = v.p - v.oldp;
  const Vec2 pt = t * F32(Dot(velocity, t));
  Vec2 fr = t * static_cast<double>(FrictionOf(v)) / static_cast<double>(world.substeps);
  if (Length(fr) > Length(pt)) fr = pt * -1.0;
  fr = AgainstSliding(fr, pt);
  // fr now points against the sliding, so adding it slows the particle.
  v.p += fr;
}

// The contact's friction one at a time, as the pass in slot order does it.
void ApplyOne(World& world, Contact& contact) {
  if (contact.kind == kHalfSpaceContact) {
    ApplyHalfSpaceFriction(world, contact);
  } else if (contact.edge1 != nullptr && contact.edge2 != nullptr) {
    ApplyBodyFriction(world, contact);
  }
}

// Places the contacts that joined the table since the last pass behind the earlier ones.
void PlaceNewContacts(World& world) {
  FrictionPlan& plan = world.frictionPlan;
  // More placed contacts than the table holds means the table was restarted, and the plan's slots
  // name contacts that are gone.
  if (plan.placed > world.contactCount) plan.Clear();
  if (plan.placed == 0) plan.order.Clear(kMaxParticles + 1);
  for (int32_t k = plan.placed + 1; k <= world.contactCount; ++k) {
    Contact& contact = world.contacts[k];
    // Counted before the checks below, so a contact they skip is not looked at again in later
    // sub-steps.
    plan.placed = k;
    if (contact.vertex == nullptr) continue;
    // Lane contacts may never pass through code that sees the Contact, so the handled mark is set
    // at placement.
    contact.id = 0;
    const bool body = contact.kind != kHalfSpaceContact;
    if (body && (contact.edge1 == nullptr || contact.edge2 == nullptr)) continue;
    int32_t slots[3] = {SlotOf(world, contact.vertex), 0, 0};
    int count = 1;
    if (body) {
      slots[1] = SlotOf(world, contact.edge1);
      slots[2] = SlotOf(world, contact.edge2);
      count = 3;
    }
    const auto batch = static_cast<size_t>(plan.order.Place(slots, count));
    // Both lists grow to cover the batch even if one stays empty there, because ApplyFrictionWith
    // indexes both for every batch.
    if (plan.single.size() <= batch) plan.single.resize(batch + 1);
    if (plan.lanes.size() <= batch) plan.lanes.resize(batch + 1);
    const bool distinct = body && slots[0] != slots[1] && slots[0] != slots[2] &&
                          slots[1] != slots[2];
    if (!distinct) {
      plan.single[batch].push_back(k);
      continue;
    }
    if (!contact.frictionReady) PrepareBodyFriction(contact);
    FrictionLaneBatch& lanes = plan.lanes[batch];
    lanes.slot.push_back(k);
    // Positions go in as addresses because they change between sub-steps; the constants are copied
    // because they hold for the frame.
    lanes.edge1.push_back(&contact.edge1->p.x);
    lanes.edge2.push_back(&contact.edge2->p.x);
    lanes.vertex.push_back(&contact.vertex->p.x);
    lanes.vertexFriction.push_back(contact.vertexFriction);
    lanes.edgeFriction.push_back(contact.edgeFriction);
    lanes.depth.push_back(contact.depth);
    lanes.edgeShare.push_back(contact.edgeShare);
    lanes.vertexShare.push_back(contact.vertexShare);
    lanes.edgeMoves.push_back(contact.edgeMoves ? 1.0 : 0.0);
    lanes.vertexMoves.push_back(contact.vertexMoves ? 1.0 : 0.0);
  }
}

}  // namespace

FrictionKernel FastestFrictionKernel() {
#if defined(TANDEM_AVX_KERNEL)
  if (__builtin_cpu_supports("avx512f")) return FrictionLanesAvx512;
  if (__builtin_cpu_supports("avx")) return FrictionLanesAvx;
#endif
#if defined(__SSE2__)
  return FrictionLanesSse2;
#else
  return nullptr;
#endif
}

void ApplyFrictionInSlotOrder(World& world) {
  for (int k = 1; k <= world.contactCount; ++k) {
    Contact& contact = world.contacts[k];
    if (contact.vertex == nullptr) continue;
    ApplyOne(world, contact);
    contact.id = 0;
  }
}

void ApplyFrictionWith(World& world, FrictionKernel kernel) {
  PlaceNewContacts(world);
  FrictionPlan& plan = world.frictionPlan;
  const int32_t batches = plan.order.Count();
  for (int32_t b = 0; b < batches; ++b) {
    FrictionLaneBatch& lanes = plan.lanes[static_cast<size_t>(b)];
    const int count = static_cast<int>(lanes.slot.size());
    // Stays 0 without a kernel, so the loop below does the whole batch. With 11 contacts and four
    // lanes the kernel does 8, and the loop takes indices 8 to 10.
    int done = 0;
    if (kernel != nullptr && count > 0) {
      const FrictionLanes batch{count,
                                static_cast<double>(world.substeps),
                                lanes.edge1.data(),
                                lanes.edge2.data(),
                                lanes.vertex.data(),
                                lanes.vertexFriction.data(),
                                lanes.edgeFriction.data(),
                                lanes.depth.data(),
                                lanes.edgeShare.data(),
                                lanes.vertexShare.data(),
                                lanes.edgeMoves.data(),
                                lanes.vertexMoves.data()};
      done = kernel(batch);
    }
    for (int k = done; k < count; ++k) {
      ApplyOne(world, world.contacts[lanes.slot[static_cast<size_t>(k)]]);
    }
    // These may run after the lanes whatever their slots, since contacts of one batch share no
    // particle.
    for (const int32_t slot : plan.single[static_cast<size_t>(b)]) {
      ApplyOne(world, world.contacts[slot]);
    }
  }
}

void ApplyFriction(World& world) {
  static const FrictionKernel kernel = FastestFrictionKernel();
  ApplyFrictionWith(world, kernel);
}

}  // namespace tandem
