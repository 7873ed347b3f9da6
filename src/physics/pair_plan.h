#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "physics/entity_collision.h"
#include "physics/pair_kernels.h"
#include "physics/world.h"

namespace tandem {

// The frame's collision pairs shared between two threads, or run on one thread in batches
// whose box pairs collide side by side in vector lanes, without changing a bit. A pair names
// the particles of both bodies and the ends of their edges; two pairs that name no particle in
// common commute. Each thread takes half of the list, in an order that keeps every two pairs
// sharing a particle in list order, and before a pair the worker waits until the pairs of the
// calling thread that share a particle with it are done. A collision's new contact is
// drafted, not appended: the contact test sees the table as it was before the sub-step's pairs
// plus the drafts of the earlier pairs on the same vertex, and after both threads finish the
// drafts join the table in list order. So the table, every contact test and every push are those
// of the pairs one at a time in list order. On one thread the same rule runs the pairs in
// batches, in turn: each pair after every earlier pair that shares a particle with it, no
// particle named twice within a batch, and at most eight pairs of boxes to a batch, which
// collide side by side in the lanes.
struct PairPlan {
  bool ready = false;   // planned for the current frame's list
  bool usable = false;  // every particle id is unique, so a contact test by id is one by particle
  uint32_t round = 0;   // counts the sub-steps run on two threads, to tell done marks apart
  std::vector<CollisionPair> pairs;  // the frame's list as the broad phase made it
  std::vector<uint8_t> alive;        // 0 once the pair's boxes parted (for the rest of the frame)
  std::vector<int32_t> waitStart;    // pair -> its entries in waitFor
  // Pairs to wait for: on two threads, those of the other thread; in batches, every earlier
  // pair naming one of the pair's particles.
  std::vector<int32_t> waitFor;
  std::vector<int32_t> part[2];  // each thread's pairs, by batch
  // One thread, in batches: batch b is batchPairs[batchStart[b]..batchStart[b + 1]), pairs that
  // name no particle twice with at most eight box pairs; a box pair is one whose two bodies are
  // box rings (see pair_kernels.h).
  bool batched = false;
  std::vector<int32_t> batchOf;  // pair -> its batch
  std::vector<int32_t> batchStart;
  std::vector<int32_t> batchPairs;
  std::vector<uint8_t> boxPair;
  // Planning scratch of the batches: the pairs by level (levelPairs[levelStart[l]..]), and where
  // the next pair of each level goes.
  std::vector<uint8_t> boxRing;  // entity slot -> what the plan knows of it (see pair_plan.cpp)
  std::vector<int32_t> levelOf;
  std::vector<int32_t> levelStart;
  std::vector<int32_t> levelPairs;
  std::vector<int32_t> fill;
  // By place in batchPairs, for a box pair: its bodies, their points (A's, then B's) and the
  // edges whose parent is not b (see BoxPairLanes::swapEdges).
  struct BoxRefs {
    Entity* a;
    Entity* b;
    Particle* points[8];
    int64_t swapEdges;
  };
  std::vector<BoxRefs> boxRefs;
  // A batch's box pairs in the lanes: the kernel's view of them, and for each lane its pair and
  // its place in batchPairs.
  struct BoxLanes {
    BoxPairGroup lanes;
    int32_t pair[8];
    int32_t ref[8];
    int count = 0;
  };
  std::vector<BoxLanes> boxGroups;
  std::vector<int32_t> batchGroup;  // batch -> its box lanes in boxGroups, -1 when none
  std::vector<int32_t> otherStart;  // batch b's other pairs: otherPairs[otherStart[b]..]
  std::vector<int32_t> otherPairs;
  std::vector<ContactDraft> drafts;  // pair -> its new contact
  // A box pair's contacts, bit (16 when B owns the vertex) + 4 × vertex + edge: those the pair
  // found in the table or added to it this frame, and the one it drafted this sub-step.
  std::vector<uint32_t> knownContacts;
  std::vector<uint32_t> draftedContact;
  std::vector<uint64_t> drafted;     // in batches: bit k of word k / 64 when pair k drafted
  std::vector<int32_t> olderDraft;   // pair -> the previous pair with a draft on the same vertex
  std::vector<int32_t> newestDraft;  // particle slot -> newest pair with a draft on it, -1 none
  std::unique_ptr<std::atomic<uint32_t>[]> done;  // pair -> the round in which it was done
  size_t doneSize = 0;
  // Planning scratch.
  std::vector<int32_t> lastPair;    // particle slot -> last (or next) pair naming it, -1 none
  std::vector<int32_t> named;       // slots of one pair
  std::vector<int32_t> namedStart;  // pair -> its slots in namedAll
  std::vector<int32_t> namedAll;
  std::vector<uint8_t> mark;     // first half: the worker needs it; second half: it waits
  std::vector<uint32_t> idSeen;  // particle id -> the plan that saw it
  uint32_t plans = 0;
};

// Plans the frame's pair list for the World's workers, or for the box-pair lanes on one thread
// when the processor has them and the World allows them; otherwise does nothing.
void PlanPairs(World& world);
// The narrow phase by the plan; false (and nothing done) when the plan cannot serve this
// sub-step, and the caller collides the pairs one at a time.
bool CollidePlannedPairs(World& world);
// Forgets the plan at the end of the frame, when the pair list is emptied.
void EndPairPlan(World& world);

}  // namespace tandem
