#pragma once

#include <array>
#include <cstdint>

#include "physics/sound_kind.h"
#include "physics/vec2.h"

namespace tandem {

// One thing that was heard this frame: where, how hard (the kind's own measure: an impact, a
// speed, 1 for the kinds that have none), and which body made it (its id, 0 for none). A screen
// sound (a click, a window, a tip) has no place in the world and is heard in the middle.
struct SoundEvent {
  SoundKind kind = SoundKind::kImpactWood;
  bool screen = false;
  int32_t source = 0;
  Vec2 pos;
  float strength = 0.0f;
};

// The sounds the simulation raised this frame, for the presentation to hear. The simulation
// writes it and never reads it: it draws no random numbers for it and nothing waits on it. A
// kind keeps at most kMaxSoundsPerKind events and the table kMaxSoundEvents; past either, a new
// event only takes the place of its kind's weakest one when it is stronger. Events of one kind
// from the same body merge into one, the strongest.
inline constexpr int kMaxSoundEvents = 128;
inline constexpr int kMaxSoundsPerKind = 8;

class SoundEvents {
 public:
  // Raises a world sound at pos; source is the body's id (0: merges with nothing).
  void Raise(SoundKind kind, Vec2 pos, float strength, int32_t source = 0);
  // Raises a sound heard in the middle of the screen.
  void RaiseOnScreen(SoundKind kind, float strength = 1.0f);
  void Clear();

  int Count() const { return count_; }
  const SoundEvent& operator[](int k) const { return events_[k]; }
  const SoundEvent* begin() const { return events_.data(); }
  const SoundEvent* end() const { return events_.data() + count_; }
  int CountOf(SoundKind kind) const { return perKind_[static_cast<int>(kind)]; }

 private:
  void Add(const SoundEvent& event);
  float WeakestOf(int kind) const;  // of a kind that holds at least one event

  std::array<SoundEvent, kMaxSoundEvents> events_{};
  std::array<uint8_t, kSoundKindCount> perKind_{};
  std::array<float, kSoundKindCount> weakest_{};  // the weakest strength each kind holds
  // Where each kind's events are in the table, so that a raise looks at its own kind only.
  std::array<std::array<uint8_t, kMaxSoundsPerKind>, kSoundKindCount> slots_{};
  int count_ = 0;
};

}  // namespace tandem
