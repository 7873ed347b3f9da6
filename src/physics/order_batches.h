#pragma once

#include <cstdint>
#include <vector>

namespace tandem {

// Splits a list of work items into batches without changing what the list computes. Two items
// that name no particle in common commute exactly, so each item goes into the first batch after
// every earlier item that names one of its particles: items that share a particle keep their
// list order, and the items of one batch name no particle twice, so they may run in any order,
// side by side in vector lanes or on two cores.
class OrderBatches {
 public:
  // Forgets every placed item; particle slots 0..slots-1 may be named from now on.
  void Clear(int32_t slots);
  // The batch (from 0) of the next item, which names these particle slots; repeats are allowed.
  int32_t Place(const int32_t* slots, int count);
  // How many batches the placed items fill.
  int32_t Count() const { return count_; }

 private:
  std::vector<int32_t> next_;    // particle slot -> first batch free of it
  std::vector<int32_t> named_;   // slots named since the last Clear
  int32_t count_ = 0;
};

}  // namespace tandem
