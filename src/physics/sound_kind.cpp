#include "physics/sound_kind.h"

namespace tandem {

namespace {

constexpr const char* kSoundKindNames[kSoundKindCount] = {
    "impact_wood",    "impact_metal", "impact_wheel", "impact_player", "impact_rock",
    "jump",           "slide",        "grab",         "let_go",        "shock_charge",
    "shock_release",  "water_enter",  "water_leave",  "portal",        "explosion",
    "debris",         "fire",         "lightning",    "thunder",       "rain",
    "storm",          "snowstorm",    "firerain",     "bubbles",       "tip",
    "level_finished", "menu_click",   "window_open",  "window_close"};

// In the order of SoundKind.
constexpr int kSoundVariants[kSoundKindCount] = {
    4, 4, 3, 3, 4,  // impacts: wood, metal, wheel, player, rock
    3, 2, 2, 2, 2,  // jump, slide, grab, let go, shock charging
    3, 3, 2, 2, 3,  // shock released, water enter, water leave, portal, explosion
    3, 3, 2, 2, 2,  // debris, fire, lightning, thunder, rain
    2, 2, 2, 2, 2,  // storm, snowstorm, fire rain, bubbles, tip
    2, 3, 2, 2};    // level finished, menu click, window open, window close

}  // namespace

int SoundVariants(SoundKind kind) {
  const int k = static_cast<int>(kind);
  return k >= 0 && k < kSoundKindCount ? kSoundVariants[k] : 0;
}

const char* SoundKindName(SoundKind kind) {
  const int k = static_cast<int>(kind);
  return k >= 0 && k < kSoundKindCount ? kSoundKindNames[k] : "";
}

}  // namespace tandem
