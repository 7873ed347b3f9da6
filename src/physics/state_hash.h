#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "physics/vec2.h"

namespace tandem {

// A 64-bit running hash over the bit patterns of values: two states that differ in any bit of
// what was added almost surely hash apart. Doubles are taken by their bits, so -0.0 and 0.0 and
// different NaNs differ too.
class StateHash {
 public:
  void AddWord(uint64_t word) {
    // One multiply-xorshift round per word: fast enough to hash a whole game every frame.
    value_ ^= word + 0x9E3779B97F4A7C15ull + (value_ << 6) + (value_ >> 2);
    value_ *= 0xBF58476D1CE4E5B9ull;
    value_ ^= value_ >> 31;
  }

  template <typename T>
  void Add(T value) {
    static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>);
    uint64_t word = 0;
    std::memcpy(&word, &value, sizeof value);
    AddWord(word);
  }

  void Add(Vec2 v) {
    Add(v.x);
    Add(v.y);
  }

  void Add(const std::string& text) {
    AddWord(text.size());
    for (size_t k = 0; k < text.size(); k += 8) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + k, text.size() - k < 8 ? text.size() - k : 8);
      AddWord(word);
    }
  }

  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xCBF29CE484222325ull;
};

}  // namespace tandem
