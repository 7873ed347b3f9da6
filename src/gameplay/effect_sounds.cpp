/*
 * Raises sound events from the current buffs and the weather's name, keeping no state of its own,
 * so lasting sounds are raised again on each call. HearBuffs must run before UpdateBuffs, which
 * removes one-shot buffs.
 */
#include "gameplay/effect_sounds.h"

#include "gameplay/buffs.h"

namespace tandem {

void HearBuffs(const BuffList& buffs, SoundEvents& sounds) {
  for (const Buff& buff : buffs) {
    switch (buff.kind) {
      case BuffKind::kExplosion:
        sounds.Raise(SoundKind::kExplosion, buff.pos, 1.0f);
        break;
      case BuffKind::kLightning:
        sounds.Raise(SoundKind::kLightning, buff.pos, 1.0f);
        // The rumble is in the thunder's own sound, a moment after its start.
        sounds.RaiseOnScreen(SoundKind::kThunder);
        break;
      case BuffKind::kFire:
        // A fire set to 0 by EndAllBuffs falls silent before its removal, while an endless one at
        // -1 is still heard.
        if (buff.duration != 0) sounds.Raise(SoundKind::kFire, buff.pos, 1.0f);
        break;
      default:
        break;
    }
  }
}

void HearWeather(const std::string& weatherName, SoundEvents& sounds) {
  struct Ambience {
    const char* weather;
    SoundKind kind;
  };
  static constexpr Ambience kAmbiences[] = {{"rain", SoundKind::kRain},
                                            {"storm", SoundKind::kStorm},
                                            {"snowstorm", SoundKind::kSnowStorm},
                                            {"firerain", SoundKind::kFireRain},
                                            {"bubble", SoundKind::kBubbles}};
  // The table's names are all different, so at most one ambience is raised per call.
  for (const Ambience& ambience : kAmbiences) {
    if (weatherName == ambience.weather) sounds.RaiseOnScreen(ambience.kind);
  }
}

}  // namespace tandem
