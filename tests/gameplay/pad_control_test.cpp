/*
 * Checks how pads are shared between the two players and how their buttons and axes become held
 * and released actions. The first test asks PadIndexFor directly; the others write an input
 * script, start a headless platform on it and step it frame by frame. After each step they read
 * the control's per-player state and its leave and pause flags.
 */
#include "gameplay/pad_control.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/backend/headless_platform.h"
#include "platform/test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;

// Players and pads are both counted from 0 here, and -1 means the player has no pad. A lone pad
// gives player 2 index 0; a third pad changes nothing.
TEST(PadControl, OnePadSteersPlayerTwoAndTwoPadsSteerBoth) {
  struct Case {
    int padCount, player1, player2;
  };
  for (const Case& c : {Case{0, -1, -1}, Case{1, -1, 0}, Case{2, 0, 1}, Case{3, 0, 1}}) {
    EXPECT_EQ(PadIndexFor(0, c.padCount), c.player1) << c.padCount << " pads";
    EXPECT_EQ(PadIndexFor(1, c.padCount), c.player2) << c.padCount << " pads";
  }
}

// Pads played from an input script through the headless backend, one poll per frame.
class PadControlRun : public ::testing::Test {
 protected:
  PadControlRun() : dir_("pads") {}

  // Must run before the first Frame(), which uses the platform created here.
  void Play(const std::string& script) {
    const auto path = dir_.Path() / "pads.txt";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the platform is given its path.
    std::ofstream(path, std::ios::binary) << script;
    HeadlessOptions options;
    options.dataDirectory = dir_.Path();
    options.inputScript = path.string();
    platform_ = std::make_unique<HeadlessPlatform>(options);
  }

  // Polls the pads at the next frame and updates the control.
  void Frame() {
    // The control reads what this poll gathered, so the poll comes first. Script frame numbers
    // count these calls from 0.
    platform_->PollPads();
    UpdatePadControl(control_, *platform_);
    platform_->FlipScreen();
  }

  TempDir dir_;
  // Declared after dir_, so it is destroyed before the directory that holds its script.
  std::unique_ptr<HeadlessPlatform> platform_;
  PadControl control_;
};

TEST_F(PadControlRun, APadPluggedInMidLevelTakesPlayerTwoThenPlayerOneWhenASecondComes) {
  Play(
      "1 pad 7 plug First Pad\n"
      "1 pad 7 button a down\n"
      "1 pad 7 axis leftx -20000\n"
      "3 pad 8 plug\n"
      "3 pad 8 axis lefty 30000\n");
  Frame();  // frame 0: no pad yet
  // Device 0 stands for no pad, which is why the scripts use ids from 1 up.
  EXPECT_EQ(control_.players[0].device, 0);
  EXPECT_EQ(control_.players[1].device, 0);
  Frame();  // frame 1: one pad, player 2's
  EXPECT_EQ(control_.players[0].device, 0);
  EXPECT_EQ(control_.players[1].device, 7);
  EXPECT_TRUE(control_.players[1].Held(PlayerAction::kJump));
  EXPECT_TRUE(control_.players[1].Held(PlayerAction::kLeft));
  EXPECT_FALSE(control_.players[1].Held(PlayerAction::kRight));
  EXPECT_FALSE(control_.players[0].Held(PlayerAction::kJump));
  EXPECT_EQ(platform_->Pad(0).name, "First Pad");
  Frame();
  Frame();  // frame 3: the first pad moves to player 1, the second slides for player 2
  EXPECT_EQ(control_.players[0].device, 7);
  EXPECT_EQ(control_.players[1].device, 8);
  // Button a has been down since frame 1, so the hold moves to player 1 along with the pad,
  // without a new press.
  EXPECT_TRUE(control_.players[0].Held(PlayerAction::kJump));
  EXPECT_TRUE(control_.players[1].Held(PlayerAction::kSlide));
  // Player 2 no longer has the first pad: its jump and left are let go once.
  EXPECT_TRUE(control_.players[1].Released(PlayerAction::kJump));
  EXPECT_TRUE(control_.players[1].Released(PlayerAction::kLeft));
  // A release lasts for one update and is gone in the next.
  Frame();
  EXPECT_FALSE(control_.players[1].Released(PlayerAction::kJump));
}

TEST_F(PadControlRun, APadUnpluggedMidLevelLetsGoAndTheOtherTakesPlayerTwo) {
  Play(
      "0 pad 1 plug\n0 pad 2 plug\n"
      "0 pad 1 button x down\n0 pad 1 button dpright down\n"
      "0 pad 2 button y down\n"
      "2 pad 1 unplug\n");
  Frame();
  Frame();
  EXPECT_TRUE(control_.players[0].Held(PlayerAction::kGrab));
  EXPECT_TRUE(control_.players[0].Held(PlayerAction::kRight));
  EXPECT_TRUE(control_.players[1].Held(PlayerAction::kShock));
  Frame();  // frame 2: pad 1 is gone
  EXPECT_EQ(control_.players[0].device, 0);
  EXPECT_TRUE(control_.players[0].Released(PlayerAction::kGrab));
  EXPECT_TRUE(control_.players[0].Released(PlayerAction::kRight));
  EXPECT_FALSE(control_.players[0].Held(PlayerAction::kGrab));
  EXPECT_EQ(control_.players[1].device, 2);
  // With one pad left, PadIndexFor gives player 2 index 0 instead of 1, but the device is still 2,
  // so shock stays held and no release is reported.
  EXPECT_TRUE(control_.players[1].Held(PlayerAction::kShock));
  EXPECT_FALSE(control_.players[1].Released(PlayerAction::kShock));
}

TEST_F(PadControlRun, AButtonTappedBetweenPollsIsHeldOnceAndStartLeavesOrPauses) {
  Play(
      "0 pad 1 plug\n"
      "1 pad 1 button a down\n1 pad 1 button a up\n"  // within one poll
      "3 pad 1 button start tap\n"                    // a short press: leave
      "10 pad 1 button start down\n");                // held: pause after 30 frames
  Frame();
  Frame();
  // Press and release both came before this poll, yet the tap still counts as held for one frame
  // and is released in the next.
  EXPECT_TRUE(control_.players[1].Held(PlayerAction::kJump));
  Frame();
  EXPECT_TRUE(control_.players[1].Released(PlayerAction::kJump));
  int leaves = 0, pauses = 0, pauseFrame = 0;
  // Frames 0 to 2 have already run, so the loop variable matches the script's frame numbers.
  for (int frame = 3; frame < 60; ++frame) {
    Frame();
    leaves += control_.leaveLevel ? 1 : 0;
    if (control_.togglePause) {
      ++pauses;
      pauseFrame = frame;
    }
    if (frame == 4) {
      // The tap at frame 3 leaves only once start is seen released, one frame later.
      EXPECT_TRUE(control_.leaveLevel);
    }
  }
  EXPECT_EQ(leaves, 1);
  // Start stays down until the loop ends, so a long hold must toggle the pause once and not
  // repeat.
  EXPECT_EQ(pauses, 1);
  // The frame of the press counts as the first one held: with 30 hold frames, 10 + 30 - 1 = 39.
  EXPECT_EQ(pauseFrame, 10 + PadControl::kPauseHoldFrames - 1);
}

}  // namespace
}  // namespace tandem
