// The hostile table of tests/support/hostile_levels.cpp on the headless software renderer: the
// time of a whole level pass once the level has filled what it fills, the worst pass on the way
// there, and the process's resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/start_play.h"
#include "support/headless_game.h"
#include "support/hostile_levels.h"

namespace tandem {
namespace {

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

void Pass(Game& game) {
  for (const PassStep& step : LevelPass()) {
    if (!step.run(game)) break;
  }
}

void BM_HostileLevelPass(benchmark::State& state) {
  const support::HostileLevel hostile = support::HostileLevels()[static_cast<size_t>(state.range(0))];
  state.SetLabel(hostile.name);
  bench::HeadlessGame h;
  Game& game = *h.game;
  // The level goes into the game data beside the shipped ones, for the run only.
  const std::string file = "bench_hostile_" + hostile.name + ".lvl";
  const std::filesystem::path host = std::filesystem::path(TANDEM_GAMEDATA_DIR) / "levels" / file;
  std::ofstream(host, std::ios::binary) << hostile.text;
  game.sim.progress.levelPath = "levels\\" + file;
  const std::string failure = LoadPlayableLevel(game, game.sim.progress.levelPath);
  std::filesystem::remove(host);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // The table's frames, the worst of them timed one by one.
  double worst = 0.0;
  for (int frame = 0; frame < hostile.frames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    Pass(game);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    worst = std::max(worst, took.count());
  }
  for (auto _ : state) Pass(game);
  state.counters["worst_ms"] = worst;
  state.counters["rss_MB"] = ResidentMegabytes();
}

BENCHMARK(BM_HostileLevelPass)
    ->DenseRange(0, static_cast<int>(support::HostileLevels().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
}  // namespace tandem
