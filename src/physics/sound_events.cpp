/*
 * Collects the sounds of a frame in a fixed table, keeping the stronger ones when a kind has no
 * room left. Both raise functions drop strengths that are not finite and hand over to Add, which
 * merges, appends or replaces. Each kind's slot list, count and cached weakest strength must
 * change in step with the table, since Add finds a kind's events through them alone.
 */
#include "physics/sound_events.h"

#include <algorithm>
#include <cmath>

namespace tandem {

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
  const auto& slots = slots_[kind];
  const int held = perKind_[kind];
  // The same body's sound of one kind is heard once, at its strongest.
  if (event.source != 0) {
    for (int k = 0; k < held; ++k) {
      SoundEvent& same = events_[slots[k]];
      if (same.source != event.source) continue;
      if (event.strength > same.strength) {
        same = event;
        // The event just strengthened may have been the kind's weakest, so the cached value is
        // searched for again.
        weakest_[kind] = WeakestOf(kind);
      }
      return;
    }
  }
  if (held < kMaxSoundsPerKind && count_ < kMaxSoundEvents) {
    // Clear leaves the cached strengths as they were, so a kind's first event must overwrite its
    // value whatever its own strength is.
    if (held == 0 || event.strength < weakest_[kind]) weakest_[kind] = event.strength;
    slots_[kind][held] = static_cast<uint8_t>(count_);
    events_[count_++] = event;
    perKind_[kind] += 1;
    return;
  }
  // Full: only a stronger sound than the kind's weakest gets in, in its place.
  if (held == 0 || !(event.strength > weakest_[kind])) return;
  int weakest = slots[0];
  for (int k = 1; k < held; ++k) {
    if (events_[slots[k]].strength < events_[weakest].strength) weakest = slots[k];
  }
  events_[weakest] = event;
  weakest_[kind] = WeakestOf(kind);
}

float SoundEvents::WeakestOf(int kind) const {
  float weakest = events_[slots_[kind][0]].strength;
  for (int k = 1; k < perKind_[kind]; ++k) {
    weakest = std::min(weakest, events_[slots_[kind][k]].strength);
  }
  return weakest;
}

}  // namespace tandem
