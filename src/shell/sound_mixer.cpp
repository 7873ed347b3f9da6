#include "shell/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "frontend/settings.h"
#include "frontend/settings_step.h"
#include "gameplay/camera.h"
#include "gameplay/view_projection.h"
#include "gui/window.h"
#include "physics/world.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "shell/contexts.h"
#include "shell/fps.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr int64_t kNeverStarted = std::numeric_limits<int64_t>::min() / 2;
// World positions past this are nowhere near a screen.
constexpr double kSoundFarAway = 1.0e8;
constexpr double kOffScreenFactor = 0.5;  // just past the screen's edge
constexpr double kPanWidth = 0.8;         // the screen's edges pan this far, not fully
constexpr int kVolumeSpread = 10;         // percent a play's volume varies
constexpr double kQuietest = 0.01;        // below this a sound is not worth a voice

// In the order of SoundKind. The ambiences and the fire restart a little before their sound
// ends, so that one play fades into the next.
constexpr SoundMix kSoundMix[kSoundKindCount] = {
    {4, 3, 20, 400.0f, 0.8f, true},   // impact_wood
    {4, 3, 30, 400.0f, 0.7f, true},   // impact_metal
    {3, 4, 20, 400.0f, 0.7f, true},   // impact_wheel
    {3, 4, 20, 400.0f, 0.7f, true},   // impact_player
    {4, 3, 25, 400.0f, 0.8f, true},   // impact_rock
    {2, 6, 18, 1.0f, 0.6f, true},     // jump
    {2, 10, 25, 1.0f, 0.5f, true},    // slide
    {2, 6, 12, 1.0f, 0.6f, true},     // grab
    {2, 6, 12, 1.0f, 0.5f, true},     // let_go
    {1, 12, 15, 1.0f, 0.35f, true},   // shock_charge
    {2, 6, 30, 1.0f, 0.8f, true},     // shock_release
    {3, 8, 30, 15.0f, 0.8f, true},    // water_enter
    {3, 8, 25, 15.0f, 0.5f, true},    // water_leave
    {2, 10, 40, 10.0f, 0.7f, true},   // portal
    {4, 4, 90, 1.0f, 1.0f, true},     // explosion
    {3, 5, 30, 1000.0f, 0.6f, true},  // debris
    {3, 26, 36, 1.0f, 0.35f, true},   // fire
    {2, 10, 45, 1.0f, 0.9f, true},    // lightning
    {2, 30, 150, 1.0f, 0.9f, true},   // thunder
    {2, 60, 72, 1.0f, 0.25f, false},  // rain
    {2, 60, 72, 1.0f, 0.3f, false},   // storm
    {2, 60, 72, 1.0f, 0.25f, false},  // snowstorm
    {2, 60, 72, 1.0f, 0.3f, false},   // firerain
    {2, 60, 72, 1.0f, 0.25f, false},  // bubbles
    {1, 10, 30, 1.0f, 0.6f, false},   // tip
    {1, 60, 120, 1.0f, 0.8f, false},  // level_finished
    {2, 4, 10, 1.0f, 0.7f, false},    // menu_click
    {2, 4, 15, 1.0f, 0.5f, false},    // window_open
    {2, 4, 15, 1.0f, 0.5f, false},    // window_close
};

struct HeardEvent {
  int event;
  double volume;  // 0-1 before the settings
  int pan;
};

int VolumePercent(int value) { return std::clamp(value, 0, 100); }

// Where an event is heard: its loudness from its strength, its place on the screen.
HeardEvent HearEvent(const SoundEvent& event, int index, const View& view) {
  const SoundMix& mix = kSoundMix[static_cast<int>(event.kind)];
  const double share = std::clamp(static_cast<double>(event.strength) / mix.full, 0.0, 1.0);
  HeardEvent heard{index, mix.loudness * std::sqrt(share), 0};
  if (event.screen) return heard;
  if (std::fabs(event.pos.x) > kSoundFarAway || std::fabs(event.pos.y) > kSoundFarAway) {
    heard.volume = 0.0;
    return heard;
  }
  // The view scales by 1 - z about its centre, less the camera position.
  const double x = event.pos.x + view.z * (view.centre.x - event.pos.x) - view.camX;
  const double y = event.pos.y + view.z * (view.centre.y - event.pos.y) - view.camY;
  const double width = std::max(view.width, 1.0), height = std::max(view.height, 1.0);
  const double across = std::clamp((x - width / 2.0) / (width / 2.0), -1.0, 1.0);
  heard.pan = static_cast<int>(std::lround(across * kPanWidth * 100.0));
  const double outside = std::max({0.0, -x, x - width, -y, y - height});
  if (outside > 0.0) {
    heard.volume *= kOffScreenFactor * std::max(0.0, 1.0 - outside / width);
  }
  return heard;
}

int LiveVoices(const SoundMixer& mixer, int kind) {
  int live = 0;
  for (int64_t end : mixer.voiceEnds[kind]) live += end > mixer.frame ? 1 : 0;
  return live;
}

int ChooseVariant(SoundMixer& mixer, int kind, Random& random) {
  const int variants = SoundVariants(static_cast<SoundKind>(kind));
  if (variants <= 1) return 0;
  // The same variant twice in a row sounds mechanical: another is taken.
  int variant = mixer.lastVariant[kind] < 0 ? random(variants - 1) : random(variants - 2);
  if (mixer.lastVariant[kind] >= 0 && variant >= mixer.lastVariant[kind]) variant += 1;
  mixer.lastVariant[kind] = static_cast<int8_t>(variant);
  return variant;
}

}  // namespace

int EffectSound(SoundKind kind, int variant) {
  return kFirstEffectSound + static_cast<int>(kind) * kMaxSoundVariants + variant;
}

const SoundMix& MixOf(SoundKind kind) {
  const int k = std::clamp(static_cast<int>(kind), 0, kSoundKindCount - 1);
  return kSoundMix[k];
}

SoundMixer::SoundMixer() {
  lastStart.fill(kNeverStarted);
  lastVariant.fill(-1);
  for (auto& ends : voiceEnds) ends.fill(kNeverStarted);
}

int EffectsVolume(const Settings& settings) {
  if (settings.muted) return 0;
  return VolumePercent(settings.effectsVolume) * VolumePercent(settings.masterVolume) / 100;
}

int MusicVolume(const Settings& settings) {
  if (settings.muted) return 0;
  return VolumePercent(settings.soundVolume) * VolumePercent(settings.masterVolume) / 100;
}

void MixSounds(SoundMixer& mixer, const SoundEvents& events, const Camera& camera,
               const Settings& settings, Random& random) {
  mixer.frame += 1;
  mixer.requestCount = 0;
  const int effects = EffectsVolume(settings);
  if (effects <= 0 || events.Count() == 0) return;
  const auto whole = [](double v) {
    return static_cast<int32_t>(std::lround(std::clamp(v, -kSoundFarAway, kSoundFarAway)));
  };
  const View view =
      MakeView(camera, whole(camera.cameraPos.x), whole(camera.cameraPos.y), camera.zoom);
  std::array<HeardEvent, kMaxSoundEvents> heard;
  int count = 0;
  for (int k = 0; k < events.Count(); ++k) {
    const HeardEvent h = HearEvent(events[k], k, view);
    if (h.volume * effects / 100.0 >= kQuietest) heard[count++] = h;
  }
  // The loudest sounds get the voices; equal ones keep the order they were raised in.
  std::stable_sort(heard.begin(), heard.begin() + count,
                   [](const HeardEvent& a, const HeardEvent& b) { return a.volume > b.volume; });
  int live = 0;
  for (int kind = 0; kind < kSoundKindCount; ++kind) live += LiveVoices(mixer, kind);
  for (int k = 0; k < count && live < kEffectChannels; ++k) {
    const SoundEvent& event = events[heard[k].event];
    const int kind = static_cast<int>(event.kind);
    const SoundMix& mix = kSoundMix[kind];
    if (mixer.frame - mixer.lastStart[kind] < mix.gap) continue;
    const auto ends = mixer.voiceEnds[kind].begin();
    const auto endsStop = ends + std::min(mix.voices, kMaxVoicesPerKind);
    const auto freeVoice =
        std::find_if(ends, endsStop, [&mixer](int64_t end) { return end <= mixer.frame; });
    if (freeVoice == endsStop) continue;
    SoundRequest request;
    request.kind = event.kind;
    request.variant = ChooseVariant(mixer, kind, random);
    const double spread = 1.0 + (random(2 * kVolumeSpread) - kVolumeSpread) / 100.0;
    request.volume =
        VolumePercent(static_cast<int>(std::lround(heard[k].volume * spread * effects)));
    if (request.volume <= 0) continue;
    request.pan = heard[k].pan;
    request.pitch = mix.varyPitch ? random(2 * 2) - 2 : 0;
    *freeVoice = mixer.frame + mix.length;
    mixer.lastStart[kind] = mixer.frame;
    mixer.requests[mixer.requestCount++] = request;
    live += 1;
  }
}

void LoadSoundEffects(Platform& platform, SoundMixer& mixer) {
  mixer.loaded = true;
  for (int kind = 0; kind < kSoundKindCount; ++kind) {
    const SoundKind k = static_cast<SoundKind>(kind);
    for (int v = 0; v < SoundVariants(k); ++v) {
      const std::string path =
          std::string("Sounds\\FX\\") + SoundKindName(k) + "_" + std::to_string(v + 1) + ".wav";
      if (!platform.LoadSound(EffectSound(k, v), path)) {
        mixer.loaded = false;
      }
    }
  }
}

void PlayFrameSounds(Game& game) {
  Settings& settings = game.settings;
  SoundMixer& mixer = game.sound;
  // F8 mutes and unmutes the music and the effects.
  if (game.platform.KeyReleased(kKeyF8)) {
    settings.muted = !settings.muted;
    // The simulation hears nothing of it: a failed write only keeps settings.ini as it was.
    SaveSettings(FrontendOf(game));
  }
  Gui& gui = game.sim.gui;
  SoundEvents& events = game.sim.world.sounds;
  const bool heard = !game.sim.resimulating;
  if (heard && gui.windowsOpened > 0) events.RaiseOnScreen(SoundKind::kWindowOpen);
  if (heard && gui.windowsClosed > 0) events.RaiseOnScreen(SoundKind::kWindowClose);
  gui.windowsOpened = 0;
  gui.windowsClosed = 0;
  if (!heard) {
    mixer.requestCount = 0;
    return;
  }
  MixSounds(mixer, events, game.sim.camera, settings, game.render.random);
  for (int k = 0; k < mixer.requestCount; ++k) {
    const SoundRequest& r = mixer.requests[k];
    game.platform.PlayEffect(EffectSound(r.kind, r.variant), r.volume, r.pan, r.pitch);
  }
  const int music = MusicVolume(settings);
  if (music != mixer.appliedMusicVolume) {
    SetBackgroundVolume(game.platform, music);
    mixer.appliedMusicVolume = music;
  }
}

}  // namespace tandem
