#include <benchmark/benchmark.h>

#include <memory>

#include "physics/pair_plan.h"
#include "physics/step_physics.h"
#include "physics/step_workers.h"
#include "support/peer_pile.h"

namespace tandem {
namespace {

// The peer engines' pile, settled for 600 frames, then one StepPhysics per iteration.
void StepPeerPile(benchmark::State& state, int threads) {
  auto world = std::make_unique<World>();
  ClearWorldTables(*world);
  StepWorkers workers(threads);
  if (threads > 1) world->workers = &workers;
  const int boxes = support::PeerPile::Build(*world, static_cast<int>(state.range(0)));
  for (int frame = 0; frame < 600; ++frame) StepPhysics(*world);
  for (auto _ : state) {
    StepPhysics(*world);
    benchmark::ClobberMemory();
  }
  state.counters["boxes"] = boxes;
  state.counters["contacts"] = world->contactCount;
  // The pair list and, on one thread with the box-pair lanes, the batches it ran in (at best an
  // eighth as many).
  if (world->pairPlan) {
    state.counters["pairs"] = static_cast<double>(world->pairPlan->pairs.size());
    if (world->pairPlan->batched) {
      state.counters["batches"] = static_cast<double>(world->pairPlan->batchStart.size() - 1);
    }
  }
  world->workers = nullptr;
}

void BM_StepPhysicsPeerPile(benchmark::State& state) { StepPeerPile(state, 1); }
void BM_StepPhysicsPeerPileTwoThreads(benchmark::State& state) { StepPeerPile(state, 2); }

BENCHMARK(BM_StepPhysicsPeerPile)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(1666)
    ->Arg(2500)
    ->Unit(benchmark::kMillisecond);
// Wall time: the worker's time is not the calling thread's.
BENCHMARK(BM_StepPhysicsPeerPileTwoThreads)
    ->Arg(1000)
    ->Arg(1666)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
