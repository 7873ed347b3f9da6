/*
 * Plays small input scripts and recordings through the headless platform and checks what a program
 * polling it sees of keys, typed text, mouse and wheel; a second group checks the clock, the quit
 * limit, message boxes, sound slots and display modes. Script text goes into a temp directory, the
 * platform reads it while being constructed, and FlipScreen or Sleep then moves the frame on by
 * one. Scripted events show up at a poll, not when their frame arrives, so the order of advance,
 * poll and query decides the result. A few cases drive the parser directly, without a platform.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/backend/headless_platform.h"
#include "platform/input_recorder.h"
#include "platform/input_script.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;

class HeadlessInputTest : public ::testing::Test {
 protected:
  HeadlessInputTest() : dir_("input") {}

  // A platform with a 640x480 screen reading the given script text.
  std::unique_ptr<HeadlessPlatform> WithScript(const std::string& script, int64_t frameLimit = 0) {
    const auto path = dir_.Path() / "script.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the platform's constructor reads it. Binary mode keeps a line break as one byte
    // on Windows too.
    std::ofstream(path, std::ios::binary) << script;
    HeadlessOptions options;
    options.dataDirectory = dir_.Path();
    options.inputScript = path.string();
    options.frameLimit = frameLimit;
    auto platform = std::make_unique<HeadlessPlatform>(options);
    // EXPECT and not ASSERT, because ASSERT expands to a bare return, which does not compile in a
    // function that returns a value.
    EXPECT_TRUE(platform->OpenScreen(640, 480, true, "t"));
    return platform;
  }

  TempDir dir_;
};

// A table row is the state after the poll of that frame. A tap at frame 3 is down at 3 and up at
// 4. A key counts as released for one poll and its character comes with the release: key 30 goes
// down at 0 and up at 2, so "a" appears at 2 and is gone at 3.
TEST_F(HeadlessInputTest, KeysHeldReleasedAndTextAcrossFrames) {
  auto p = WithScript(
      "# keys of a short run\n"
      "0 key down 30   # A\n"
      "\n"
      "2 key up 30\n"
      "3 key tap 57\n"
      "5 key down 17\n"
      "5 key down 16\n"
      "5 key down 28\n"
      "6 key up 17\n"
      "6 key up 16\n"
      "6 key up 28\n"
      "7 key tap 79\n");
  struct Frame {
    std::vector<int> held;
    std::vector<int> released;
    std::string text;
  };
  const Frame frames[] = {
      {{30}, {}, ""},       {{30}, {}, ""},    {{}, {30}, "a"}, {{57}, {}, ""},
      {{}, {57}, " "},      {{16, 17, 28}, {}, ""},
      {{}, {16, 17, 28}, "qw"},  // Return types nothing; key-code order, not script order
      {{79}, {}, ""},       {{}, {79}, "1"},   {{}, {}, ""},
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    EXPECT_EQ(p->FrameIndex(), static_cast<int64_t>(f));
    p->PollKeyboard();
    // Going through the whole code range also catches a key that changes without the script asking
    // for it.
    for (int code = 0; code < 256; ++code) {
      const auto& want = frames[f];
      const bool held = std::find(want.held.begin(), want.held.end(), code) != want.held.end();
      const bool released =
          std::find(want.released.begin(), want.released.end(), code) != want.released.end();
      EXPECT_EQ(p->KeyHeld(code), held) << code;
      EXPECT_EQ(p->KeyReleased(code), released) << code;
    }
    EXPECT_EQ(p->AnyKeyReleased(), !frames[f].released.empty());
    EXPECT_EQ(p->ReleasedKeysText(), frames[f].text);
    // The flip comes last so that row f is polled while FrameIndex is still f; flipping first
    // would skip the events of frame 0 in the first row.
    p->FlipScreen();
  }
  // The codes just outside 0 to 255 answer "not held".
  EXPECT_FALSE(p->KeyHeld(-1));
  EXPECT_FALSE(p->KeyHeld(256));
}

// A Sleep counts as one frame whatever its length, so two of them reach frame 2, where key 30 goes
// down, while the clock adds their 40 ms.
TEST_F(HeadlessInputTest, SleepsAdvanceTheScriptAndTapsAreSeenOnce) {
  auto p = WithScript("2 key down 30\n3 key tap 31\n");
  p->PollKeyboard();
  EXPECT_FALSE(p->KeyHeld(30));
  p->Sleep(20);
  p->Sleep(20);
  p->PollKeyboard();
  EXPECT_TRUE(p->KeyHeld(30));
  EXPECT_EQ(p->Ticks(), 40u);
  // The next poll comes late: down and up are both due, but the tap is still seen down once.
  p->Sleep(20);
  p->Sleep(20);
  p->Sleep(20);
  // Three more sleeps lead to frame 5, past the tap's press at 3 and its release at 4. This poll
  // takes the press and leaves the release for the next one, which needs no new frame to deliver
  // it.
  p->PollKeyboard();
  EXPECT_TRUE(p->KeyHeld(31));
  p->PollKeyboard();
  EXPECT_FALSE(p->KeyHeld(31));
  EXPECT_TRUE(p->KeyReleased(31));
  EXPECT_TRUE(p->KeyHeld(30));
}

// ReleasedKeysText compares with the keys seen at its own previous call, not with the previous
// poll. The first call must therefore happen while both keys are down; it is what makes the later
// release count as typed.
TEST_F(HeadlessInputTest, ReleasedTextNeedsTheKeySeenDownAtAnEarlierCall) {
  auto p = WithScript("0 key down 30\n0 key down 31\n2 key up 30\n2 key up 31\n");
  p->PollKeyboard();
  EXPECT_EQ(p->ReleasedKeysText(), "");  // S was down at this call, A too
  p->FlipScreen();
  p->PollKeyboard();
  p->FlipScreen();
  // Both keys come up at this poll. The poll after it would no longer report them through
  // KeyReleased, yet the text call below still finds them.
  p->PollKeyboard();
  // Poll without asking for text in between: the text still reports both, once.
  p->FlipScreen();
  p->PollKeyboard();
  EXPECT_EQ(p->ReleasedKeysText(), "as");
  EXPECT_EQ(p->ReleasedKeysText(), "");
}

// Keys type on a US layout with the Shift state of the moment they went down.
TEST_F(HeadlessInputTest, ShiftedKeysTypeTheirShiftedCharacter) {
  auto p = WithScript(
      "0 key down 42\n1 key tap 2\n1 key tap 30\n3 key up 42\n"  // Shift+1, Shift+A
      "4 key down 2\n5 key down 54\n6 key up 2\n6 key up 54\n");  // 1, then Shift while held
  std::string text;
  for (int frame = 0; frame < 8; ++frame) {
    p->PollKeyboard();
    text += p->ReleasedKeysText();
    p->FlipScreen();
  }
  EXPECT_EQ(text, "!A1");
}

// A poll changes a key once: a held key released and pressed again before the next poll is seen
// released by that poll and held again by the one after.
TEST_F(HeadlessInputTest, AKeyReleasedAndPressedAgainBetweenPollsIsSeenReleased) {
  auto p = WithScript("0 key down 30\n2 key up 30\n2 key down 30\n");
  p->PollKeyboard();
  EXPECT_TRUE(p->KeyHeld(30));
  p->Sleep(20);
  p->Sleep(20);
  // Frame 2 is reached and both events are due, but this poll stops at the release. The press
  // waits for the following poll, which runs in the same frame.
  p->PollKeyboard();
  EXPECT_FALSE(p->KeyHeld(30));
  EXPECT_TRUE(p->KeyReleased(30));
  p->PollKeyboard();
  EXPECT_TRUE(p->KeyHeld(30));
}

// A click whose press and release fall into the same poll is seen down by two polls, so that the
// windows see it pressed, held and released.
TEST_F(HeadlessInputTest, AClickWithinOnePollIsHeldForTwoPolls) {
  auto p = WithScript("0 mouse 10 10\n2 button left down\n2 button left up\n");
  std::vector<bool> left;
  for (int frame = 0; frame < 6; ++frame) {
    p->PollMouse();
    left.push_back(p->MouseButtonDown(MouseButton::kLeft));
    p->FlipScreen();
  }
  // Polls 2 and 3 see the button down. A "click" command differs: its release is set one frame
  // later, so a poll on each frame sees it down once, as the next test shows.
  EXPECT_EQ(left, (std::vector<bool>{false, false, true, true, false, false}));
}

// The first position is clamped to the 640x480 screen, giving (639, 0). Wheel notches of one frame
// add up (2 + 1 = 3) and are reported by one poll, so frame 2 shows -1 and frame 3 shows 0. The
// position stays until the next mouse command.
TEST_F(HeadlessInputTest, MouseIsClampedAndCountsWheelAndClicks) {
  auto p = WithScript(
      "0 mouse 5000 -20\n"
      "1 mouse 100 200\n"
      "1 click left\n"
      "1 wheel 2\n"
      "1 wheel 1\n"
      "2 wheel -1\n"
      "3 button right down\n"
      "5 button right up\n");
  struct Frame {
    int x, y;
    bool left, right;
    int wheel;
  };
  const Frame frames[] = {
      {639, 0, false, false, 0}, {100, 200, true, false, 3}, {100, 200, false, false, -1},
      {100, 200, false, true, 0}, {100, 200, false, true, 0}, {100, 200, false, false, 0},
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    p->PollMouse();
    EXPECT_EQ(p->MouseX(), frames[f].x);
    EXPECT_EQ(p->MouseY(), frames[f].y);
    EXPECT_EQ(p->MouseButtonDown(MouseButton::kLeft), frames[f].left);
    EXPECT_EQ(p->MouseButtonDown(MouseButton::kRight), frames[f].right);
    EXPECT_EQ(p->MouseWheel(), frames[f].wheel);
    p->FlipScreen();
  }
  p->CaptureMouse(true);
  EXPECT_TRUE(p->MouseCaptured());
  p->CaptureMouse(false);
  EXPECT_FALSE(p->MouseCaptured());
}

TEST_F(HeadlessInputTest, MalformedLinesAreReportedWithLineNumbersAndSkipped) {
  ::testing::internal::CaptureStderr();
  auto p = WithScript(
      "0 key down 30\n"
      "x key down 31\n"
      "1 key down 300\n"
      "1 jump\n"
      "1 key press 32\n"
      "1 click middle\n"
      "-1 key down 33\n"
      "1 mouse 3\n"
      "0 key down 34\n");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  for (int line = 2; line <= 8; ++line) {
    EXPECT_NE(errors.find("script.txt:" + std::to_string(line) + ":"), std::string::npos) << line;
  }
  EXPECT_EQ(errors.find("script.txt:1:"), std::string::npos);
  EXPECT_EQ(errors.find("script.txt:9:"), std::string::npos);
  p->PollKeyboard();
  EXPECT_TRUE(p->KeyHeld(30));
  // Key 34 stands after the bad lines, so finding it held shows that parsing went on to the end.
  EXPECT_TRUE(p->KeyHeld(34));
  EXPECT_FALSE(p->KeyHeld(31));
}

// A tap or click releases one frame after its own, so the last frame a 64-bit count can name is
// refused for every command; the frame before it still taps.
TEST_F(HeadlessInputTest, TheLastFrameIsRefusedSinceATapEndsAFrameLater) {
  ScriptedInput script;
  std::ostringstream errors;
  script.Parse(
      "9223372036854775807 key tap 30\n"
      "9223372036854775807 click left\n"
      "9223372036854775807 key down 31\n"
      "9223372036854775806 key tap 32\n",
      "s.txt", errors);
  for (int line = 1; line <= 3; ++line) {
    EXPECT_NE(errors.str().find("s.txt:" + std::to_string(line) + ": frame must be"),
              std::string::npos)
        << line;
  }
  EXPECT_EQ(errors.str().find("s.txt:4:"), std::string::npos);
  // The two events are the press of key 32 at the next-to-last frame and its release at the last
  // one. The refused lines leave nothing queued, not even half a tap.
  EXPECT_EQ(script.PendingKeyEvents(), 2u);
  KeyboardState keyboard;
  // One poll per frame takes one event each; the second reaches INT64_MAX itself, so the frame
  // comparison must hold there without adding to it.
  script.PollKeys(INT64_MAX - 1, keyboard);
  script.PollKeys(INT64_MAX, keyboard);
  EXPECT_EQ(script.PendingKeyEvents(), 0u);
}

TEST_F(HeadlessInputTest, MissingScriptIsReportedAndRunGoesOn) {
  ::testing::internal::CaptureStderr();
  HeadlessOptions options;
  options.inputScript = (dir_.Path() / "nowhere.txt").string();
  // The script is opened in the constructor, so the report is already captured here and no screen
  // has to be opened for it.
  HeadlessPlatform p(options);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("nowhere.txt"), std::string::npos);
  p.PollKeyboard();
  p.PollMouse();
  EXPECT_FALSE(p.AnyKeyReleased());
  EXPECT_EQ(p.MouseX(), 0);
}

// Wheel notches of one poll pile up to the largest int instead of wrapping round.
TEST_F(HeadlessInputTest, WheelNotchesSaturate) {
  auto p = WithScript(
      "0 wheel 2147483647\n"
      "0 wheel 2147483647\n"
      "1 wheel -2147483648\n"
      "1 wheel -2147483648\n"
      "1 wheel 5\n");
  p->PollMouse();
  EXPECT_EQ(p->MouseWheel(), INT32_MAX);
  p->FlipScreen();
  p->PollMouse();
  // Clamping happens at each notch, not on the final sum: two times the minimum stays at INT32_MIN
  // and the 5 then counts from there. Clamping a wider total at the end would give INT32_MIN.
  EXPECT_EQ(p->MouseWheel(), INT32_MIN + 5);
}

// What a recording writes of its start reads back the same: any seed, and level paths with "#",
// "%", blanks at either end or a line break.
TEST_F(HeadlessInputTest, ARecordingsStartReadsBackWhole) {
  // The seeds include 2^64 - 1 and 2^63, neither of which fits a signed 64-bit number. The empty
  // level must still set hasLevel, so that "recorded as empty" differs from "not recorded".
  const RecordingStart starts[] = {
      {18446744073709551615ULL, "levels\\mine\\a #1 level.lvl"},
      {0, " levels\\100% sure.lvl "},
      {9223372036854775808ULL, "levels\\two\nlines.lvl"},
      {42, ""},
  };
  for (const RecordingStart& start : starts) {
    const auto path = dir_.Path() / "run.rec";
    {
      InputRecorder recorder;
      ASSERT_TRUE(recorder.Open(path, start));
      // Closing comes before loading, so that what the recorder wrote is in the file when it is
      // read back.
      EXPECT_TRUE(recorder.Close());
    }
    std::ostringstream errors;
    ScriptedInput script;
    ASSERT_TRUE(script.Load(path, errors));
    EXPECT_EQ(errors.str(), "") << start.level;
    EXPECT_TRUE(script.Start().hasSeed);
    EXPECT_EQ(script.Start().seed, start.seed);
    EXPECT_TRUE(script.Start().hasLevel);
    EXPECT_EQ(script.Start().level, start.level);
  }
  std::ostringstream errors;
  ScriptedInput script;
  // The first seed is 2^64, one more than the type holds, and the second is negative. Both are
  // refused rather than wrapped round, so hasSeed stays false.
  script.Parse("seed 18446744073709551616\nseed -1\n", "s", errors);
  EXPECT_FALSE(script.Start().hasSeed);
  EXPECT_NE(errors.str().find("s:2: expected: seed S"), std::string::npos) << errors.str();
}

// A script file past the documented size is refused as a whole instead of read into memory.
TEST_F(HeadlessInputTest, AScriptPastTheSizeLimitIsRefused) {
  const auto path = dir_.Path() / "huge.rec";
  {
    std::ofstream(path, std::ios::binary) << "seed 7\n";
  }
  // The limit itself still fits and one byte more does not. Growing the file keeps its valid first
  // line, which lets the test show below that a refused file yields not even that seed.
  std::filesystem::resize_file(path, kMaxScriptBytes);  // sparse: no disk is filled
  std::string error;
  EXPECT_TRUE(ScriptFileFits(path, error));
  std::filesystem::resize_file(path, kMaxScriptBytes + 1);
  EXPECT_FALSE(ScriptFileFits(path, error));
  EXPECT_NE(error.find("more than the 32 MiB"), std::string::npos) << error;
  std::ostringstream errors;
  ScriptedInput script;
  EXPECT_FALSE(script.Load(path, errors));
  EXPECT_NE(errors.str().find("refused"), std::string::npos);
  EXPECT_FALSE(script.Start().hasSeed);
  // A missing file passes the size check, which refuses on size alone; that it cannot be read is
  // for the loading step to report.
  EXPECT_TRUE(ScriptFileFits(dir_.Path() / "missing.rec", error));
}

// Flips are turned into time from their total, at 60 per second and rounded down, so three give 50
// ms and not 3 x 16 = 48. Sleeps add their own milliseconds and a negative one adds none: two
// flips with 20, -4 and 7 make 33 + 27 = 60. It still counts as a frame.
TEST(HeadlessSystemTest, TicksCountFramesAndSleepsOnly) {
  struct Case {
    int flips;
    std::vector<int> sleeps;
    uint64_t ticks;
  };
  const Case cases[] = {
      {0, {}, 0}, {1, {}, 16}, {3, {}, 50}, {60, {}, 1000}, {3, {5}, 55}, {2, {20, -4, 7}, 60},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p{HeadlessOptions{}};
    for (int i = 0; i < c.flips; ++i) p.FlipScreen();
    for (int ms : c.sleeps) p.Sleep(ms);
    EXPECT_EQ(p.Ticks(), c.ticks) << c.flips << " flips";
    EXPECT_EQ(p.FrameIndex(), c.flips + static_cast<int64_t>(c.sleeps.size()));
  }
}

TEST(HeadlessSystemTest, FrameLimitAsksToQuitAfterThatManyFlips) {
  HeadlessOptions options;
  options.frameLimit = 3;
  HeadlessPlatform limited(options);
  for (int i = 0; i < 3; ++i) {
    // Before the third round two flips and two sleeps have passed, so FrameIndex is already past
    // the limit of 3, yet no quit is asked for: the limit counts flips.
    EXPECT_FALSE(limited.QuitRequested());
    limited.FlipScreen();
    limited.Sleep(10);
  }
  EXPECT_TRUE(limited.QuitRequested());
  // Waiting without drawing for longer than the run also ends it.
  HeadlessPlatform waiting(options);
  waiting.FlipScreen();
  // Two waits (40 ms) after the flip are still within the run of three frames, which lasts 50 ms;
  // the third makes 60 ms.
  for (int i = 0; i < 2; ++i) waiting.Sleep(20);
  EXPECT_FALSE(waiting.QuitRequested());
  waiting.Sleep(20);
  EXPECT_TRUE(waiting.QuitRequested());
  HeadlessPlatform unlimited{HeadlessOptions{}};
  for (int i = 0; i < 100; ++i) unlimited.FlipScreen();
  EXPECT_FALSE(unlimited.QuitRequested());
}

TEST(HeadlessSystemTest, MessageBoxesAreRecordedAndPrinted) {
  HeadlessPlatform p{HeadlessOptions{}};
  ::testing::internal::CaptureStderr();
  p.MessageBox("Error", "command error : Start3D() !");
  p.MessageBox("Info", "second");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error: command error : Start3D() !\nInfo: second\n");
  EXPECT_EQ(p.Messages(),
            (std::vector<std::string>{"Error: command error : Start3D() !", "Info: second"}));
}

// Loading fails until InitSound has run, though the file is there. Names match whatever their case
// and with backslashes. Playing a slot that failed to load leaves its count at 0, while a loaded
// slot counts every start, even when it is playing already.
TEST(HeadlessSystemTest, SoundStateIsRecorded) {
  TempDir dir("sound");
  std::filesystem::create_directories(dir.Path() / "Sounds" / "BG");
  std::ofstream(dir.Path() / "Sounds" / "BG" / "BG_1.wav") << "RIFF";
  HeadlessOptions options;
  options.dataDirectory = dir.Path();
  HeadlessPlatform p(options);
  EXPECT_FALSE(p.LoadSound(1, "Sounds\\BG\\BG_1.wav"));  // before InitSound
  ASSERT_TRUE(p.InitSound());
  EXPECT_FALSE(p.LoadSound(2, "Sounds\\BG\\none.wav"));
  ASSERT_TRUE(p.LoadSound(1, "sounds\\bg\\bg_1.wav"));
  p.PlaySoundLooped(2);
  EXPECT_EQ(p.Sound(2).playCount, 0);
  p.PlaySoundLooped(1);
  p.PlaySoundLooped(1);
  EXPECT_TRUE(p.Sound(1).playing);
  EXPECT_EQ(p.Sound(1).playCount, 2);
  p.StopSound(1);
  EXPECT_FALSE(p.Sound(1).playing);
  EXPECT_EQ(p.Sound(1).volume, 100);
  // Volume is a percentage that starts at 100; values beyond either end are clamped to 0 or 100.
  for (auto [set, want] : {std::pair{40, 40}, {150, 100}, {-5, 0}}) {
    p.SetSoundVolume(1, set);
    EXPECT_EQ(p.Sound(1).volume, want);
  }
}

TEST(HeadlessSystemTest, DisplayModesAscendLargestLast) {
  HeadlessPlatform p{HeadlessOptions{}};
  const auto modes = p.ListDisplayModes();
  ASSERT_EQ(modes.size(), 7u);
  // Width is compared first, then height. The comparison is strict, so a mode listed twice would
  // fail too.
  for (size_t i = 1; i < modes.size(); ++i) {
    EXPECT_TRUE(std::tie(modes[i - 1].width, modes[i - 1].height) <
                std::tie(modes[i].width, modes[i].height));
    EXPECT_EQ(modes[i].depth, 32);
    EXPECT_EQ(modes[i].refresh, 60);
  }
  EXPECT_EQ(modes.back().width, 1920);
  EXPECT_EQ(modes.back().height, 1080);
}

}  // namespace
}  // namespace tandem
