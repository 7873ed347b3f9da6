#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "net/rollback_session.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/online_frame.h"
#include "shell/start_play.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

constexpr int kDepth = RollbackSession::kMaxRollback;

// Both players' bits of an online frame: running, jumping and shocking in turns.
uint16_t Bits(int64_t frame, int player) {
  const int64_t phase = (frame + player * 37) % 120;
  uint16_t bits = phase < 60 ? 0x02 : 0x01;       // right, then left
  if (phase % 40 < 5) bits |= 0x04;               // jump
  if (phase >= 20 && phase < 45) bits |= 0x20;    // shock
  return bits;
}

// The heaviest shipped level (world_7: water, liquid and crates) played online for 120 frames,
// a snapshot kept before each frame as rollback keeps them.
struct RolledGame {
  bench::HeadlessGame headless;
  OnlineTarget target{*headless.game};
  int64_t frame = 0;
  std::string failure;

  RolledGame() {
    Game& game = *headless.game;
    InitSimulation(game.sim);
    failure = LoadPlayableLevel(game, "levels\\world_7.lvl");
    for (int k = 0; k < 120 && failure.empty(); ++k) Play(false);
  }
  void Play(bool resimulating) {
    target.SaveSnapshot(static_cast<int>(frame % RollbackSession::kSnapshotSlots));
    target.StepFrame(Bits(frame, 0), Bits(frame, 1), resimulating);
    frame += 1;
  }
};

// The worst correction: the snapshot of 8 frames ago taken back and the 8 frames played again
// with their snapshots, as RollbackSession does within one frame when a partner's input that old
// differs from its prediction.
void BM_WorstRollback(benchmark::State& state) {
  RolledGame game;
  if (!game.failure.empty()) {
    state.SkipWithError(game.failure.c_str());
    return;
  }
  for (auto _ : state) {
    const int64_t present = game.frame;
    game.frame = present - kDepth;
    game.target.LoadSnapshot(static_cast<int>(game.frame % RollbackSession::kSnapshotSlots));
    game.target.StepFrame(Bits(game.frame, 0), Bits(game.frame, 1), true);
    game.frame += 1;
    while (game.frame < present) game.Play(true);
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = game.headless.game->sim.world.particleCount;
}
BENCHMARK(BM_WorstRollback)->Unit(benchmark::kMillisecond);

// One online frame as it is first played: its snapshot, then the frame.
void BM_OnlineFrame(benchmark::State& state) {
  RolledGame game;
  if (!game.failure.empty()) {
    state.SkipWithError(game.failure.c_str());
    return;
  }
  for (auto _ : state) game.Play(false);
}
BENCHMARK(BM_OnlineFrame)->Unit(benchmark::kMillisecond);

// The snapshot alone: the simulation and the online state copied into a kept slot.
void BM_OnlineSnapshot(benchmark::State& state) {
  RolledGame game;
  if (!game.failure.empty()) {
    state.SkipWithError(game.failure.c_str());
    return;
  }
  int slot = 0;
  for (auto _ : state) {
    game.target.SaveSnapshot(slot);
    slot = (slot + 1) % RollbackSession::kSnapshotSlots;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_OnlineSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
