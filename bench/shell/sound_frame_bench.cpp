#include <benchmark/benchmark.h>

#include <string>

#include "gameplay/buffs.h"
#include "gameplay/effect_sounds.h"
#include "gameplay/impact_sounds.h"
#include "gameplay/world_effects.h"
#include "physics/construction.h"
#include "physics/entity_collision.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "shell/game.h"
#include "shell/sound_mixer.h"
#include "shell/start_play.h"
#include "support/headless_game.h"

namespace tandem {
namespace {

// A frame's sound work after the simulation stepped: the impacts read from the frame's contacts,
// the buffs' and the weather's sounds, then the mixing and the requests to the platform.
// Argument 0: the heaviest shipped level (world_7: water, liquid and crates) after 120 frames,
// in a storm, with an explosion and its burning rocks; argument 1: the worst a frame can hold,
// 10000 hard contacts and 10000 burning buffs.
void BM_SoundFrame(benchmark::State& state) {
  bench::HeadlessGame headless;
  Game& game = *headless.game;
  game.settings.soundAvailable = game.platform.InitSound();
  LoadSoundEffects(game.platform, game.sound);
  World& world = game.sim.world;
  if (state.range(0) == 0) {
    const std::string failure = LoadPlayableLevel(game, "levels\\world_7.lvl");
    if (!failure.empty()) {
      state.SkipWithError(failure.c_str());
      return;
    }
    game.sim.weather.choice.weatherName = "storm";
    AddExplosionBuff(game.sim.effectState, world.random, 600, 500, 20);
    for (int frame = 0; frame < 120; ++frame) {
      StepPhysics(world);
      UpdateWorldEffects(world, game.sim.camera, game.sim.effectState, world.random);
      StepLiquids(world);
    }
    AddExplosionBuff(game.sim.effectState, world.random, 600, 500, 20);
  } else {
    ClearWorldTables(world);
    for (int k = 0; k < kMaxEntities; ++k) {
      Entity* entity = CreateEntity(world, 1.0f, 1.0f);
      CreateParticle(world, entity, static_cast<float>(k % 100) * 10.0f,
                     static_cast<float>(k / 100) * 10.0f);
    }
    for (int k = 1; k <= kMaxContacts; ++k) {
      Contact* contact = CreateContact(world, nullptr, nullptr, &world.particles[k], {1.0, 1.0});
      contact->impact = 100.0f + static_cast<float>(k % 300);
    }
    for (size_t k = 0; k < kMaxBuffs; ++k) {
      AddFireBuff(game.sim.effectState.buffs, world.random,
                  FollowEntityCenter(world, world.entities[k % 100 + 1]), -1);
    }
    game.sim.weather.choice.weatherName = "firerain";
  }
  int requests = 0;
  for (auto _ : state) {
    world.sounds.Clear();
    HearImpacts(world);
    HearBuffs(game.sim.effectState.buffs, world.sounds);
    HearWeather(game.sim.weather.choice.weatherName, world.sounds);
    PlayFrameSounds(game);
    requests += game.sound.requestCount;
    benchmark::DoNotOptimize(game.sound.requests);
  }
  state.counters["contacts"] = world.contactCount;
  state.counters["buffs"] = static_cast<double>(game.sim.effectState.buffs.Size());
  state.counters["events"] = world.sounds.Count();
  state.counters["requests/frame"] =
      benchmark::Counter(requests, benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_SoundFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tandem
