#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "physics/construction.h"
#include "physics/step_physics.h"

namespace tandem {
namespace {

// Boxes of 50 x 50 with bracing in staggered rows, dropped into a floor and two walls.
void BuildPile(World& world, int boxes) {
  const int columns = std::max(4, static_cast<int>(std::sqrt(static_cast<double>(boxes))));
  const int width = columns * 60 + 40;
  CreateHalfSpace(world, 0, 0, 1.0f, 0.0f);
  CreateHalfSpace(world, 0, 0, 0.0f, 1.0f);
  CreateHalfSpace(world, width, 0, 0.0f, -1.0f);
  for (int k = 0; k < boxes; ++k) {
    const int row = k / columns;
    const int x = 10 + (k % columns) * 60 + (row % 2) * 25;
    const int y = -(row + 1) * 60;
    CreateBox(world, x, y, x + 50, y + 50, 1, 0.5, 1.0, 1);
  }
}

// Time per frame of a pile that has already settled.
void BM_StepPhysicsSettledPile(benchmark::State& state) {
  auto world = std::make_unique<World>();
  ClearWorldTables(*world);
  BuildPile(*world, static_cast<int>(state.range(0)));
  for (int frame = 0; frame < 600; ++frame) StepPhysics(*world);
  for (auto _ : state) {
    StepPhysics(*world);
    benchmark::ClobberMemory();
  }
  state.counters["contacts"] = world->contactCount;
}

BENCHMARK(BM_StepPhysicsSettledPile)->Arg(100)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
