#pragma once

// The half-spaces' first test in vector lanes. Kept free of any other header of the game so that
// the AVX-512 version, compiled with its own flags, shares no inline code with the rest.

#include <cstdint>

namespace tandem {

// Of `count` points (a multiple of eight, at most 64), the x of point k at x + k × stride and
// its y next to it: bit k is set when the point's distance from the line through (lineX, lineY)
// along the normal (normalX, normalY), rounded to a 32-bit float, is below zero.
uint64_t PointsBelowLineAvx512(const double* x, int stride, int count, double lineX, double lineY,
                               double normalX, double normalY);

}  // namespace tandem
