#include "shell/online_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/key_map.h"
#include "gameplay/pad_control.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

TEST(OnlineInput, TheLocalPlayerUsesItsPlayerOneKeysOrAnyPad) {
  support::TempDir data;
  support::FakePlatform platform(data.Path());
  KeyMap keys;
  keys.Set("left", 203);
  keys.Set("jump", 200);
  keys.Set("left2", 30);  // player 2's keys do nothing online
  PadControl pads;
  platform.heldKeys = {203, 30, 3};
  platform.releasedKeys = {28, 46};
  pads.players[1].held[static_cast<int>(PlayerAction::kShock)] = true;
  const uint16_t bits = ReadOnlineInput(platform, keys, pads);
  EXPECT_EQ(bits & kOnlineActionBits, (1u << 0) | (1u << 5));
  EXPECT_EQ(bits & ~kOnlineActionBits, kOnlineRestart | kOnlineNoGravity | kOnlineCameraMode);
}

TEST(OnlineInput, ActionsLetGoComeFromTheFrameBeforeAndGameKeysFromEitherSide) {
  const uint16_t jump = 1u << static_cast<int>(PlayerAction::kJump);
  const uint16_t grab = 1u << static_cast<int>(PlayerAction::kGrab);
  const FrameInput input =
      FrameInputOf(jump | kOnlineCameraMode, grab | kOnlineReverse | kOnlineCameraMode, jump | grab, jump);
  EXPECT_TRUE(input.players[0].Held(PlayerAction::kJump));
  EXPECT_TRUE(input.players[0].Released(PlayerAction::kGrab));
  EXPECT_FALSE(input.players[0].Released(PlayerAction::kJump));
  EXPECT_TRUE(input.players[1].Held(PlayerAction::kGrab));
  EXPECT_TRUE(input.players[1].Released(PlayerAction::kJump));
  EXPECT_TRUE(input.reverseMotion);
  EXPECT_FALSE(input.noGravity);
  EXPECT_EQ(input.cameraModeSteps, 2);
}

}  // namespace
}  // namespace tandem
