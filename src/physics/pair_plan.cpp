#include "physics/pair_plan.h"

#include <algorithm>
#include <cstddef>

#include "physics/pair_kernels.h"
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

// Files a pair's new contact under its vertex, for the contact tests of later pairs.
void NoteDraft(const World& world, PairPlan& plan, int32_t k) {
  const ContactDraft& draft = plan.drafts[static_cast<size_t>(k)];
  if (!draft.made) return;
  int32_t& newest = plan.newestDraft[static_cast<size_t>(SlotOf(world, draft.vertex))];
  plan.olderDraft[static_cast<size_t>(k)] = newest;
  newest = k;
}

void RunPart(void* context, int part) {
  auto& c = *static_cast<PartContext*>(context);
  PairPlan& plan = *c.plan;
  const uint32_t round = plan.round;
  for (const int32_t k : plan.part[part]) {
    const auto at = static_cast<size_t>(k);
    for (int32_t w = plan.waitStart[at]; w < plan.waitStart[at + 1]; ++w) {
      const std::atomic<uint32_t>& mark =
          plan.done[static_cast<size_t>(plan.waitFor[static_cast<size_t>(w)])];
      uint32_t spins = 0;
      while (mark.load(std::memory_order_acquire) != round) SpinPause(spins);
    }
    if (plan.alive[at] != 0) {
      ContactDraft& draft = plan.drafts[at];
      draft.made = false;
      CollisionPair& pair = plan.pairs[at];
      CollideDrafting(*pair.a, *pair.b, KnownOrDrafted, &c, draft, &pair.memory);
      NoteDraft(*c.world, plan, k);
    }
    plan.done[at].store(round, std::memory_order_release);
  }
}

// The box-pair lanes this processor has: the collisions and the drafts of new contacts, or none.
struct BoxPairKernel {
  void (*collide)(const BoxPairGroup&, uint32_t, BoxPairContacts&) = nullptr;
  void (*draft)(const BoxPairGroup&, const BoxPairContacts&, int, float*, float*) = nullptr;
};

BoxPairKernel FastestBoxPairKernel() {
#if defined(TANDEM_AVX_KERNEL)
  if (__builtin_cpu_supports("avx512f")) {
    return {CollideBoxPairsAvx512, DraftBoxPairContactsAvx512};
  }
#endif
  return {};
}

// True when the body is four points of its own joined in a ring by its four edges, in the order
// in which boxes are built.
bool IsBoxRing(const Entity& body) {
  if (body.particleCount != 4 || body.constraintCount != 4) return false;
  for (int k = 0; k < 4; ++k) {
    const Constraint& edge = *body.C(k + 1);
    if (edge.p1 != body.P(kBoxRingFrom[k] + 1) || edge.p2 != body.P(kBoxRingTo[k] + 1)) {
      return false;
    }
    if (body.P(k + 1)->parent != &body) return false;
    for (int j = 1; j <= k; ++j) {
      if (body.P(j) == body.P(k + 1)) return false;
    }
  }
  return true;
}

// What the plan knows of a body this frame.
constexpr uint8_t kNoRing = 0;
constexpr uint8_t kRing = 1;
constexpr uint8_t kRingOfItsOwn = 2;  // a box ring whose edges all have it as their parent
constexpr uint8_t kUnasked = 3;

bool OwnsItsEdges(const Entity& body) {
  for (int k = 1; k <= body.constraintCount; ++k) {
    if (body.C(k)->parent != &body) return false;
  }
  return true;
}

// Whether every pair that the pair waits for (an earlier one naming one of its particles) ran
// in a batch before `batch`.
bool WaitsForNone(const PairPlan& plan, size_t pair, int32_t batch) {
  for (int32_t at = plan.waitStart[pair]; at < plan.waitStart[pair + 1]; ++at) {
    if (plan.batchOf[static_cast<size_t>(plan.waitFor[static_cast<size_t>(at)])] >= batch) {
      return false;
    }
  }
  return true;
}

// The lanes of each batch's box pairs: where the kernel reads their points and centres.
void PlanBoxGroups(PairPlan& plan) {
  const size_t batches = plan.batchStart.size() - 1;
  plan.batchGroup.assign(batches, -1);
  plan.boxGroups.clear();
  plan.otherStart.assign(1, 0);
  plan.otherPairs.clear();
  for (size_t b = 0; b < batches; ++b) {
    for (int32_t at = plan.batchStart[b]; at < plan.batchStart[b + 1]; ++at) {
      const int32_t k = plan.batchPairs[static_cast<size_t>(at)];
      if (plan.boxPair[static_cast<size_t>(k)] == 0) {
        plan.otherPairs.push_back(k);
        continue;
      }
      if (plan.batchGroup[b] < 0) {
        plan.batchGroup[b] = static_cast<int32_t>(plan.boxGroups.size());
        plan.boxGroups.emplace_back();
      }
      PairPlan::BoxLanes& group = plan.boxGroups.back();
      const int lane = group.count++;
      group.pair[lane] = k;
      group.ref[lane] = at;
      const PairPlan::BoxRefs& refs = plan.boxRefs[static_cast<size_t>(at)];
      for (int j = 0; j < 8; ++j) {
        group.lanes.point[j][lane] = &refs.points[j]->p.x;
      }
      group.lanes.centerA[lane] = &refs.a->center.x;
      group.lanes.centerB[lane] = &refs.b->center.x;
      group.lanes.swapEdges[lane] = refs.swapEdges;
      group.lanes.massA[lane] = refs.a->m;
      group.lanes.massB[lane] = refs.b->m;
    }
    plan.otherStart.push_back(static_cast<int32_t>(plan.otherPairs.size()));
  }
  // Lanes past a group's last pair repeat its first; they are masked off.
  for (PairPlan::BoxLanes& group : plan.boxGroups) {
    BoxPairGroup& lanes = group.lanes;
    for (int lane = group.count; lane < 8; ++lane) {
      for (int j = 0; j < 8; ++j) lanes.point[j][lane] = lanes.point[j][0];
      lanes.centerA[lane] = lanes.centerA[0];
      lanes.centerB[lane] = lanes.centerB[0];
      lanes.swapEdges[lane] = lanes.swapEdges[0];
      lanes.massA[lane] = lanes.massA[0];
      lanes.massB[lane] = lanes.massB[0];
    }
  }
}

// Puts the pairs into batches that run in turn, each of pairs that name no particle twice and
// at most eight box pairs, with every pair after all earlier pairs that name one of its
// particles. The pairs are first leveled: each into the first level after every such earlier
// pair. The batches then take the levels in turn, eight box pairs at a time, and a batch that
// a level leaves short takes box pairs of the next levels whose earlier pairs have all run.
void PlanBatches(const World& world, PairPlan& plan) {
  const size_t n = plan.pairs.size();
  int32_t levels = 0;
  plan.levelOf.resize(n);
  plan.boxPair.resize(n);
  plan.lastPair.assign(static_cast<size_t>(kMaxParticles) + 1, -1);
  plan.waitStart.assign(n + 1, 0);
  plan.waitFor.clear();
  // Whether each body is a box ring, asked once a frame (a body is in about six pairs).
  plan.boxRing.assign(static_cast<size_t>(world.entityCount) + 1, kUnasked);
  const auto ring = [&world, &plan](const Entity& body) {
    uint8_t& known = plan.boxRing[static_cast<size_t>(&body - world.entities.get())];
    if (known == kUnasked) {
      known = !IsBoxRing(body) ? kNoRing : OwnsItsEdges(body) ? kRingOfItsOwn : kRing;
    }
    return known != kNoRing;
  };
  for (size_t k = 0; k < n; ++k) {
    const CollisionPair& pair = plan.pairs[k];
    plan.boxPair[k] = ring(*pair.a) && ring(*pair.b) ? 1 : 0;
    if (plan.boxPair[k] != 0) {
      // A box's edges join its own points, so its points are all a pair of boxes names.
      plan.named.resize(8);
      for (int j = 0; j < 4; ++j) {
        plan.named[static_cast<size_t>(j)] = SlotOf(world, pair.a->P(j + 1));
        plan.named[static_cast<size_t>(4 + j)] = SlotOf(world, pair.b->P(j + 1));
      }
      for (const int32_t slot : plan.named) {
        if (slot < 1 || slot > world.particleCount) {
          plan.usable = false;
          return;
        }
      }
    } else if (!NamePairParticles(world, pair, plan.named)) {
      plan.usable = false;
      return;
    }
    int32_t level = 0;
    for (const int32_t slot : plan.named) {
      int32_t& last = plan.lastPair[static_cast<size_t>(slot)];
      if (last >= 0 && std::find(plan.waitFor.begin() + plan.waitStart[k], plan.waitFor.end(),
                                 last) == plan.waitFor.end()) {
        plan.waitFor.push_back(last);
        level = std::max(level, plan.levelOf[static_cast<size_t>(last)] + 1);
      }
      last = static_cast<int32_t>(k);
    }
    plan.levelOf[k] = level;
    levels = std::max(levels, level + 1);
    plan.waitStart[k + 1] = static_cast<int32_t>(plan.waitFor.size());
  }
  // The levels, each in list order.
  plan.levelStart.assign(static_cast<size_t>(levels) + 1, 0);
  for (size_t k = 0; k < n; ++k) plan.levelStart[static_cast<size_t>(plan.levelOf[k]) + 1] += 1;
  for (int32_t l = 0; l < levels; ++l) plan.levelStart[l + 1] += plan.levelStart[l];
  plan.fill.assign(plan.levelStart.begin(), plan.levelStart.end() - 1);
  plan.levelPairs.resize(n);
  for (size_t k = 0; k < n; ++k) {
    plan.levelPairs[static_cast<size_t>(plan.fill[static_cast<size_t>(plan.levelOf[k])]++)] =
        static_cast<int32_t>(k);
  }
  // The batches. batchOf is a pair's batch once it has one, and n (later than any) until then.
  constexpr int kLookAhead = 2;
  plan.batchOf.assign(n, static_cast<int32_t>(n));
  plan.batchStart.clear();
  plan.batchPairs.clear();
  plan.batchStart.push_back(0);
  const auto take = [&plan](int32_t k, int32_t batch) {
    plan.batchOf[static_cast<size_t>(k)] = batch;
    plan.batchPairs.push_back(k);
  };
  for (int32_t level = 0; level < levels; ++level) {
    int32_t at = plan.levelStart[static_cast<size_t>(level)];
    const int32_t end = plan.levelStart[static_cast<size_t>(level) + 1];
    while (true) {
      while (at < end &&
             plan.batchOf[static_cast<size_t>(plan.levelPairs[static_cast<size_t>(at)])] !=
                 static_cast<int32_t>(n)) {
        ++at;
      }
      if (at == end) break;
      // The level's pairs have waited for earlier levels only, all of them in earlier batches.
      const auto batch = static_cast<int32_t>(plan.batchStart.size()) - 1;
      int boxes = 0;
      for (; at < end && boxes < 8; ++at) {
        const int32_t k = plan.levelPairs[static_cast<size_t>(at)];
        if (plan.batchOf[static_cast<size_t>(k)] != static_cast<int32_t>(n)) continue;
        boxes += plan.boxPair[static_cast<size_t>(k)];
        take(k, batch);
      }
      for (int32_t later = level + 1;
           later <= level + kLookAhead && later < levels && boxes < 8 && at == end; ++later) {
        for (int32_t next = plan.levelStart[static_cast<size_t>(later)];
             next < plan.levelStart[static_cast<size_t>(later) + 1] && boxes < 8; ++next) {
          const int32_t k = plan.levelPairs[static_cast<size_t>(next)];
          const auto pair = static_cast<size_t>(k);
          if (plan.boxPair[pair] == 0 || plan.batchOf[pair] != static_cast<int32_t>(n) ||
              !WaitsForNone(plan, pair, batch)) {
            continue;
          }
          boxes += 1;
          take(k, batch);
        }
      }
      plan.batchStart.push_back(static_cast<int32_t>(plan.batchPairs.size()));
    }
  }
  plan.boxRefs.resize(n);
  for (size_t at = 0; at < n; ++at) {
    const auto k = static_cast<size_t>(plan.batchPairs[at]);
    if (plan.boxPair[k] == 0) continue;
    PairPlan::BoxRefs& refs = plan.boxRefs[at];
    refs.a = plan.pairs[k].a;
    refs.b = plan.pairs[k].b;
    refs.swapEdges = 0;
    for (int j = 0; j < 4; ++j) {
      refs.points[j] = refs.a->P(j + 1);
      refs.points[4 + j] = refs.b->P(j + 1);
    }
    const auto own = [&world, &plan](const Entity* body) {
      return plan.boxRing[static_cast<size_t>(body - world.entities.get())] == kRingOfItsOwn;
    };
    if (own(refs.a) && own(refs.b)) {
      // A's edges are A's, B's are B's: only A's can trade roles, when the ids differ.
      if (refs.a->id != refs.b->id) refs.swapEdges = 0x0f;
      continue;
    }
    for (int j = 0; j < 4; ++j) {
      for (const int edge : {j, 4 + j}) {
        const Entity* parent = (edge < 4 ? refs.a : refs.b)->C(j + 1)->parent;
        if (parent == nullptr || parent->id != refs.b->id) {
          refs.swapEdges |= int64_t{1} << edge;
        }
      }
    }
  }
  PlanBoxGroups(plan);
}

// The box pairs of one batch whose bits `lanes` sets, side by side: the kernel finds and works
// out each collision, then each lane sets its marks and drafts its contact (which reads the
// bodies' points as they were) before its push is stored.
void CollideBoxGroup(PartContext& context, const BoxPairKernel& kernel,
                     const PairPlan::BoxLanes& group, uint32_t lanes, BoxPairContacts& found) {
  World& world = *context.world;
  PairPlan& plan = *context.plan;
  kernel.collide(group.lanes, lanes, found);
  struct Hit {
    Particle* vertex;
    Particle* e1;
    Particle* e2;
    uint32_t contact;
  } hits[8];
  // The marks and contact tests first, then the drafts of the new contacts side by side (no
  // particle is in two lanes, so no lane's test can meet another lane's draft).
  uint32_t drafting = 0;
  for (int lane = 0; lane < group.count; ++lane) {
    if (((found.collided >> lane) & 1u) == 0) continue;
    const PairPlan::BoxRefs& refs = plan.boxRefs[static_cast<size_t>(group.ref[lane])];
    const bool swapped = ((found.swapped >> lane) & 1u) != 0;
    const int vertexBase = swapped ? 4 : 0;
    const int edgeBase = swapped ? 0 : 4;
    const auto edge = static_cast<int>(found.edge[lane]);
    Hit& hit = hits[lane];
    hit.vertex = refs.points[vertexBase + found.vertex[lane]];
    hit.e1 = refs.points[edgeBase + kBoxRingFrom[edge]];
    hit.e2 = refs.points[edgeBase + kBoxRingTo[edge]];
    hit.vertex->touching = 1;
    hit.e1->touching = 2;
    hit.e2->touching = 2;
    // A contact the pair found known, or added, earlier in the frame is known still: the
    // table only grows until the frame ends.
    hit.contact = 1u << ((swapped ? 16 : 0) | found.vertex[lane] << 2 | edge);
    uint32_t& known = plan.knownContacts[static_cast<size_t>(group.pair[lane])];
    if ((known & hit.contact) != 0) continue;
    if (KnownOrDrafted(&context, hit.e1, hit.e2, hit.vertex)) {
      known |= hit.contact;
    } else {
      drafting |= 1u << lane;
    }
  }
  float speed[8];
  float impact[8];
  if (drafting != 0) {
    constexpr int kOld =
        static_cast<int>((offsetof(Particle, oldp) - offsetof(Particle, p)) / sizeof(double));
    kernel.draft(group.lanes, found, kOld, speed, impact);
  }
  for (uint32_t bits = drafting; bits != 0; bits &= bits - 1) {
    const int lane = __builtin_ctz(bits);
    const auto k = static_cast<size_t>(group.pair[lane]);
    const Hit& hit = hits[lane];
    plan.drafts[k] = {hit.e1,      hit.e2,       hit.vertex, {found.cvx[lane], found.cvy[lane]},
                      speed[lane], impact[lane], true};
    plan.draftedContact[k] = hit.contact;
    NoteDraft(world, plan, static_cast<int32_t>(k));
    plan.drafted[k / 64] |= uint64_t{1} << (k % 64);
  }
  // The pushes the kernel worked out (the points are all different, so the order is free).
  for (int lane = 0; lane < group.count; ++lane) {
    if (((found.collided >> lane) & 1u) == 0) continue;
    const Hit& hit = hits[lane];
    hit.vertex->p = {found.vertexX[lane], found.vertexY[lane]};
    hit.e1->p = {found.end1X[lane], found.end1Y[lane]};
    hit.e2->p = {found.end2X[lane], found.end2Y[lane]};
  }
}

// The batches in turn on this thread: the other pairs of a batch one at a time, then its box
// pairs side by side in the lanes.
void RunBatches(World& world, PairPlan& plan) {
  static const BoxPairKernel kernel = FastestBoxPairKernel();
  PartContext context{&world, &plan};
  BoxPairContacts found;
  const size_t batches = plan.batchStart.size() - 1;
  for (size_t b = 0; b < batches; ++b) {
    for (int32_t at = plan.otherStart[b]; at < plan.otherStart[b + 1]; ++at) {
      const auto k = static_cast<size_t>(plan.otherPairs[static_cast<size_t>(at)]);
      if (plan.alive[k] == 0) continue;
      plan.drafts[k].made = false;
      CollisionPair& pair = plan.pairs[k];
      CollideDrafting(*pair.a, *pair.b, KnownOrDrafted, &context, plan.drafts[k], &pair.memory);
      NoteDraft(world, plan, static_cast<int32_t>(k));
      if (plan.drafts[k].made) plan.drafted[k / 64] |= uint64_t{1} << (k % 64);
    }
    if (plan.batchGroup[b] < 0) continue;
    const PairPlan::BoxLanes& group = plan.boxGroups[static_cast<size_t>(plan.batchGroup[b])];
    uint32_t lanes = 0;
    for (int lane = 0; lane < group.count; ++lane) {
      lanes |= static_cast<uint32_t>(plan.alive[static_cast<size_t>(group.pair[lane])]) << lane;
    }
    if (lanes != 0) CollideBoxGroup(context, kernel, group, lanes, found);
  }
}

}  // namespace

void PlanPairs(World& world) {
  const bool threads = world.workers != nullptr && world.workers->Threads() >= 2;
  static const BoxPairKernel kernel = FastestBoxPairKernel();
  if (!threads && (kernel.collide == nullptr || !world.pairLanes)) return;
  if (!world.pairPlan) world.pairPlan = std::make_unique<PairPlan>();
  PairPlan& plan = *world.pairPlan;
  plan.ready = true;
  plan.batched = !threads;
  plan.pairs = world.collisionPairs;
  const size_t n = plan.pairs.size();
  plan.usable = IdsAreUnique(world, plan);
  if (!plan.usable) return;
  plan.alive.assign(n, 1);
  plan.drafts.resize(n);
  plan.olderDraft.assign(n, -1);
  plan.knownContacts.assign(n, 0);
  plan.drafted.assign(n / 64 + 1, 0);
  plan.draftedContact.resize(n);
  plan.newestDraft.assign(static_cast<size_t>(kMaxParticles) + 1, -1);
  if (plan.batched) {
    PlanBatches(world, plan);
    return;
  }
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
      (world.workers == nullptr && !world.pairPlan->batched)) {
    return false;
  }
  PairPlan& plan = *world.pairPlan;
  const double margin = world.broadPhaseMargin;
  const size_t n = plan.pairs.size();
  bool parted = false;
  for (size_t k = 0; k < n; ++k) {
    if (plan.alive[k] != 0 && !EnlargedBoxesOverlap(*plan.pairs[k].a, *plan.pairs[k].b, margin)) {
      plan.alive[k] = 0;
      parted = true;
    }
  }
  // A draft that finds the table full is lost, as the contact would be one pair at a time; the
  // table stays full for the rest of the sub-step, so a later pair that takes the lost draft for
  // a known contact could not have added its own either.
  SyncContactIndex(world);
  plan.round += 1;
  if (plan.batched) {
    RunBatches(world, plan);
  } else {
    PartContext context{&world, &plan};
    world.workers->Run(RunPart, &context);
  }
  const auto append = [&world, &plan](size_t k) {
    if (AppendContact(world, plan.drafts[k]) && plan.batched && plan.boxPair[k] != 0) {
      plan.knownContacts[k] |= plan.draftedContact[k];
    }
    plan.newestDraft[static_cast<size_t>(SlotOf(world, plan.drafts[k].vertex))] = -1;
  };
  if (plan.batched) {
    // In list order: the marks of the pairs that drafted, a word at a time.
    for (size_t word = 0; word < plan.drafted.size(); ++word) {
      for (uint64_t bits = plan.drafted[word]; bits != 0; bits &= bits - 1) {
        append(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
      }
      plan.drafted[word] = 0;
    }
  } else {
    for (size_t k = 0; k < n; ++k) {
      if (plan.alive[k] != 0 && plan.drafts[k].made) append(k);
    }
  }
  // On two threads the list keeps the pairs whose boxes still overlap, as one at a time. What a
  // pair remembers is kept by the plan's copy, which serves the rest of the frame. In batches
  // the list is left as the broad phase made it: nothing reads it before the frame empties it.
  if (!parted || plan.batched) return true;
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
