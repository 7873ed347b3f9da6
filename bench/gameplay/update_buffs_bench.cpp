#include <benchmark/benchmark.h>

#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "physics/construction.h"
#include "physics/world.h"

namespace tandem {
namespace {

// UpdateBuffs at the caps: 9000 buffs on 100 bodies and 1000 on flying debris, with the effect
// list full. The caps bound the work of a frame however long a level keeps adding buffs.
void BM_UpdateBuffsAtCapacity(benchmark::State& state) {
  World world;
  InitWorldEntity(world);
  EffectState effects;
  Camera camera;
  Random random(1);
  for (int k = 0; k < 100; ++k) {
    Entity* box = CreateBox(world, 60 * k, 0, 60 * k + 50, 50, 1, 1.0, 1.0, 1);
    box->center = {60.0 * k + 25.0, 25.0};
    for (int b = 0; b < 90; ++b) {
      AddFireBuff(effects.buffs, random, FollowEntityCenter(world, *box), -1);
    }
  }
  for (int k = 0; k < kMaxEffectParticles; ++k) {
    const int32_t slot = CreateEffectParticle(effects.particles, k, 0, 1, -20, 3);
    AddDustBuff(effects.buffs, random, FollowEffectParticle(effects.particles, slot), -1);
  }
  for (int frame = 0; frame < 40; ++frame) UpdateBuffs(effects, world, camera, random);
  for (auto _ : state) {
    UpdateBuffs(effects, world, camera, random);
    benchmark::DoNotOptimize(effects.effects.Size());
  }
  state.counters["buffs"] = static_cast<double>(effects.buffs.Size());
  state.counters["effects"] = static_cast<double>(effects.effects.Size());
  state.counters["particles"] = effects.particles.count;
}
BENCHMARK(BM_UpdateBuffsAtCapacity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tandem
