#pragma once

#include <array>
#include <cstdint>

#include "physics/sound_events.h"
#include "platform/platform.h"

namespace tandem {

class Platform;
class Random;
struct Camera;
struct Game;
struct Settings;

// The platform's sound number of a kind's first variant; the background tune is sound 0.
inline constexpr int kFirstEffectSound = 16;
// The platform's sound number of a kind's variant (0-based).
int EffectSound(SoundKind kind, int variant);
// The most voices any kind may sound at once.
inline constexpr int kMaxVoicesPerKind = 4;

// How a kind is mixed: voices at once, the minimum frames between two starts, how long one play
// lasts (frames), the strength that plays at full volume, how loud that is (0-1), and whether
// its pitch varies.
struct SoundMix {
  int voices;
  int gap;
  int length;
  float full;
  float loudness;
  bool varyPitch;
};
const SoundMix& MixOf(SoundKind kind);

// One sound the presentation asks the mixer to play: which variant (0-based), how loud (1-100),
// where (pan -100 left to 100 right) and a pitch in quarter tones.
struct SoundRequest {
  SoundKind kind = SoundKind::kImpactWood;
  int variant = 0;
  int volume = 0;
  int pan = 0;
  int pitch = 0;
};

// The presentation's memory of what it played: a frame counter of its own, when each kind last
// started, when each voice ends, and this frame's requests. None of it is simulated.
struct SoundMixer {
  SoundMixer();

  bool loaded = false;  // the effect sounds were loaded into the platform
  int64_t frame = 0;
  std::array<int64_t, kSoundKindCount> lastStart{};
  std::array<std::array<int64_t, kMaxVoicesPerKind>, kSoundKindCount> voiceEnds{};
  std::array<int8_t, kSoundKindCount> lastVariant{};
  std::array<SoundRequest, kEffectChannels> requests{};
  int requestCount = 0;
  int appliedMusicVolume = -1;  // what the tune's volume was last set to
};

// The volume effects play at (0-100): effects scaled by master, 0 when muted.
int EffectsVolume(const Settings& settings);
// The volume the background tune plays at (0-100): music scaled by master, 0 when muted.
int MusicVolume(const Settings& settings);

// Turns the frame's sound events into requests: the loudest first, each kind kept to its voices
// and to a minimum gap between starts, at most kEffectChannels voices in all. Volume follows the
// event's strength and the effects volume, and is fainter off screen (silent a screen's width
// away); pan follows the screen position; variant, a small pitch and volume spread come from
// the presentation's random generator.
void MixSounds(SoundMixer& mixer, const SoundEvents& events, const Camera& camera,
               const Settings& settings, Random& random);

// Loads every kind's variants from Sounds\FX\NAME_N.wav.
void LoadSoundEffects(Platform& platform, SoundMixer& mixer);

// The frame's sound step: the mute key, the windows' sounds, the mixing and the requests sent to
// the platform. A re-simulated frame asks for nothing.
void PlayFrameSounds(Game& game);

}  // namespace tandem
