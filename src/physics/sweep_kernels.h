#pragma once

// The inner step of the broad phase's sweep in vector lanes. Kept free of any other header of
// the game so that the AVX-512 version, compiled with its own flags, shares no inline code with
// the rest.

#include <cstddef>
#include <cstdint>

namespace tandem {

// The extents of the swept bodies in x order, side by side.
struct SweptExtents {
  const double* lo;   // x starts, ascending
  const double* loY;  // y extents
  const double* hiY;
  const int32_t* slot;  // body slots
  size_t count;
};

// From place `from` on, while the x starts lie at or before `end`: the places whose y extents
// meet those of body `slot` (loY, hiY) by the broad phase's exact y test, the lower slot taken
// first. Writes them to `met` in order and returns how many.
size_t MeetingExtentsAvx512(const SweptExtents& swept, size_t from, double end, double loY,
                            double hiY, int32_t slot, int32_t* met);

}  // namespace tandem
