/*
 * Checks how key and pad state becomes the 16-bit input sent online, how two sides' bits become
 * one frame's input, and how the command line chooses host or join. ReadOnlineInput packs the
 * local player's actions and the game keys into one word. FrameInputOf then takes both sides'
 * words of this frame and of the frame before it.
 */
#include "shell/online_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/key_map.h"
#include "gameplay/pad_control.h"
#include "shell/run_options.h"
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
  // 203 gives bit 0 and the pad's shock gives bit 5, although that pad belongs to index 1. 30
  // leaves no bit, and 3, 28 and 46 give the three game keys.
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
  // Both sides' words of this frame come first, then both of the frame before. Player 1 had grab
  // and no longer has it, so grab counts as released.
  const FrameInput input =
      FrameInputOf(jump | kOnlineCameraMode, grab | kOnlineReverse | kOnlineCameraMode, jump | grab, jump);
  EXPECT_TRUE(input.players[0].Held(PlayerAction::kJump));
  EXPECT_TRUE(input.players[0].Released(PlayerAction::kGrab));
  EXPECT_FALSE(input.players[0].Released(PlayerAction::kJump));
  EXPECT_TRUE(input.players[1].Held(PlayerAction::kGrab));
  EXPECT_TRUE(input.players[1].Released(PlayerAction::kJump));
  EXPECT_TRUE(input.reverseMotion);
  EXPECT_FALSE(input.noGravity);
  // Both sides pressed the key in the same frame, so the steps add up: 1 + 1.
  EXPECT_EQ(input.cameraModeSteps, 2);
}

}  // namespace
}  // namespace tandem

namespace tandem {
namespace {

TEST(OnlineOptions, HostAndJoinTakeAnOptionalPortAndRefuseNonsense) {
  struct Case {
    std::vector<const char*> argv;
    bool ok;
    bool host;
    std::string join;
    uint16_t port;
  };
  // Port 0 means that none was given. An option after --host is not taken for a port, and 70000
  // does not fit in 16 bits.
  const Case cases[] = {
      {{"tandem", "--host"}, true, true, "", 0},
      {{"tandem", "--host", "4000", "--delay", "0"}, true, true, "", 4000},
      {{"tandem", "--host", "--headless"}, true, true, "", 0},
      {{"tandem", "--join", "192.168.1.7"}, true, false, "192.168.1.7", 0},
      {{"tandem", "--join", "example.org:4001"}, true, false, "example.org", 4001},
      {{"tandem", "--host", "70000"}, false, false, "", 0},
      {{"tandem", "--join", ":4000"}, false, false, "", 0},
      {{"tandem", "--join", "a:b"}, false, false, "", 0},
      {{"tandem", "--join"}, false, false, "", 0},
      {{"tandem", "--host", "--join", "a"}, false, false, "", 0},
      {{"tandem", "--host", "--delay", "4"}, false, false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.size() > 1 ? std::string(c.argv[1]) + " " + (c.argv.size() > 2 ? c.argv[2] : "") : "");
    RunOptions options;
    std::string error;
    ASSERT_EQ(ParseRunOptions(static_cast<int>(c.argv.size()), c.argv.data(), options, error), c.ok)
        << error;
    // After a refusal the options are left unchecked.
    if (!c.ok) continue;
    EXPECT_EQ(options.host, c.host);
    EXPECT_EQ(options.join, c.join);
    EXPECT_EQ(options.port, c.port);
  }
}

}  // namespace
}  // namespace tandem
