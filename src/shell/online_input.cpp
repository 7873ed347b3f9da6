/*
 * Packs this machine's keys and pads into the 16 bits that travel to the partner, and unpacks both
 * sides' bits into one FrameInput for the simulation. Releases of actions are not sent; they are
 * derived from the bits of the frame before.
 */
#include "shell/online_input.h"

#include <string>

#include "gameplay/key_map.h"
#include "gameplay/pad_control.h"
#include "platform/key_codes.h"
#include "platform/platform.h"

namespace tandem {

namespace {

// The index is the bit number, so the order must match PlayerAction: left and jump held give 1 + 4
// = 5.
constexpr const char* kActionNames[kPlayerActionCount] = {"left", "right", "jump",
                                                          "slide", "grab", "shock"};

}  // namespace

uint16_t ReadOnlineInput(const Platform& platform, const KeyMap& keyMap, const PadControl& pads) {
  uint16_t bits = 0;
  for (int action = 0; action < kPlayerActionCount; ++action) {
    // A key of 0 means none is assigned; pads can still hold the action.
    const int16_t key = keyMap[kActionNames[action]];
    bool held = key != 0 && platform.KeyHeld(key);
    for (const PadActions& pad : pads.players) held = held || pad.held[action];
    if (held) bits |= static_cast<uint16_t>(1u << action);
  }
  if (platform.KeyReleased(kKeyReturn)) bits |= kOnlineRestart;
  if (platform.KeyReleased(kKeyPause) || pads.togglePause) bits |= kOnlinePause;
  if (platform.KeyReleased(kKeyL)) bits |= kOnlineRemoveLiquid;
  if (platform.KeyReleased(kKey1)) bits |= kOnlineReverse;
  if (platform.KeyHeld(kKey2)) bits |= kOnlineNoGravity;
  if (platform.KeyHeld(kKeyNumpadPlus)) bits |= kOnlineZoomIn;
  if (platform.KeyHeld(kKeyNumpadMinus)) bits |= kOnlineZoomOut;
  if (platform.KeyReleased(kKeyP) || platform.KeyReleased(kKeyC)) bits |= kOnlineCameraMode;
  return bits;
}

FrameInput FrameInputOf(uint16_t player1, uint16_t player2, uint16_t previous1,
                        uint16_t previous2) {
  FrameInput input;
  const uint16_t now[2] = {player1, player2};
  const uint16_t before[2] = {previous1, previous2};
  for (int player = 0; player < 2; ++player) {
    const uint8_t held = static_cast<uint8_t>(now[player] & kOnlineActionBits);
    const uint8_t heldBefore = static_cast<uint8_t>(before[player] & kOnlineActionBits);
    input.players[player].held = held;
    // Held before and not now: 0x03 followed by 0x01 gives 0x02, so right was released.
    input.players[player].released = static_cast<uint8_t>(heldBefore & ~held);
  }
  const uint16_t either = player1 | player2;
  input.removeLiquidBox = either & kOnlineRemoveLiquid;
  input.reverseMotion = either & kOnlineReverse;
  input.noGravity = either & kOnlineNoGravity;
  input.zoomIn = either & kOnlineZoomIn;
  input.zoomOut = either & kOnlineZoomOut;
  input.restart = either & kOnlineRestart;
  // Counted rather than merged: both players pressing in one frame gives 2 steps, where the
  // switches above take two presses as one.
  input.cameraModeSteps = ((player1 & kOnlineCameraMode) ? 1 : 0) + ((player2 & kOnlineCameraMode) ? 1 : 0);
  return input;
}

}  // namespace tandem
