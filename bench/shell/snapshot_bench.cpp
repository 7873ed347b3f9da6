#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/effect_particles.h"
#include "gameplay/trails.h"
#include "gameplay/world_effects.h"
#include "physics/construction.h"
#include "physics/entity_collision.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "shell/game.h"
#include "shell/simulation.h"
#include "shell/start_play.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

// Every table and list of the simulation at the fullest the game allows: 10000 entities with one
// particle each, 10000 constraints and 10000 contacts, 102 liquid boxes of 500 particles, 10000
// buffs, 20000 effects, 1000 effect particles, 5000 trails of 50 points and 8000 weather
// particles.
void FillEveryTable(Simulation& sim) {
  World& world = sim.world;
  ClearWorldTables(world);
  Particle* previous = nullptr;
  for (int k = 0; k < kMaxEntities; ++k) {
    Entity* entity = CreateEntity(world, 1.0f, 1.0f);
    Particle* particle = CreateParticle(world, entity, static_cast<float>(k % 100) * 10.0f,
                                        static_cast<float>(k / 100) * 10.0f);
    entity->type = "box";
    if (previous != nullptr) CreateConstraint(world, entity, previous, particle, 0.5f);
    previous = particle;
  }
  CreateConstraint(world, &world.WorldEntity(), &world.particles[1], previous, 0.5f);
  for (int k = 1; k <= kMaxContacts; ++k) {
    CreateContact(world, &world.particles[k], &world.particles[k % kMaxParticles + 1],
                  &world.particles[(k + 1) % kMaxParticles + 1], {1.0, 1.0});
  }
  for (int k = 1; k <= kMaxLiquidBoxes; ++k) {
    CreateLiquidBox(world, &world.entities[k], 3, "water", kMaxLiquidParticles);
  }
  EffectState& effects = sim.effectState;
  for (size_t k = 0; k < kMaxBuffs; ++k) {
    AddFireBuff(effects.buffs, world.random, FollowEntityCenter(world, world.entities[k % 100 + 1]),
                -1);
  }
  for (size_t k = 0; k < kMaxEffects; ++k)
    effects.effects.Append({1.0, 2.0, 0.0, -1.0, 20, 0, 0, 0.0f});
  for (int k = 0; k < kMaxEffectParticles; ++k)
    CreateEffectParticle(effects.particles, k, k, 1, 1, 3);
  for (size_t k = 0; k < kMaxTrails; ++k) {
    CreateTrail(effects.trails, FollowEntityCenter(world, world.entities[k % 100 + 1]), 50, 2, 12);
  }
  WeatherParticle drop;
  drop.name = "rain";
  for (int k = 0; k < kMaxWeatherParticles; ++k) effects.weatherParticles.Append(drop);
}

// A snapshot of the simulation and its restore, as rollback takes them: into a value kept from
// the last snapshot, and back. Argument 0: the heaviest shipped level (world_7, water, liquid and
// crates) after 120 frames; argument 1: every table at its fullest.
void BM_SnapshotRoundTrip(benchmark::State& state) {
  bench::HeadlessGame headless;
  Game& game = *headless.game;
  if (state.range(0) == 0) {
    const std::string failure = LoadPlayableLevel(game, "levels\\world_7.lvl");
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
    for (int frame = 0; frame < 120; ++frame) {
      StepPhysics(game.sim.world);
      UpdateWorldEffects(game.sim.world, game.sim.camera, game.sim.effectState,
                         game.sim.world.random);
      StepLiquids(game.sim.world);
    }
  } else {
    FillEveryTable(game.sim);
  }
  auto snapshot = std::make_unique<Simulation>();
  for (auto _ : state) {
    *snapshot = game.sim;
    game.sim = *snapshot;
    benchmark::ClobberMemory();
  }
  state.counters["particles"] = game.sim.world.particleCount;
  state.counters["liquid"] = game.sim.world.liquidBoxCount;
}

BENCHMARK(BM_SnapshotRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tandem
