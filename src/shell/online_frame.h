#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "net/rollback_session.h"
#include "shell/simulation.h"

namespace tandem {

struct Game;

// What an online game keeps beside the simulation from frame to frame: the bits each player
// sent the frame before (a key is let go when it was held then) and the shared pause.
struct OnlineFrameState {
  std::array<uint16_t, 2> previous{};
  bool paused = false;
};

// The game as rollback plays it: an online frame steps the simulation with both sides' input,
// a snapshot is a copy of the simulation with the online state, and the hash covers both.
// A frame played again after a correction runs with the simulation's resimulating flag set,
// and whatever it would add to the picture (sparks, the presentation's random numbers) is
// taken back: the frame was already shown once.
class OnlineTarget : public RollbackTarget {
 public:
  explicit OnlineTarget(Game& game);
  ~OnlineTarget() override;

  void SaveSnapshot(int slot) override;
  void LoadSnapshot(int slot) override;
  void StepFrame(uint16_t player1, uint16_t player2, bool resimulating) override;
  uint64_t HashState() override;

  const OnlineFrameState& State() const { return state_; }

 private:
  struct Snapshot {
    Simulation sim;
    OnlineFrameState state;
  };

  Game& game_;
  OnlineFrameState state_;
  std::array<std::unique_ptr<Snapshot>, RollbackSession::kSnapshotSlots> slots_;
};

// Plays one online frame on the game: both sides' bits with the bits of the frame before, the
// shared pause, then the simulation steps of a level frame.
void StepOnlineFrame(Game& game, OnlineFrameState& state, uint16_t player1, uint16_t player2);

// The hash of an online game's state: the simulation's with the online state.
uint64_t HashOnlineState(const Simulation& sim, const OnlineFrameState& state);

}  // namespace tandem
