#pragma once

#include "gameplay/buffs.h"
#include "gameplay/effect_state.h"
#include "render/render_fixture.h"

namespace tandem::testing {

// A game on the recording platform with the buff state at hand: bodies with known centres, one
// UpdateBuffs per Update().
struct EffectsFixture : RenderFixture {
  EffectState& fx = game.sim.effectState;

  void Update() { UpdateBuffs(fx, game.sim.world, game.sim.camera, game.sim.world.random); }
  void Update(int frames) {
    for (int k = 0; k < frames; ++k) Update();
  }
  PositionSources Sources() const {
    return {game.sim.world, fx.particles, game.sim.camera.mouseWorld, fx.weatherParticles};
  }
  FollowedPosition Center(const Entity& e) { return FollowEntityCenter(game.sim.world, e); }
  const Effect& LastEffect() const { return fx.effects[fx.effects.Size() - 1]; }
};

}  // namespace tandem::testing
