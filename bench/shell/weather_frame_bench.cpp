#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "frontend/menu_scene.h"
#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/weather.h"
#include "physics/step_physics.h"
#include "platform/backend/backends.h"
#include "render/image_registry.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "shell/render_frame.h"
#include "shell/start_play.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

// The headless game with the weather's share of a frame.
struct Headless : bench::HeadlessGame {
  // The weather's share of a frame: its update, the whole render and the buffs that follow it.
  void WeatherFrame() {
    Game& g = *game;
    const int32_t camX = RoundToInt(g.sim.camera.cameraPos.x);
    const int32_t camY = RoundToInt(g.sim.camera.cameraPos.y);
    UpdateWeather(WeatherOf(g), g.sim.camera.zoom, camX, camY);
    RenderFrame(g, camX, camY, g.sim.camera.zoom);
    UpdateBuffs(g.sim.effectState, g.sim.world, g.sim.camera, g.sim.world.random);
  }
};

// The menu scene in a snow storm, after 600 frames of weather have filled the view.
void BM_MenuFrameSnowStorm(benchmark::State& state) {
  Headless h;
  FrontendContext frontend = FrontendOf(*h.game);
  BuildMenuScene(frontend);
  h.game->sim.weather.choice.weatherName = "snowstorm";
  for (int frame = 0; frame < 600; ++frame) h.WeatherFrame();
  for (auto _ : state) h.WeatherFrame();
  state.counters["particles"] = h.game->sim.effectState.weatherParticles.Count();
}

// The tower level in a snow storm with both players in view, at the level's zoom and with the
// view zoomed out as far as the keys allow (0.8: five times the area).
void BM_LevelFrameSnowStorm(benchmark::State& state) {
  Headless h;
  Game& game = *h.game;
  const std::string failure = LoadPlayableLevel(game, "levels\\world_5.lvl");
  if (!failure.empty()) {
    state.SkipWithError(failure.c_str());
    return;
  }
  game.sim.camera.cameraMode = 3;
  game.sim.camera.zoomSetting = static_cast<double>(state.range(0)) / 10.0;
  game.sim.weather.choice.weatherName = "snowstorm";
  for (int frame = 0; frame < 600; ++frame) {
    UpdateCamera(game.sim.camera, game.sim.world, game.sim.players, game.sim.world.random);
    h.WeatherFrame();
    StepPhysics(game.sim.world);
  }
  for (auto _ : state) h.WeatherFrame();
  state.counters["particles"] = game.sim.effectState.weatherParticles.Count();
}

BENCHMARK(BM_MenuFrameSnowStorm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelFrameSnowStorm)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
