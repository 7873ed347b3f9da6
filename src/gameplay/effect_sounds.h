#pragma once

#include <string>

#include "physics/sound_events.h"

namespace tandem {

class BuffList;

// The buffs' sounds, heard just before the buffs update: an explosion and a lightning strike
// with its thunder once (their buffs live until that update), and a fire for every burning buff
// for as long as it lives (the table keeps the kind to a few voices).
void HearBuffs(const BuffList& buffs, SoundEvents& sounds);

// The ambience of the weather named ("rain", "storm", "snowstorm", "firerain", "bubble"), heard
// every frame everywhere; other weathers and none are quiet.
void HearWeather(const std::string& weatherName, SoundEvents& sounds);

}  // namespace tandem
