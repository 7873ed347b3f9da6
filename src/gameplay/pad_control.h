#pragma once

#include <array>
#include <cstdint>

namespace tandem {

class Platform;

// A player's six actions, in the order of the key bindings.
enum class PlayerAction { kLeft, kRight, kJump, kSlide, kGrab, kShock, kCount };
inline constexpr int kPlayerActionCount = static_cast<int>(PlayerAction::kCount);

// What a pad asks of one player this frame.
struct PadActions {
  int device = 0;  // the pad steering this player; 0: none, the keyboard alone
  std::array<bool, kPlayerActionCount> held{};
  std::array<bool, kPlayerActionCount> released{};  // held last frame, not any more

  bool Held(PlayerAction action) const { return held[static_cast<int>(action)]; }
  bool Released(PlayerAction action) const { return released[static_cast<int>(action)]; }
};

// The pads' part of a frame: which pad steers which player, their actions, and Start. A short
// press of Start leaves the level like Escape; held for kPauseHoldFrames it pauses or resumes.
struct PadControl {
  static constexpr int kPauseHoldFrames = 30;
  std::array<PadActions, 2> players;     // player 1, player 2
  std::array<int32_t, 2> startFrames{};  // frames Start has been held on each player's pad
  bool leaveLevel = false;               // Start let go after a short press this frame
  bool togglePause = false;              // Start held long enough this frame
};

// The pad steering a player (0 or 1) among padCount pads plugged in, as an index in plug-in order;
// -1 for none. One pad steers player 2; with two, the first plugged in steers player 1.
int PadIndexFor(int player, int padCount);

// Reads the pads the platform polled and fills this frame's actions. Stick and d-pad roll and
// slide; A jumps, B slides, X or the right shoulder grabs, Y or the left shoulder shocks.
void UpdatePadControl(PadControl& control, const Platform& platform);

}  // namespace tandem
