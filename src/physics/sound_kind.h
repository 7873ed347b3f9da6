#pragma once

#include <cstdint>

namespace tandem {

// What a sound is about. The order is the order of kSoundKindNames and of the sound files.
enum class SoundKind : uint8_t {
  kImpactWood,
  kImpactMetal,
  kImpactWheel,
  kImpactPlayer,
  kImpactRock,
  kJump,
  kSlide,
  kGrab,
  kLetGo,
  kShockCharge,
  kShockRelease,
  kWaterEnter,
  kWaterLeave,
  kPortal,
  kExplosion,
  kDebris,
  kFire,
  kLightning,
  kThunder,
  kRain,
  kStorm,
  kSnowStorm,
  kFireRain,
  kBubbles,
  kTip,
  kLevelFinished,
  kMenuClick,
  kWindowOpen,
  kWindowClose,
  kCount
};

inline constexpr int kSoundKindCount = static_cast<int>(SoundKind::kCount);

// The kinds' names, as the dump and the sound files write them.
const char* SoundKindName(SoundKind kind);
// How many recorded variants of a kind's sound there are (files NAME_1.wav .. NAME_n.wav).
int SoundVariants(SoundKind kind);
inline constexpr int kMaxSoundVariants = 4;

}  // namespace tandem
