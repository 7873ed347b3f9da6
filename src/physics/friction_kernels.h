#pragma once

// The friction of one batch of body contacts in vector lanes, one version per instruction set.
// Kept free of any other header of the game so that the AVX version, compiled with its own flags,
// shares no inline code with the rest of the program. Every lane does the arithmetic of the
// one-at-a-time friction pass in the same order (32-bit roundings, square roots and divisions
// included), so a lane's result is the same bits.

namespace tandem {

// One batch as plain arrays: the contacts name three different particles each and no particle
// is named twice in the batch. A particle is given by the address of its position x, followed by
// the position's y, the previous position's x and its y.
struct FrictionLanes {
  int count;
  double substeps;
  double* const* edge1;
  double* const* edge2;
  double* const* vertex;
  const double* vertexFriction;  // f of the vertex's body
  const double* edgeFriction;    // f of the edge's body
  const double* depth;           // length of the contact's separation, a 32-bit value
  const double* edgeShare;       // 2 mV / (mE + mV), a 32-bit value
  const double* vertexShare;     // 2 mE / (mE + mV), a 32-bit value
  const double* edgeMoves;       // 1 when the edge's body moves, else 0
  const double* vertexMoves;     // 1 when the vertex's body moves, else 0
};

// Applies the friction of the first contacts of the batch, as many as fill whole vectors, and
// returns how many that was; the caller applies the rest one at a time.
int FrictionLanesSse2(const FrictionLanes& batch);
int FrictionLanesAvx(const FrictionLanes& batch);
int FrictionLanesAvx512(const FrictionLanes& batch);

}  // namespace tandem
