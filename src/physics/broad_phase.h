#pragma once

#include <cstdint>
#include <vector>

namespace tandem {

struct World;

// Working space of the broad phase, kept in the World so that no frame allocates.
struct BroadPhaseScratch {
  std::vector<double> lo, hi;    // entity slot -> enlarged x extent
  std::vector<double> loY, hiY;  // entity slot -> enlarged y extent
  struct Start {
    double lo;
    int32_t slot;
  };
  std::vector<Start> order;  // the slots with finite extents, ordered by lo (then slot)
  std::vector<double> sortedLo, sortedHi, sortedLoY, sortedHiY;  // their extents in that order
  std::vector<int32_t> sortedSlot;                               // and their slots
  std::vector<int32_t> met;          // places in that order whose extents meet one body's
  std::vector<int32_t> wild;         // slots whose extent is not a finite, ordered interval
  std::vector<uint8_t> isWild;       // entity slot -> 1 when it is in wild
  std::vector<uint64_t> candidates;  // found pairs as (first slot << 32 | second slot)
  std::vector<int32_t> firstCount;   // entity slot -> where its pairs start in `seconds`
  std::vector<int32_t> seconds;      // the second slots of the pairs, by first slot
};

// Clears every touching mark, then lists the pairs of bodies (not both static) whose bounds,
// enlarged by broadPhaseMargin, overlap, in the order of their slots: (1,2), (1,3), ..., (2,3).
// A sweep along x finds them without testing every pair.
void FindCollisionPairs(World& world);

}  // namespace tandem
