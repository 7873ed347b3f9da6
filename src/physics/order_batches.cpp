/*
 * Tracks the first free batch of each particle slot; Place takes the highest among an item's
 * slots, then moves them all to the one behind it.
 */
#include "physics/order_batches.h"

#include <algorithm>

namespace tandem {

void OrderBatches::Clear(int32_t slots) {
  if (static_cast<int32_t>(next_.size()) != slots) {
    next_.assign(static_cast<size_t>(slots), 0);
  } else {
    // Resetting just the named slots avoids clearing the whole table.
    for (const int32_t slot : named_) next_[static_cast<size_t>(slot)] = 0;
  }
  named_.clear();
  count_ = 0;
}

int32_t OrderBatches::Place(const int32_t* slots, int count) {
  int32_t batch = 0;
  for (int k = 0; k < count; ++k) batch = std::max(batch, next_[static_cast<size_t>(slots[k])]);
  for (int k = 0; k < count; ++k) {
    int32_t& next = next_[static_cast<size_t>(slots[k])];
    if (next == 0) named_.push_back(slots[k]);
    next = batch + 1;
  }
  count_ = std::max(count_, batch + 1);
  return batch;
}

}  // namespace tandem
