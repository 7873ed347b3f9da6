/*
 * Settles and ages the emitted sprites; a sprite with life 1 still moves once before MoveEffects
 * removes it.
 */
#include "gameplay/effects.h"

namespace tandem {

void SettleEffectScales(EffectList& effects) {
  for (Effect& effect : effects) {
    if (effect.scale == 0.0f) effect.scale = 1.0f;
  }
}

void MoveEffects(EffectList& effects) {
  for (Effect& effect : effects) {
    effect.x += effect.vx;
    effect.y += effect.vy;
    effect.life -= 1;
  }
  effects.RemoveIf([](const Effect& effect) { return effect.life <= 0; });
}

}  // namespace tandem
