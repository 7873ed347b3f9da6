#pragma once

// The hot loop of the separating-axis search on plain coordinate arrays, one version per
// instruction set. Kept free of any other header of the game so that the AVX version, compiled
// with its own flags, shares no inline code with the rest of the program.

#include <cstdint>

namespace tandem {

inline constexpr int kPackedPoints = 32;  // particles of one body
inline constexpr int kPackedEdges = 64;   // edges of both bodies, A's first, padded to 4

// Two small bodies as coordinates. Edge slots from `edges` up to the next multiple of 8 repeat
// the last edge, so that every lane a kernel loads holds a real edge.
struct PackedPair {
  int pointsA;
  int pointsB;
  int edges;
  // At most eight points and eight edges in all, every edge between two points of its own body:
  // then only `at` is filled, with the addresses of A's points and then B's (each an x followed
  // by its y; places past the last point repeat the first), and `ends` names the points of each
  // edge k (lanes past the last edge repeat it): bits 4k..4k+3 its first point, bits
  // 32+4k..32+4k+3 its second. The kernel reads the points where they are and makes the edges
  // from them. Only the AVX-512 kernel takes such a pair.
  bool local;
  uint64_t ends;
  const double* at[8];
  alignas(64) double ax[kPackedPoints];
  alignas(64) double ay[kPackedPoints];
  alignas(64) double bx[kPackedPoints];
  alignas(64) double by[kPackedPoints];
  alignas(64) double x1[kPackedEdges];
  alignas(64) double y1[kPackedEdges];
  alignas(64) double x2[kPackedEdges];
  alignas(64) double y2[kPackedEdges];
};

// Per edge: its unit normal (left as it is when the edge has no length) and the signed distance
// between the bodies' projections on it, rounded to a 32-bit float.
struct PackedAxes {
  alignas(64) double x[kPackedEdges];
  alignas(64) double y[kPackedEdges];
  alignas(64) double dist[kPackedEdges];
  // The shallowest edge, when the kernel weighed them: the first edge with a direction whose
  // |dist| is smallest, or that first edge itself when its |dist| is NaN; -1 when no edge has a
  // direction; kNotWeighed when the caller must weigh them.
  int best;
};
inline constexpr int kNotWeighed = -2;

// Fills `axes` for every edge and returns -1, or returns the index of an edge with a direction
// and a positive distance as soon as the kernel meets one (it separates the bodies; later edges
// are left unfilled).
int PackedAxisDistancesSse2(const PackedPair& pair, PackedAxes& axes);
int PackedAxisDistancesAvx(const PackedPair& pair, PackedAxes& axes);
int PackedAxisDistancesAvx512(const PackedPair& pair, PackedAxes& axes);

}  // namespace tandem
