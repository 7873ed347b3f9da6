#include "physics/pair_plan.h"

#include <algorithm>

#include "physics/step_workers.h"

namespace tandem {

namespace {

// The particles a collision of the pair may read or move: both bodies' particles and the ends of
// their edges. False when one lies beyond the counted particles (the plan then stands aside).
bool NamePairParticles(const World& world, const CollisionPair& pair, std::vector<int32_t>& named) {
  named.clear();
  for (const Entity* body : {pair.a, pair.b}) {
    for (int j = 1; j <= body->particleCount; ++j) named.push_back(SlotOf(world, body->P(j)));
    for (int j = 1; j <= body->constraintCount; ++j) {
      const Constraint* edge = body->C(j);
      if (edge->p1 != nullptr) named.push_back(SlotOf(world, edge->p1));
      if (edge->p2 != nullptr) named.push_back(SlotOf(world, edge->p2));
    }
  }
  for (const int32_t slot : named) {
    if (slot < 1 || slot > world.particleCount) return false;
  }
  return true;
}

// True when no two counted particles share an id and every id indexes the dense id range.
bool IdsAreUnique(const World& world, PairPlan& plan) {
  plan.idSeen.resize(kDenseVertexIds, 0);
  plan.plans += 1;
  if (plan.plans == 0) {
    std::fill(plan.idSeen.begin(), plan.idSeen.end(), 0u);
    plan.plans = 1;
  }
  for (int k = 1; k <= world.particleCount; ++k) {
    const int32_t id = world.particles[k].id;
    if (id < 0 || id >= kDenseVertexIds) return false;
    uint32_t& seen = plan.idSeen[static_cast<size_t>(id)];
    if (seen == plan.plans) return false;
    seen = plan.plans;
  }
  return true;
}

struct PartContext {
  World* world;
  PairPlan* plan;
};

// The contact test of a collision on a thread: the table as it was before this sub-step's pairs,
// then the drafts of earlier pairs on the same vertex (ids are unique, so the same particle).
bool KnownOrDrafted(void* context, const Particle* edge1, const Particle* edge2,
                    const Particle* vertex) {
  const auto& c = *static_cast<const PartContext*>(context);
  if (ContactIndexed(*c.world, edge1, edge2, vertex, kBodyContact)) return true;
  const PairPlan& plan = *c.plan;
  for (int32_t k = plan.newestDraft[static_cast<size_t>(SlotOf(*c.world, vertex))]; k >= 0;
       k = plan.olderDraft[static_cast<size_t>(k)]) {
    const ContactDraft& draft = plan.drafts[static_cast<size_t>(k)];
    if (draft.edge1->id == edge1->id || draft.edge1->id == edge2->id) return true;
  }
  return false;
}

void RunPart(void* context, int part) {
  auto& c = *static_cast<PartContext*>(context);
  PairPlan& plan = *c.plan;
  const uint32_t round = plan.round;
  for (const int32_t k : plan.part[part]) {
    const auto at = static_cast<size_t>(k);
    for (int32_t w = plan.waitStart[at]; w < plan.waitStart[at + 1]; ++w) {
      const std::atomic<uint32_t>& mark = plan.done[static_cast<size_t>(plan.waitFor[static_cast<size_t>(w)])];
      uint32_t spins = 0;
      while (mark.load(std::memory_order_acquire) != round) SpinPause(spins);
    }
    if (plan.alive[at] != 0) {
      ContactDraft& draft = plan.drafts[at];
      draft.made = false;
      CollisionPair& pair = plan.pairs[at];
      CollideDrafting(*pair.a, *pair.b, KnownOrDrafted, &c, draft, &pair.memory);
      if (draft.made) {
        int32_t& newest = plan.newestDraft[static_cast<size_t>(SlotOf(*c.world, draft.vertex))];
        plan.olderDraft[at] = newest;
        newest = k;
      }
    }
    plan.done[at].store(round, std::memory_order_release);
  }
}

}  // namespace

void PlanPairs(World& world) {
  if (world.workers == nullptr || world.workers->Threads() < 2) return;
  if (!world.pairPlan) world.pairPlan = std::make_unique<PairPlan>();
  PairPlan& plan = *world.pairPlan;
  plan.ready = true;
  plan.pairs = world.collisionPairs;
  const size_t n = plan.pairs.size();
  plan.usable = IdsAreUnique(world, plan);
  if (!plan.usable) return;
  plan.alive.assign(n, 1);
  plan.drafts.resize(n);
  plan.olderDraft.assign(n, -1);
  plan.newestDraft.assign(static_cast<size_t>(kMaxParticles) + 1, -1);
  if (plan.doneSize < n) {
    plan.doneSize = n;
    plan.done = std::make_unique<std::atomic<uint32_t>[]>(n);
    plan.round = 0;
  }
  for (size_t k = 0; k < n; ++k) plan.done[k].store(plan.round, std::memory_order_relaxed);
  plan.lastPair.assign(static_cast<size_t>(kMaxParticles) + 1, -1);
  plan.waitStart.assign(n + 1, 0);
  plan.waitFor.clear();
  plan.namedStart.assign(n + 1, 0);
  plan.namedAll.clear();
  plan.mark.assign(n, 0);
  // The first half of the list goes to the calling thread, the second to the worker: the pairs
  // come in slot order, so the halves share particles only where they meet.
  const size_t half = n / 2;
  for (size_t k = 0; k < n; ++k) {
    if (!NamePairParticles(world, plan.pairs[k], plan.named)) {
      plan.usable = false;
      return;
    }
    plan.namedAll.insert(plan.namedAll.end(), plan.named.begin(), plan.named.end());
    plan.namedStart[k + 1] = static_cast<int32_t>(plan.namedAll.size());
    const bool second = k >= half;
    for (const int32_t slot : plan.named) {
      int32_t& last = plan.lastPair[static_cast<size_t>(slot)];
      // Waiting for the last pair of the first half that names the particle is enough: the
      // calling thread has done every earlier one by then.
      if (last >= 0 && (static_cast<size_t>(last) >= half) != second &&
          (plan.waitFor.size() == static_cast<size_t>(plan.waitStart[k]) ||
           plan.waitFor.back() != last)) {
        plan.waitFor.push_back(last);
        plan.mark[static_cast<size_t>(last)] = 1;  // waited for
      }
      // A pair of the second half that shares a particle with an earlier pair of that half
      // which waits, waits as well (for it).
      if (second && last >= 0 && static_cast<size_t>(last) >= half &&
          plan.mark[static_cast<size_t>(last)] != 0) {
        plan.mark[k] = 1;
      }
      last = static_cast<int32_t>(k);
    }
    if (second && plan.waitStart[k] != static_cast<int32_t>(plan.waitFor.size())) plan.mark[k] = 1;
    plan.waitStart[k + 1] = static_cast<int32_t>(plan.waitFor.size());
  }
  // A first-half pair that a waited-for pair depends on (an earlier one sharing a particle) is
  // needed early too: walk back, passing the mark to the previous pair naming each particle.
  plan.lastPair.assign(static_cast<size_t>(kMaxParticles) + 1, -1);
  for (size_t k = half; k-- > 0;) {
    for (int32_t at = plan.namedStart[k]; at < plan.namedStart[k + 1]; ++at) {
      int32_t& next = plan.lastPair[static_cast<size_t>(plan.namedAll[static_cast<size_t>(at)])];
      if (next >= 0 && plan.mark[static_cast<size_t>(next)] != 0) plan.mark[k] = 1;
      next = static_cast<int32_t>(k);
    }
  }
  // Any order that keeps every two pairs sharing a particle in list order gives the same bits.
  // The calling thread first does what the worker will wait for, then the rest; the worker first
  // does the pairs that wait for nothing, then those that wait. Each part keeps list order
  // within its two groups, and no pair depends on one in a later group of its own part.
  for (int p = 0; p < 2; ++p) {
    const size_t first = p == 0 ? 0 : half;
    const size_t end = p == 0 ? half : n;
    const uint8_t early = p == 0 ? 1 : 0;
    std::vector<int32_t>& list = plan.part[p];
    list.clear();
    for (size_t k = first; k < end; ++k) {
      if (plan.mark[k] == early) list.push_back(static_cast<int32_t>(k));
    }
    for (size_t k = first; k < end; ++k) {
      if (plan.mark[k] != early) list.push_back(static_cast<int32_t>(k));
    }
  }
}

bool CollidePlannedPairs(World& world) {
  if (!world.pairPlan || !world.pairPlan->ready || !world.pairPlan->usable ||
      world.workers == nullptr) {
    return false;
  }
  PairPlan& plan = *world.pairPlan;
  const double margin = world.broadPhaseMargin;
  const size_t n = plan.pairs.size();
  size_t alive = 0;
  for (size_t k = 0; k < n; ++k) {
    if (plan.alive[k] == 0) continue;
    if (!EnlargedBoxesOverlap(*plan.pairs[k].a, *plan.pairs[k].b, margin)) {
      plan.alive[k] = 0;
    } else {
      alive += 1;
    }
  }
  // Every drafted contact must find room, as it would one at a time; near a full table the
  // pairs go one at a time.
  if (static_cast<size_t>(world.contactCount) + alive > static_cast<size_t>(kMaxContacts)) {
    for (size_t k = 0; k < n; ++k) {
      if (plan.alive[k] != 0) Collide(world, *plan.pairs[k].a, *plan.pairs[k].b);
    }
  } else {
    SyncContactIndex(world);
    plan.round += 1;
    PartContext context{&world, &plan};
    world.workers->Run(RunPart, &context);
    for (size_t k = 0; k < n; ++k) {
      if (plan.alive[k] == 0 || !plan.drafts[k].made) continue;
      AppendContact(world, plan.drafts[k]);
      plan.newestDraft[static_cast<size_t>(SlotOf(world, plan.drafts[k].vertex))] = -1;
    }
  }
  world.collisionPairs.clear();
  for (size_t k = 0; k < n; ++k) {
    if (plan.alive[k] != 0) world.collisionPairs.push_back(plan.pairs[k]);
  }
  return true;
}

void EndPairPlan(World& world) {
  if (world.pairPlan) world.pairPlan->ready = false;
}

}  // namespace tandem
