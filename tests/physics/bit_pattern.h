#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tandem::testing {

// The bit pattern, with every NaN as one: the compiler may swap the operands of a commutative
// operation, which changes only which NaN comes out, never a number.
inline uint64_t Bits(double value) {
  if (std::isnan(value)) return 0x7ff8000000000000ULL;
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace tandem::testing
