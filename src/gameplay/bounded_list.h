#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tandem {

// A list in insertion order whose storage is allocated once at full capacity; an element past
// the capacity is refused, so a level that adds one every frame cannot grow memory for ever.
template <typename T>
class BoundedList {
 public:
  explicit BoundedList(size_t capacity) : capacity_(capacity) { items_.reserve(capacity); }

  // Appends at the end; false (and nothing stored) when the list is full.
  bool Append(T item) {
    if (items_.size() >= capacity_) return false;
    items_.push_back(std::move(item));
    return true;
  }
  // Removes every element for which remove(element) holds, keeping the order of the others;
  // remove is called once per element, in order.
  template <typename Predicate>
  void RemoveIf(Predicate remove) {
    size_t kept = 0;
    for (size_t k = 0; k < items_.size(); ++k) {
      if (remove(items_[k])) continue;
      if (kept != k) items_[kept] = std::move(items_[k]);
      ++kept;
    }
    items_.resize(kept);
  }
  void Clear() { items_.clear(); }

  size_t Size() const { return items_.size(); }
  size_t Capacity() const { return capacity_; }
  bool Full() const { return items_.size() >= capacity_; }
  bool Empty() const { return items_.empty(); }
  T& operator[](size_t k) { return items_[k]; }
  const T& operator[](size_t k) const { return items_[k]; }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  size_t capacity_;
  std::vector<T> items_;
};

}  // namespace tandem
