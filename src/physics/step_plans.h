#pragma once

#include <cstdint>
#include <vector>

#include "physics/order_batches.h"

namespace tandem {

// The constraints of the frame in batches, as the relaxation kernels read them: entries
// start[b]..start[b + 1] - 1 of the arrays form batch b, in the order of the batches. Built once
// per frame (nothing it holds changes within a frame); a World copy does not take it, since its
// references point into the World that built it.
struct RelaxPlan {
  OrderBatches order;
  std::vector<int32_t> batchOf;  // constraint slot -> batch, -1 when it has no two ends
  std::vector<int32_t> start;
  std::vector<int32_t> fill;  // where the next entry of each batch goes while planning
  std::vector<double*> p1;
  std::vector<double*> p2;
  std::vector<double> length;
  std::vector<double> e;
  std::vector<double> moves1;
  std::vector<double> moves2;
};

// One batch of body contacts with three different particles, as the friction kernels read them.
struct FrictionLaneBatch {
  std::vector<int32_t> slot;  // contact slot
  std::vector<double*> edge1;
  std::vector<double*> edge2;
  std::vector<double*> vertex;
  std::vector<double> vertexFriction;
  std::vector<double> edgeFriction;
  std::vector<double> depth;
  std::vector<double> edgeShare;
  std::vector<double> vertexShare;
  std::vector<double> edgeMoves;
  std::vector<double> vertexMoves;
  void Clear() {
    slot.clear();
    edge1.clear();
    edge2.clear();
    vertex.clear();
    vertexFriction.clear();
    edgeFriction.clear();
    depth.clear();
    edgeShare.clear();
    vertexShare.clear();
    edgeMoves.clear();
    vertexMoves.clear();
  }
};

// The contacts of the frame in batches. Contacts only join the table within a frame, so each
// sub-step places the new ones behind the old; the plan starts again with the frame's contacts.
struct FrictionPlan {
  OrderBatches order;
  int32_t placed = 0;                        // contacts 1..placed are in batches
  std::vector<FrictionLaneBatch> lanes;      // per batch: the body contacts for the kernels
  std::vector<std::vector<int32_t>> single;  // per batch: the other contacts, by slot
  // Forgets every contact; the batch lists keep their room for the next frame.
  void Clear() {
    placed = 0;
    for (FrictionLaneBatch& batch : lanes) batch.Clear();
    for (std::vector<int32_t>& batch : single) batch.clear();
  }
};

}  // namespace tandem
