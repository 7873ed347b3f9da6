#pragma once

#include <cstdint>
#include <iterator>
#include <list>

namespace tandem {

// The index-th element of a list, counted from 1 as the editor's windows number them, or null.
template <typename T>
T* NthOf(std::list<T>& list, int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(list.size())) return nullptr;
  return &*std::next(list.begin(), index - 1);
}

template <typename T>
const T* NthOf(const std::list<T>& list, int32_t index) {
  if (index < 1 || index > static_cast<int32_t>(list.size())) return nullptr;
  return &*std::next(list.begin(), index - 1);
}

}  // namespace tandem
