#pragma once

// The relaxation of one batch of constraints in vector lanes, one version per instruction set.
// Kept free of any other header of the game so that the AVX version, compiled with its own flags,
// shares no inline code with the rest of the program. Every lane does the arithmetic of the
// one-at-a-time relaxation in the same order (32-bit roundings, square root and division
// included), so a lane's result is the same bits.

namespace tandem {

// One batch as plain arrays: no particle is named twice in it. An end is given by the address of
// its particle's position x; the position's y follows it.
struct RelaxLanes {
  int count;
  double* const* p1;
  double* const* p2;
  const double* length;  // rest length, a 32-bit value
  const double* e;       // stiffness, a 32-bit value
  const double* moves1;  // 1 when the first end moves, 0 when it is static
  const double* moves2;
};

// Relaxes the first constraints of the batch, as many as fill whole vectors, and returns how
// many that was; the caller relaxes the rest one at a time.
int RelaxLanesSse2(const RelaxLanes& batch);
int RelaxLanesAvx(const RelaxLanes& batch);
int RelaxLanesAvx512(const RelaxLanes& batch);

}  // namespace tandem
