#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gameplay/camera.h"
#include "gameplay/world_effects.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "platform/backend/backends.h"
#include "render/image_registry.h"
#include "shell/game.h"
#include "shell/render_frame.h"
#include "shell/start_play.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

// The flooded level on the headless software renderer at 1280 x 1024, settled for 120 frames so
// that the surface has grown over the view and the crates float.
struct FloodedLevel : bench::HeadlessGame {
  std::string failure;

  FloodedLevel() {
    failure = LoadPlayableLevel(*game, "levels\\world_7.lvl");
    game->sim.camera.cameraMode = 3;  // both players and the water in view
    for (int frame = 0; frame < 120 && failure.empty(); ++frame) Simulate();
  }

  void Simulate() {
    StepPhysics(game->sim.world);
    UpdateWorldEffects(game->sim.world, game->sim.camera, game->sim.effectState,
                       game->sim.world.random);
    StepLiquids(game->sim.world);
  }

  void Frame() {
    UpdateCamera(game->sim.camera, game->sim.world, game->sim.players, game->sim.world.random);
    RenderFrame(*game, RoundToInt(game->sim.camera.cameraPos.x),
                RoundToInt(game->sim.camera.cameraPos.y), game->sim.camera.zoom);
    Simulate();
  }
};

// A whole level frame: camera, render, physics with water and portals, surfaces, liquids.
void BM_FloodedLevelFrame(benchmark::State& state) {
  FloodedLevel level;
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  for (auto _ : state) level.Frame();
}

// The simulation alone: physics with the water pass, surfaces and the liquid step.
void BM_FloodedLevelSimulation(benchmark::State& state) {
  FloodedLevel level;
  if (!level.failure.empty()) {
    state.SkipWithError(level.failure.c_str());
    return;
  }
  for (auto _ : state) level.Simulate();
}

BENCHMARK(BM_FloodedLevelFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodedLevelSimulation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
