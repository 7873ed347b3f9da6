#include "shell/online_frame.h"

#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/online_input.h"
#include "shell/simulation_hash.h"

namespace tandem {

OnlineTarget::OnlineTarget(Game& game) : game_(game) {
  // Every slot at full size now: a rollback never allocates.
  for (auto& slot : slots_) slot = std::make_unique<Snapshot>();
}

OnlineTarget::~OnlineTarget() = default;

void OnlineTarget::SaveSnapshot(int slot) {
  Snapshot& snapshot = *slots_.at(static_cast<size_t>(slot));
  snapshot.sim = game_.sim;
  snapshot.state = state_;
}

void OnlineTarget::LoadSnapshot(int slot) {
  const Snapshot& snapshot = *slots_.at(static_cast<size_t>(slot));
  game_.sim = snapshot.sim;
  state_ = snapshot.state;
}

void OnlineTarget::StepFrame(uint16_t player1, uint16_t player2, bool resimulating) {
  game_.sim.resimulating = resimulating;
  if (resimulating) {
    // What a frame adds to the picture was drawn when the frame was first played.
    const RenderState shown = game_.render;
    StepOnlineFrame(game_, state_, player1, player2);
    game_.render = shown;
  } else {
    StepOnlineFrame(game_, state_, player1, player2);
  }
  game_.sim.resimulating = false;
}

uint64_t OnlineTarget::HashState() { return HashOnlineState(game_.sim, state_); }

void StepOnlineFrame(Game& game, OnlineFrameState& state, uint16_t player1, uint16_t player2) {
  const FrameInput input = FrameInputOf(player1, player2, state.previous[0], state.previous[1]);
  state.previous = {player1, player2};
  // The pause key of either side pauses both, and either side's resumes.
  if ((player1 | player2) & kOnlinePause) state.paused = !state.paused;
  if (state.paused) return;
  game.shell.onlineInput = &input;
  RunPass(game, OnlinePass());
  game.shell.onlineInput = nullptr;
}

uint64_t HashOnlineState(const Simulation& sim, const OnlineFrameState& state) {
  uint64_t hash = HashSimulation(sim);
  const uint64_t online = (uint64_t{state.previous[0]} << 32) | (uint64_t{state.previous[1]} << 16) |
                          (state.paused ? 1u : 0u);
  // One round of a 64-bit mix folds the online state in.
  hash ^= online + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
  return hash;
}

}  // namespace tandem
