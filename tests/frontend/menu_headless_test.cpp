/*
 * Plays the menu from start to finish in headless runs and checks the state each run dumps as
 * JSON. MenuRun holds a copy of the game data; Play writes the input script into it, runs the
 * program for a number of frames and keeps the exit code and output, after which Dump reads the
 * result. Script lines begin with the frame at which they act, so the frame limit decides how much
 * of a script has happened by the time of the dump. The helper functions look up windows,
 * entities, messages and browser rows in that dump.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using support::GameDataCopy;
using support::RunTandem;

// The menu at 1280 x 1024 shows the world at scale 1, so screen and world points agree:
// "start" spans (150, 50)-(500, 250), "settings" (250, 350)-(650, 550), "quit" (450, 550)-(750, 750).
// "Load Level" opens at (440, 312) with its list at (450, 362) and "Go !" at (740, 362);
// "settings" opens at (415, 337) with "jump" at (515, 447) and "save keys" at (465, 617).

struct MenuRun {
  // The script, the dump and any files the game saves all go into this copy, so one run cannot
  // affect another.
  GameDataCopy data;
  // Stays -1 until Play has finished, so a run that was not played cannot pass for a successful
  // one.
  int exitCode = -1;
  std::string output;

  // Runs the menu (or a level) headless for a number of frames with an input script.
  void Play(const std::string& script, int frames, std::vector<std::string> extra = {}) {
    data.Write("input.txt", script);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data",
                                     data.Path().string(), "--input",
                                     (data.Path() / "input.txt").string(), "--dump",
                                     (data.Path() / "dump.json").string()};
    // Extra arguments replace the default instead of adding to it. A test that wants the menu and
    // something more has to pass "--menu" itself, as the screenshot test does.
    if (extra.empty()) extra = {"--menu"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto result = RunTandem(args);
    exitCode = result.exitCode;
    output = result.output;
  }
  bool Dumped() const { return std::filesystem::exists(data.Path() / "dump.json"); }
  DumpJson Dump() const { return support::ReadDump(data.Path() / "dump.json"); }
};

// The window of that title in the dump, or null.
const DumpJson* WindowTitled(const DumpJson& dump, const std::string& title) {
  for (const DumpJson& window : dump["gui"]["windows"]) {
    // The pointer refers into the dump passed in, so callers keep the dump in a local variable for
    // as long as they use the window.
    if (window["title"] == title) return &window;
  }
  return nullptr;
}

bool HasEntityOfType(const DumpJson& dump, const std::string& type) {
  for (const DumpJson& entity : dump["world"]["entities"]) {
    if (entity["type"] == type) return true;
  }
  return false;
}

bool HasMessage(const DumpJson& dump, const std::string& text) {
  for (const DumpJson& message : dump["messages"]) {
    if (message["text"] == text) return true;
  }
  return false;
}

// The rows of the level browser's list.
DumpJson BrowserRows(const DumpJson& dump) {
  const DumpJson* browser = WindowTitled(dump, "Load Level");
  // An empty array lets a caller's size check fail cleanly when the browser is not open, before it
  // indexes any row.
  if (browser == nullptr || (*browser)["scrollAreas"].empty()) return DumpJson::array();
  return (*browser)["scrollAreas"][0]["items"];
}

TEST(MenuHeadless, AFailedStartShowsTheErrorWindowOverTheMenuUntilOkIsClicked) {
  MenuRun run;
  run.data.AddTestLevels();
  run.Play("", 20, {"--level", "levels\\test\\noplayer2.lvl"});
  // A level that cannot start is not an error of the program: the run goes on in the menu and
  // exits with 0.
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const DumpJson failed = run.Dump();
  const DumpJson* error = WindowTitled(failed, "Error!");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ((*error)["x"], 515);
  EXPECT_EQ((*error)["y"], 462);
  bool said = false;
  for (const DumpJson& label : (*error)["labels"]) {
    // The message may be any of the window's labels, so they are all searched for the text in pure
    // red.
    said = said || (label["text"] == "player 2 Not found !" && label["red"] == 255 &&
                    label["green"] == 0 && label["blue"] == 0);
  }
  EXPECT_TRUE(said) << (*error)["labels"];
  EXPECT_EQ(failed["gui"]["activeWindow"], 0);
  EXPECT_TRUE(HasEntityOfType(failed, "start"));

  // "ok" spans (615, 522)-(665, 542); its right end lies beside the "settings" body, since the
  // release that closes the window is also seen by the menu in the next frame.
  MenuRun ok;
  ok.data.AddTestLevels();
  ok.Play("5 mouse 662 532\n6 button left down\n8 button left up\n", 20,
          {"--level", "levels\\test\\noplayer2.lvl"});
  ASSERT_EQ(ok.exitCode, 0) << ok.output;
  const DumpJson closed = ok.Dump();
  EXPECT_TRUE(closed["gui"]["windows"].empty());
  EXPECT_TRUE(HasEntityOfType(closed, "start"));
}

constexpr const char* kBrowserWalk = R"(# click "start"
5 mouse 300 150
6 button left down
8 button left up
# activate the browser and double-click "test\" (row 2)
30 mouse 500 386
31 click left
33 click left
# double-click "..\" (row 1)
60 mouse 500 370
61 click left
63 click left
# select world_1.lvl (row 3), then "Go !"
90 mouse 500 402
91 click left
110 mouse 765 372
111 button left down
113 button left up
# Escape back to the menu
160 key tap 1
)";

// The dump shows just the end of a run, so the same script is played from the beginning for each
// stop, with a fresh data copy and a different frame limit. Frame 50 falls after the first double
// click, 80 after the second, 140 after "Go !" and 180 after Escape. The rows are 16 pixels high
// from 362, so y = 386 is the middle of row 2 (378 to 394).
TEST(MenuHeadless, LevelBrowserWalksIntoADirectoryAndBackThenStartsALevel) {
  struct Stop {
    int frames;
    // An ASSERT inside a check leaves that function alone; the loop still goes on to the next
    // stop.
    std::function<void(const DumpJson&)> check;
  } stops[] = {
      {50,
       [](const DumpJson& dump) {
         EXPECT_EQ(dump["levelDirectory"], "levels\\test\\");
         const DumpJson rows = BrowserRows(dump);
         ASSERT_GE(rows.size(), 2u);
         EXPECT_EQ(rows[0], "..\\");
         EXPECT_EQ(rows[1], "flat.lvl");
       }},
      {80,
       [](const DumpJson& dump) {
         EXPECT_EQ(dump["levelDirectory"], "levels\\");
         const DumpJson rows = BrowserRows(dump);
         ASSERT_GE(rows.size(), 3u);
         EXPECT_EQ(rows[0], "..\\");
         EXPECT_EQ(rows[1], "test\\");
         EXPECT_EQ(rows[2], "world_1.lvl");
       }},
      // The browser window is gone; world_1 opens its tutorial window.
      {140,
       [](const DumpJson& dump) {
         EXPECT_EQ(dump["menuAction"], "start");
         EXPECT_EQ(dump["levelPath"], "levels\\world_1.lvl");
         ASSERT_FALSE(dump["gui"]["windows"].empty());
         EXPECT_EQ(dump["gui"]["windows"][0]["id"], 2);
         EXPECT_EQ(dump["gui"]["windows"][0]["title"], "Tutorial");
         EXPECT_EQ(dump["display"]["showCursor"], 0);
       }},
      {180,
       [](const DumpJson& dump) {
         EXPECT_EQ(dump["menuAction"], "");
         EXPECT_TRUE(HasEntityOfType(dump, "start"));
         EXPECT_EQ(dump["display"]["showCursor"], 1);
       }},
  };
  for (const Stop& stop : stops) {
    MenuRun run;
    run.data.AddTestLevels();  // the directory to walk into
    run.Play(kBrowserWalk, stop.frames);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Names the frame limit in any failure reported by the check, since the stops share one test.
    SCOPED_TRACE(stop.frames);
    stop.check(run.Dump());
  }
}

TEST(MenuHeadless, SettingsRebindJumpMoveTheVolumeAndSaveKeys) {
  MenuRun run;
  run.Play(R"(# click "settings"
5 mouse 450 450
6 button left down
8 button left up
# "jump", then Space on the "Press A Key" screen
30 mouse 535 462
31 button left down
33 button left up
40 key down 57
45 key up 57
# drag the volume knob to 620: (620 - 415 - 160 - 5) / 88
60 mouse 600 667
61 button left down
63 mouse 620 667
65 button left up
# "save keys"
90 mouse 515 627
91 button left down
93 button left up
)",
           120);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const DumpJson dump = run.Dump();
  EXPECT_EQ(dump["keyMap"]["jump"], 57);
  // The knob ends at 40 / 88 of its way, about 0.4545, which is stored as 45.
  EXPECT_EQ(dump["settings"]["soundVolume"], 45);
  EXPECT_TRUE(HasMessage(dump, "key set (jump=57)"));
  // Saving the keys also closes the settings window.
  EXPECT_TRUE(dump["gui"]["windows"].empty());
  // The whole key map is written, not just the rebound key: jump has its new code 57 and the other
  // eleven entries follow, with \r\n after each.
  EXPECT_EQ(run.data.Read("keys.ini"),
            "jump(57)\r\nslide(208)\r\nleft(203)\r\nright(205)\r\nshock(54)\r\ngrab(157)\r\n"
            "jump2(17)\r\nslide2(31)\r\nleft2(30)\r\nright2(32)\r\nshock2(16)\r\ngrab2(18)\r\n");
}

TEST(MenuHeadless, ClickingQuitEndsTheGame) {
  MenuRun run;
  // "quit" overlaps the plank and slides left: its centre is near (450, 665) by frame 9.
  run.Play("5 mouse 480 660\n6 button left down\n8 button left up\n", 100);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // The dump is written even when the player ends the run before the frame limit.
  ASSERT_TRUE(run.Dumped());
  // The game ended before its frame limit, by the player's choice.
  const DumpJson dump = run.Dump();
  EXPECT_EQ(dump["runEnd"], (DumpJson{{"reason", "quit"}, {"message", ""}}));
  EXPECT_NE(dump["frame"], 100);
}

// The picture in docs/menu.png comes from this script.
TEST(MenuHeadless, ScreenshotWithTheSettingsWindowAndTheLevelBrowserSideBySide) {
  // No test levels are added here, so the browser lists no "test\" row and world_10.lvl is row 3.
  MenuRun run;
  const std::string png = (run.data.Path() / "menu.png").string();
  run.Play(R"(5 mouse 450 450
6 button left down
8 button left up
20 mouse 300 150
21 button left down
23 button left up
# drag "settings" by its title bar to the left
40 mouse 420 345
41 button left down
43 mouse 220 345
45 mouse 120 300
47 button left up
# drag "Load Level" to the right
70 mouse 600 320
71 button left down
73 mouse 700 320
75 mouse 800 300
77 button left up
# select world_10.lvl (row 3, below "..\\" and world_1.lvl: the levels are listed by name)
100 mouse 700 380
101 button left down
103 button left up
120 mouse 1000 200
)",
           140, {"--menu", "--screenshot", png});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int width = 0, height = 0;
  ASSERT_TRUE(support::PngSize(png, width, height));
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 1024);
  const DumpJson dump = run.Dump();
  // A dragged window moves by as much as the mouse does while the button is held. "settings" goes
  // from (415, 337) by (-300, -45) to (115, 292), and "Load Level" from (440, 312) by (200, -20)
  // to (640, 292). Its list moves along to y = 342, so the click at 380 lands in row 3 (374 to
  // 390).
  for (const auto& [title, x] : {std::pair{"settings", 115}, std::pair{"Load Level", 640}}) {
    const DumpJson* window = WindowTitled(dump, title);
    ASSERT_NE(window, nullptr) << title;
    EXPECT_EQ((*window)["x"], x) << title;
    EXPECT_EQ((*window)["y"], 292) << title;
  }
  EXPECT_EQ(dump["gui"]["activeWindow"], 1);
  EXPECT_EQ(dump["levelPath"], "levels\\world_10.lvl");
}

}  // namespace
}  // namespace tandem
