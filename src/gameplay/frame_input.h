#pragma once

#include <array>
#include <cstdint>

#include "gameplay/pad_control.h"

namespace tandem {

// A player's six actions in one frame: held, and let go since the frame before (bit k is the
// action of PlayerAction k).
struct ActionBits {
  uint8_t held = 0;
  uint8_t released = 0;

  bool Held(PlayerAction action) const { return (held >> static_cast<int>(action)) & 1; }
  bool Released(PlayerAction action) const { return (released >> static_cast<int>(action)) & 1; }
};

// One frame's input for the players' updates when it does not come from this machine's devices
// (online play): what both players do and the fixed keys the updates read.
struct FrameInput {
  std::array<ActionBits, 2> players;  // player 1, player 2
  int mouseX = 0;  // game-screen pixels
  int mouseY = 0;
  bool removeLiquidBox = false;  // L let go
  bool zoomIn = false;           // numpad + held
  bool zoomOut = false;          // numpad - held
  int cameraModeSteps = 0;       // P and C let go: each steps the camera mode on
  bool reverseMotion = false;    // "1" let go
  bool noGravity = false;        // "2" held
  bool restart = false;          // Return let go: the level starts again
};

}  // namespace tandem
