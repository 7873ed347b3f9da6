#include <benchmark/benchmark.h>

#include <memory>

#include "physics/step_physics.h"
#include "support/peer_pile.h"

namespace tandem {
namespace {

// The peer engines' pile, settled for 600 frames, then one StepPhysics per iteration.
void BM_StepPhysicsPeerPile(benchmark::State& state) {
  auto world = std::make_unique<World>();
  ClearWorldTables(*world);
  const int boxes = support::PeerPile::Build(*world, static_cast<int>(state.range(0)));
  for (int frame = 0; frame < 600; ++frame) StepPhysics(*world);
  for (auto _ : state) {
    StepPhysics(*world);
    benchmark::ClobberMemory();
  }
  state.counters["boxes"] = boxes;
  state.counters["contacts"] = world->contactCount;
}

BENCHMARK(BM_StepPhysicsPeerPile)->Arg(500)->Arg(1000)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
