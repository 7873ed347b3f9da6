#pragma once

#include <cstdint>

#include "gameplay/bounded_list.h"

namespace tandem {

// The most effects kept at once: a thousand burning bodies fill a quarter of it.
inline constexpr size_t kMaxEffects = 20000;

// A small sprite a buff emitted: it drifts for `life` frames and fades out over its last ones.
struct Effect {
  double x = 0.0, y = 0.0;
  double vx = 0.0, vy = 0.0;
  int32_t life = 0;
  int32_t image = 0;     // effect image offset (0 flame, 1 explosion, 2 drop, 4 shock, ...)
  int32_t rotation = 0;  // degrees
  float scale = 0.0f;    // 0 stands for 1.0
};

class EffectList : public BoundedList<Effect> {
 public:
  EffectList() : BoundedList(kMaxEffects) {}
};

// Gives every effect still at scale 0 the scale 1.
void SettleEffectScales(EffectList& effects);
// Moves every effect by its velocity and ages it by one frame; spent effects are removed.
void MoveEffects(EffectList& effects);

}  // namespace tandem
