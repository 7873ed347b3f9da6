// The input tap around a backend: what it records is what the polls handed to the game, a
// recording played back stands in for the backend's own input poll for poll, and a watched
// solution stands in from the frame it starts while Escape stays the player's.
#include "platform/input_tap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless_platform.h"
#include "platform/key_codes.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;

// A headless backend whose own input is the script text, at 320 x 200.
std::unique_ptr<Platform> Backend(const TempDir& dir, const std::string& name,
                                  const std::string& script) {
  dir.Write(name, script);
  HeadlessOptions options;
  options.dataDirectory = dir.Path();
  options.inputScript = (dir.Path() / name).string();
  return std::make_unique<HeadlessPlatform>(options);
}

// What the game read in one frame.
struct Seen {
  std::vector<int> keys;
  int x = 0, y = 0, wheel = 0;
  bool left = false;
  int pads = 0;
  bool padA = false;
  bool operator==(const Seen&) const = default;
};

// Polls and flips like the frame loop does, and keeps what each frame's polls gave.
std::vector<Seen> Play(Platform& platform, int frames) {
  std::vector<Seen> seen;
  for (int frame = 0; frame < frames; ++frame) {
    platform.PollKeyboard();
    platform.PollMouse();
    platform.PollPads();
    Seen s;
    for (int code = 0; code < kKeyCount; ++code) {
      if (platform.KeyHeld(code)) s.keys.push_back(code);
    }
    s.x = platform.MouseX();
    s.y = platform.MouseY();
    s.wheel = platform.MouseWheel();
    s.left = platform.MouseButtonDown(MouseButton::kLeft);
    s.pads = platform.PadCount();
    s.padA = s.pads > 0 && platform.Pad(0).Held(PadButton::kA);
    seen.push_back(s);
    platform.FlipScreen();
  }
  return seen;
}

constexpr const char* kPlay =
    "1 key down 57\n"
    "3 key up 57\n"
    "2 mouse 900 150\n"  // beyond the screen's right edge: the game reads 319
    "4 button left down\n"
    "5 button left up\n"
    "6 wheel 2\n"
    "2 pad 4 plug Test Pad\n"
    "3 pad 4 button a down\n"
    "5 pad 4 button a up\n";

TEST(InputTap, ARecordingReplaysPollForPollOverAnotherBackendsInput) {
  TempDir dir("input_tap");
  InputTapOptions recordOptions;
  recordOptions.recordPath = (dir.Path() / "run.rec").string();
  recordOptions.recordStart = {9, "levels\\world_2.lvl"};
  std::vector<Seen> recorded;
  {
    InputTap tap(Backend(dir, "play.txt", kPlay), recordOptions);
    ASSERT_TRUE(tap.OpenScreen(320, 200, true, "t"));
    recorded = Play(tap, 8);
    EXPECT_TRUE(tap.FinishRecording());
  }
  ASSERT_EQ(recorded.size(), 8u);
  EXPECT_EQ(recorded[1].keys, std::vector<int>{57});
  EXPECT_EQ(recorded[2].x, 319);
  EXPECT_TRUE(recorded[3].padA);
  const std::string text = dir.Read("run.rec");
  EXPECT_NE(text.find("seed 9\nlevel levels\\world_2.lvl\nscreen 320 200 windowed\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("1 key down 57\n"), std::string::npos) << text;

  // Played back over a backend whose own player holds A all along, the game reads the recording.
  InputTapOptions replayOptions;
  replayOptions.replayPath = (dir.Path() / "run.rec").string();
  InputTap replay(Backend(dir, "other.txt", "0 key down 30\n0 mouse 10 10\n"), replayOptions);
  ASSERT_TRUE(replay.OpenScreen(320, 200, true, "t"));
  EXPECT_EQ(Play(replay, 8), recorded);
}

TEST(InputTap, AWatchedSolutionStandsInUntilStoppedAndEscapeStaysThePlayers) {
  TempDir dir("input_tap_watch");
  dir.Write("solutions/mine.rec", "seed 4\nlevel levels\\mine.lvl\n1 key down 57\n1 mouse 40 50\n");
  // The player holds A from the start and Escape from frame 3.
  InputTap tap(Backend(dir, "own.txt", "0 key down 30\n3 key down 1\n"), InputTapOptions{});
  ASSERT_TRUE(tap.OpenScreen(320, 200, true, "t"));
  Play(tap, 2);
  EXPECT_TRUE(tap.KeyHeld(30));

  ReplayStart start;
  ASSERT_TRUE(tap.StartReplay("solutions\\mine.rec", start));
  EXPECT_EQ(start.seed, 4u);
  EXPECT_EQ(start.level, "levels\\mine.lvl");
  const std::vector<Seen> watched = Play(tap, 3);  // frames 2, 3, 4: the solution's 0, 1, 2
  EXPECT_EQ(watched[0].keys, std::vector<int>{});
  EXPECT_EQ(watched[1].keys, (std::vector<int>{kKeyEscape, 57}));
  EXPECT_EQ(watched[1].x, 40);
  EXPECT_EQ(watched[1].y, 50);

  tap.StopReplay();
  Play(tap, 1);
  EXPECT_TRUE(tap.KeyHeld(30));
  EXPECT_FALSE(tap.KeyHeld(57));
  ReplayStart none;
  EXPECT_FALSE(tap.StartReplay("solutions\\missing.rec", none));
}

}  // namespace
}  // namespace tandem
