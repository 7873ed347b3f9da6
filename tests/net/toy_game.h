#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "net/rollback_session.h"

namespace tandem {

// A small deterministic game for the rollback tests: every input changes every later state.
struct ToyState {
  uint64_t a = 0x1234;
  uint64_t b = 0x9876;
  int64_t frames = 0;

  void Step(uint16_t player1, uint16_t player2) {
    a = a * 6364136223846793005ull + player1 * 1442695040888963407ull + 1;
    b = (b ^ (a >> 17)) * 0x9E3779B97F4A7C15ull + player2 + 7;
    frames += 1;
  }
  uint64_t Hash() const { return a ^ (b * 31) ^ static_cast<uint64_t>(frames); }
};

class ToyGame : public RollbackTarget {
 public:
  ToyState state;
  std::array<ToyState, RollbackSession::kSnapshotSlots> slots{};
  int64_t steps = 0;
  int64_t resimulated = 0;

  void SaveSnapshot(int slot) override { slots.at(slot) = state; }
  void LoadSnapshot(int slot) override { state = slots.at(slot); }
  void StepFrame(uint16_t player1, uint16_t player2, bool resimulating) override {
    state.Step(player1, player2);
    (resimulating ? resimulated : steps) += 1;
  }
  uint64_t HashState() override { return state.Hash(); }
};

// Hashes of a local run fed both input streams: hashes[f] is the state before frame f.
inline std::vector<uint64_t> ToyReference(const std::vector<uint16_t>& player1,
                                          const std::vector<uint16_t>& player2, size_t frames) {
  ToyState state;
  std::vector<uint64_t> hashes;
  for (size_t f = 0; f <= frames; ++f) {
    hashes.push_back(state.Hash());
    if (f < frames) state.Step(player1.at(f), player2.at(f));
  }
  return hashes;
}

// Input held like keys are: a random set of the six actions that lasts a few frames.
class KeyPresser {
 public:
  explicit KeyPresser(uint64_t seed) : state_(seed * 2654435761u + 11) {}
  uint16_t Next() {
    if (Draw(8) == 0) held_ = static_cast<uint16_t>(Draw(64));
    return held_;
  }

 private:
  uint32_t Draw(uint32_t below) {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>((state_ >> 33) % below);
  }
  uint64_t state_;
  uint16_t held_ = 0;
};

}  // namespace tandem
