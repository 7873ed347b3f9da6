#pragma once

// The narrow phase of eight pairs of boxes side by side in vector lanes, lane l pair l, with the
// arithmetic of each lane that of one pair alone. Kept free of any other header of the game so
// that the AVX-512 version, compiled with its own flags, shares no inline code with the rest.

#include <cstdint>

namespace tandem {

// A box is four points joined in a ring by its four edges: edge k runs from point
// kBoxRingFrom[k] to point kBoxRingTo[k] (the order in which boxes are built).
inline constexpr int kBoxRingFrom[4] = {3, 2, 1, 0};
inline constexpr int kBoxRingTo[4] = {2, 1, 0, 3};

// Eight box pairs, read where they lie: points 0..3 are A's, 4..7 B's; edges 0..3 are A's,
// 4..7 B's. Each place is that of an x, with its y next to it.
struct BoxPairGroup {
  alignas(64) const double* point[8][8];  // point j of lane l at [j][l]
  alignas(64) const double* centerA[8];
  alignas(64) const double* centerB[8];
  // Bit k: edge k's parent is not B, so when it is the shallowest edge A and B trade roles.
  alignas(64) int64_t swapEdges[8];
  // The bodies' masses; every point's parent is its own body, and no point is named twice.
  alignas(64) double massA[8];
  alignas(64) double massB[8];
};

// What each lane found: whether the bodies penetrate, whether A and B traded roles (then B owns
// the edge and A the vertex), the vertex (a point 0..3 of the vertex's body), the edge (0..3
// of the edge's body) and the collision vector, from the vertex's body into the edge's.
struct BoxPairContacts {
  uint32_t collided;  // bit l for lane l
  uint32_t swapped;
  alignas(64) int64_t vertex[8];
  alignas(64) int64_t edge[8];
  alignas(64) double cvx[8];
  alignas(64) double cvy[8];
  // Where the push leaves the vertex and the edge's two ends (where they were, when they stay).
  alignas(64) double vertexX[8];
  alignas(64) double vertexY[8];
  alignas(64) double end1X[8];
  alignas(64) double end1Y[8];
  alignas(64) double end2X[8];
  alignas(64) double end2Y[8];
};

// The separating-axis search over the eight edges, the orientation, the deepest vertex, the
// edge it lies across and the push that separates them, shared by mass, for the lanes whose
// bits `lanes` sets (the others report no collision).
void CollideBoxPairsAvx512(const BoxPairGroup& group, uint32_t lanes, BoxPairContacts& found);

// For the contacts the lanes found: the speed and impact of a new one, from the mean velocities
// (a point's place less its place a step ago, `old` doubles after it) of the vertex's and the
// edge's bodies as their points are now.
void DraftBoxPairContactsAvx512(const BoxPairGroup& group, const BoxPairContacts& found, int old,
                                float speed[8], float impact[8]);

}  // namespace tandem
