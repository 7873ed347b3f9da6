/*
 * Maps the polled pads to player actions and Start requests. UpdatePadControl is meant to run once
 * per frame on the same PadControl, because releases and the length of a Start press come from
 * what the call before left there.
 */
#include "gameplay/pad_control.h"

#include "platform/platform.h"

namespace tandem {

namespace {

// A stick counts as pushed past about a third of its way.
constexpr int kStickDeadZone = 12000;

// The stick adds to the buttons: negative x is left, positive y is down, and a value of exactly
// 12000 does not count.
std::array<bool, kPlayerActionCount> ActionsHeld(const PadState& pad) {
  const int x = pad.Axis(PadAxis::kLeftX);
  const int y = pad.Axis(PadAxis::kLeftY);
  std::array<bool, kPlayerActionCount> held{};
  auto set = [&held](PlayerAction action, bool value) { held[static_cast<int>(action)] = value; };
  set(PlayerAction::kLeft, pad.Held(PadButton::kDpadLeft) || x < -kStickDeadZone);
  set(PlayerAction::kRight, pad.Held(PadButton::kDpadRight) || x > kStickDeadZone);
  set(PlayerAction::kJump, pad.Held(PadButton::kA));
  set(PlayerAction::kSlide,
      pad.Held(PadButton::kB) || pad.Held(PadButton::kDpadDown) || y > kStickDeadZone);
  set(PlayerAction::kGrab, pad.Held(PadButton::kX) || pad.Held(PadButton::kRightShoulder));
  set(PlayerAction::kShock, pad.Held(PadButton::kY) || pad.Held(PadButton::kLeftShoulder));
  return held;
}

}  // namespace

int PadIndexFor(int player, int padCount) {
  if (padCount >= 2) return player;
  if (padCount == 1 && player == 1) return 0;
  return -1;
}

void UpdatePadControl(PadControl& control, const Platform& platform) {
  const int padCount = platform.PadCount();
  // Cleared once before the loop, so a request from either player's pad survives it.
  control.leaveLevel = false;
  control.togglePause = false;
  for (int player = 0; player < 2; ++player) {
    PadActions& actions = control.players[player];
    const int index = PadIndexFor(player, padCount);
    const PadState pad = index >= 0 ? platform.Pad(index) : PadState{};
    const std::array<bool, kPlayerActionCount> held = ActionsHeld(pad);
    int32_t& startFrames = control.startFrames[player];
    // Must precede the update of actions.device. Frames counted on another pad would otherwise
    // make a short press here and leave the level.
    if (pad.device != actions.device) startFrames = 0;
    // A pad pulled out or handed to the other player lets go of everything it held.
    for (int k = 0; k < kPlayerActionCount; ++k) {
      actions.released[k] = actions.held[k] && !held[k];
    }
    // Stored only after the releases are found, since they compare the old held with the new.
    actions.held = held;
    actions.device = pad.device;

    if (pad.Held(PadButton::kStart)) {
      startFrames += 1;
      // Equality makes this fire once per press, however long Start stays down. Let go after 29
      // frames it leaves the level; after 30 it has paused and letting go does nothing.
      if (startFrames == PadControl::kPauseHoldFrames) control.togglePause = true;
    } else {
      if (startFrames > 0 && startFrames < PadControl::kPauseHoldFrames) control.leaveLevel = true;
      startFrames = 0;
    }
  }
}

}  // namespace tandem
