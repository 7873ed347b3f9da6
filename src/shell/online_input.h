#pragma once

#include <cstdint>

#include "gameplay/frame_input.h"

namespace tandem {

class KeyMap;
class Platform;
struct PadControl;

// One side's input of an online frame, as it travels: the six actions (bits 0 to 5, in the
// order of PlayerAction) and the keys of the game that change the simulation.
enum OnlineInputBit : uint16_t {
  kOnlineRestart = 1u << 6,       // Return let go: the level starts again
  kOnlinePause = 1u << 7,         // the pause key let go, or Start held: pause or resume
  kOnlineRemoveLiquid = 1u << 8,  // L let go
  kOnlineReverse = 1u << 9,       // "1" let go: all motion reverses
  kOnlineNoGravity = 1u << 10,    // "2" held
  kOnlineZoomIn = 1u << 11,       // numpad + held
  kOnlineZoomOut = 1u << 12,      // numpad - held
  kOnlineCameraMode = 1u << 13,   // P or C let go
};
inline constexpr uint16_t kOnlineActionBits = 0x3F;

// This machine's input for its own player: its player-1 keys, or any pad it has.
uint16_t ReadOnlineInput(const Platform& platform, const KeyMap& keyMap, const PadControl& pads);

// The players' input of a frame from both sides' bits and their bits of the frame before (an
// action let go is one held then and not now). A key of the game counts from either side.
FrameInput FrameInputOf(uint16_t player1, uint16_t player2, uint16_t previous1,
                        uint16_t previous2);

}  // namespace tandem
