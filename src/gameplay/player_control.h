#pragma once

#include <array>

#include "gameplay/player.h"
#include "gameplay/sparks.h"

namespace tandem {

struct Camera;
struct EffectState;
struct FrameInput;
class KeyMap;
class Platform;
struct PadControl;
class Random;
struct World;

// What the players' frames read and move.
struct PlayerContext {
  Platform& platform;
  World& world;
  Camera& camera;
  std::array<Player, 2>& players;
  SparkList& sparks;
  Random& drawRandom;  // the presentation's generator, for what is only drawn
  EffectState& effectState;
  Random& random;
  const KeyMap& keyMap;
  const PadControl* pads = nullptr;  // the pads' actions of this frame, added to the keys
  // When set, the frame's whole input: the keys, pads and mouse are not read.
  const FrameInput* input = nullptr;
};

// Player 1's frame (keys, or the first of two pads): the mouse's world point, the liquid-box, zoom
// and camera keys, then steering, jump, shock and grab of the body of type "player". Reads the
// keyboard state the shell polled for this pass.
void UpdatePlayer1(const PlayerContext& ctx);

// Player 2's frame (keys, or the only or second pad): steering, jump, shock and grab of the body of
// type "player2", and its own keys 1 (reverse all motion) and 2 (no gravity for new particles while
// held). Only when both players were found.
void UpdatePlayer2(const PlayerContext& ctx);

}  // namespace tandem
