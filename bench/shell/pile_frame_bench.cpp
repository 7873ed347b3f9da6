#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "physics/integration.h"
#include "physics/step_physics.h"
#include "shell/game.h"
#include "shell/render_frame.h"
#include "support/headless_game.h"
#include "support/peer_pile.h"

namespace tandem {
namespace {

// The peer engines' pile as a whole frame: drawn on the headless software renderer at
// 1280 x 1024 with the whole pile in view, then stepped. Settled for 600 frames first.
void BM_PeerPileFrame(benchmark::State& state) {
  bench::HeadlessGame headless;
  Game& game = *headless.game;
  const int boxes = support::PeerPile::Build(game.sim.world, static_cast<int>(state.range(0)));
  for (int frame = 0; frame < 600; ++frame) StepPhysics(game.sim.world);
  // The view scales by 1 - zoom about the centre of the camera's view: fit the pile's width and
  // put its middle there.
  const double width = support::PeerPile::Width(static_cast<int>(state.range(0))) *
                       support::PeerPile::kPixelsPerMetre;
  const double zoom = 1.0 - 1200.0 / (width + 100.0);
  UpdateBounds(game.sim.world);
  double top = 0.0;
  for (int k = 1; k <= game.sim.world.entityCount; ++k) {
    if (game.sim.world.entities[k].min.y < top) top = game.sim.world.entities[k].min.y;
  }
  const int camX = -640;
  const int camY = static_cast<int>(top / 2.0) - 512;
  game.sim.camera.cameraPos = {static_cast<double>(camX), static_cast<double>(camY)};
  if (const char* shot = std::getenv("TANDEM_BENCH_SCREENSHOT")) {
    RenderFrame(game, camX, camY, zoom);
    game.platform.SaveScreenshot(shot);
  }
  for (auto _ : state) {
    RenderFrame(game, camX, camY, zoom);
    StepPhysics(game.sim.world);
  }
  state.counters["boxes"] = boxes;
}

BENCHMARK(BM_PeerPileFrame)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
