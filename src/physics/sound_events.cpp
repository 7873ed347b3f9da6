#include "physics/sound_events.h"

#include <cmath>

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

void SoundEvents::Raise(SoundKind kind, Vec2 pos, float strength, int32_t source) {
  if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(strength)) return;
  Add(SoundEvent{kind, false, source, pos, strength});
}

void SoundEvents::RaiseOnScreen(SoundKind kind, float strength) {
  if (!std::isfinite(strength)) return;
  Add(SoundEvent{kind, true, 0, Vec2{}, strength});
}

void SoundEvents::Clear() {
  count_ = 0;
  perKind_.fill(0);
}

void SoundEvents::Add(const SoundEvent& event) {
  const int kind = static_cast<int>(event.kind);
  if (kind < 0 || kind >= kSoundKindCount) return;
  // The same body's sound of one kind is heard once, at its strongest.
  if (event.source != 0 && perKind_[kind] > 0) {
    for (int k = 0; k < count_; ++k) {
      SoundEvent& held = events_[k];
      if (held.kind != event.kind || held.source != event.source) continue;
      if (event.strength > held.strength) {
        held = event;
        weakest_[kind] = WeakestOf(event.kind);
      }
      return;
    }
  }
  if (perKind_[kind] < kMaxSoundsPerKind && count_ < kMaxSoundEvents) {
    if (perKind_[kind] == 0 || event.strength < weakest_[kind]) weakest_[kind] = event.strength;
    events_[count_++] = event;
    perKind_[kind] += 1;
    return;
  }
  // Full: only a stronger sound than the kind's weakest gets in, in its place.
  if (perKind_[kind] == 0 || !(event.strength > weakest_[kind])) return;
  int weakest = -1;
  for (int k = 0; k < count_; ++k) {
    if (events_[k].kind != event.kind) continue;
    if (weakest < 0 || events_[k].strength < events_[weakest].strength) weakest = k;
  }
  events_[weakest] = event;
  weakest_[kind] = WeakestOf(event.kind);
}

float SoundEvents::WeakestOf(SoundKind kind) const {
  float weakest = 0.0f;
  bool found = false;
  for (int k = 0; k < count_; ++k) {
    if (events_[k].kind != kind) continue;
    if (!found || events_[k].strength < weakest) weakest = events_[k].strength;
    found = true;
  }
  return weakest;
}

}  // namespace tandem
