#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gameplay/camera.h"
#include "level/player_lookup.h"
#include "physics/step_physics.h"
#include "platform/backend/backends.h"
#include "render/image_registry.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "shell/render_frame.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

// One whole frame of a shipped level on the headless software renderer at 1280 x 1024: the
// level is loaded, settled for 60 frames with the camera keeping both players in view, then
// RenderFrame alone is timed.
void RenderLevelFrame(benchmark::State& state, const std::string& level, int cameraMode) {
  bench::HeadlessGame headless;
  Game& game = *headless.game;
  const std::string failure = LoadPlayableLevel(game, level);
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  game.sim.camera.cameraMode = cameraMode;
  for (int frame = 0; frame < 60; ++frame) {
    UpdateCamera(game.sim.camera, game.sim.world, game.sim.players, game.sim.world.random);
    StepPhysics(game.sim.world);
  }
  for (auto _ : state) {
    RenderFrame(game, RoundToInt(game.sim.camera.cameraPos.x),
                RoundToInt(game.sim.camera.cameraPos.y), game.sim.camera.zoom);
  }
}

void BM_RenderFrameWorld1(benchmark::State& state) {
  RenderLevelFrame(state, "levels\\world_1.lvl", 1);
}
void BM_RenderFrameWorld1BothPlayers(benchmark::State& state) {
  RenderLevelFrame(state, "levels\\world_1.lvl", 3);
}
void BM_RenderFrameWorld2(benchmark::State& state) {
  RenderLevelFrame(state, "levels\\world_2.lvl", 1);
}
void BM_RenderFrameWorld3(benchmark::State& state) {
  RenderLevelFrame(state, "levels\\world_3.lvl", 1);
}

BENCHMARK(BM_RenderFrameWorld1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameWorld1BothPlayers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameWorld2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameWorld3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
