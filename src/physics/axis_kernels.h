#pragma once

// The hot loop of the separating-axis search on plain coordinate arrays, one version per
// instruction set. Kept free of any other header of the game so that the AVX version, compiled
// with its own flags, shares no inline code with the rest of the program.

namespace tandem {

inline constexpr int kPackedPoints = 32;  // particles of one body
inline constexpr int kPackedEdges = 64;   // edges of both bodies, A's first, padded to 4

// Two small bodies as coordinates. Edge slots from `edges` up to the next multiple of 4 repeat
// the last edge, so that every lane a kernel loads holds a real edge.
struct PackedPair {
  int pointsA;
  int pointsB;
  int edges;
  alignas(32) double ax[kPackedPoints];
  alignas(32) double ay[kPackedPoints];
  alignas(32) double bx[kPackedPoints];
  alignas(32) double by[kPackedPoints];
  alignas(32) double x1[kPackedEdges];
  alignas(32) double y1[kPackedEdges];
  alignas(32) double x2[kPackedEdges];
  alignas(32) double y2[kPackedEdges];
};

// Per edge: its unit normal (left as it is when the edge has no length) and the signed distance
// between the bodies' projections on it, rounded to a 32-bit float.
struct PackedAxes {
  alignas(32) double x[kPackedEdges];
  alignas(32) double y[kPackedEdges];
  alignas(32) double dist[kPackedEdges];
};

// Fills `axes` for every edge and returns false, or returns true as soon as an edge with a
// direction has a positive distance (it separates the bodies; later edges are left unfilled).
bool PackedAxisDistancesSse2(const PackedPair& pair, PackedAxes& axes);
bool PackedAxisDistancesAvx(const PackedPair& pair, PackedAxes& axes);

}  // namespace tandem
