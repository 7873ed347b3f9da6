#pragma once

#include "physics/axis_kernels.h"
#include "physics/world.h"

namespace tandem {

struct Projection {
  double min = 0.0;
  double max = 0.0;
};

// Smallest and largest projection of the entity's registered particles on the axis.
Projection ProjectToAxis(Vec2 axis, const Entity& entity);

// What testing every edge of two bodies as an axis found: an axis that separates them, or the
// edge along whose normal they penetrate least (the first such edge on a tie, A's edges first).
struct AxisSearch {
  bool separated = false;
  int separatingEdge = -1;  // when separated: an edge that separates them, counted from 0
  const Constraint* best = nullptr;  // nullptr when no edge has a direction
  Vec2 normal;
  double depth = 0.0;
};

// The search the collision step uses: small bodies take the fastest packed kernel, others the
// plain search. With a pair's memory, the edge that separated the bodies before is tested
// first, since bodies that parted mostly stay parted along the same edge and a separation has
// only one answer whichever edge shows it; the memory is updated.
AxisSearch FindSeparatingAxis(const Entity& a, const Entity& b, PairMemory* memory = nullptr);
// True when the edge (counted from 0 over A's edges, then B's) has a direction and the bodies'
// projections on it are apart.
bool EdgeSeparates(const Entity& a, const Entity& b, int edge);
// The packed search with a chosen kernel (the plain one for bodies the kernels cannot hold).
using AxisKernel = int (*)(const PackedPair&, PackedAxes&);
AxisSearch FindSeparatingAxisWith(const Entity& a, const Entity& b, AxisKernel kernel,
                                  PairMemory* memory = nullptr);
// The widest kernel this processor runs; nullptr when it has none.
AxisKernel FastestAxisKernel();
// One edge at a time, projecting through the particle references; the reference result.
AxisSearch FindSeparatingAxisPlain(const Entity& a, const Entity& b);

}  // namespace tandem
