#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_run.h"

namespace tandem {
namespace {

using support::GameDataCopy;
using support::RunTandem;

// The menu at 1280 x 1024 shows the world at scale 1, so screen and world points agree:
// "start" spans (150, 50)-(500, 250), "settings" (250, 350)-(650, 550), "quit" (450, 550)-(750, 750).
// "Load Level" opens at (440, 312) with its list at (450, 362) and "Go !" at (740, 362);
// "settings" opens at (415, 337) with "jump" at (515, 447) and "save keys" at (465, 617).

struct MenuRun {
  GameDataCopy data;
  int exitCode = -1;
  std::string output;

  // Runs the menu (or a level) headless for a number of frames with an input script.
  void Play(const std::string& script, int frames, std::vector<std::string> extra = {}) {
    data.Write("input.txt", script);
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data",
                                     data.Path().string(), "--input",
                                     (data.Path() / "input.txt").string(), "--dump",
                                     (data.Path() / "dump.json").string()};
    if (extra.empty()) extra = {"--menu"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto result = RunTandem(args);
    exitCode = result.exitCode;
    output = result.output;
  }
  bool Dumped() const { return std::filesystem::exists(data.Path() / "dump.json"); }
  std::string Dump() const { return data.Read("dump.json"); }
};

void ExpectInDump(const std::string& dump, std::initializer_list<const char*> pieces) {
  for (const char* piece : pieces) EXPECT_NE(dump.find(piece), std::string::npos) << piece;
}

TEST(MenuHeadless, AFailedStartShowsTheErrorWindowOverTheMenuUntilOkIsClicked) {
  MenuRun run;
  run.data.AddTestLevels();
  run.Play("", 20, {"--level", "levels\\test\\noplayer2.lvl"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectInDump(run.Dump(), {"\"title\":\"Error!\"", "\"text\":\"player 2 Not found !\"",
                            "\"red\":255,\"green\":0,\"blue\":0", "\"activeWindow\":0",
                            "\"type\":\"start\"", "\"x\":515,\"y\":462"});

  // "ok" spans (615, 522)-(665, 542); its right end lies beside the "settings" body, since the
  // release that closes the window is also seen by the menu in the next frame.
  MenuRun ok;
  ok.data.AddTestLevels();
  ok.Play("5 mouse 662 532\n6 button left down\n8 button left up\n", 20,
          {"--level", "levels\\test\\noplayer2.lvl"});
  ASSERT_EQ(ok.exitCode, 0) << ok.output;
  ExpectInDump(ok.Dump(), {"\"windows\":[]", "\"type\":\"start\""});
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

TEST(MenuHeadless, LevelBrowserWalksIntoADirectoryAndBackThenStartsALevel) {
  struct Stop {
    int frames;
    std::initializer_list<const char*> pieces;
  } stops[] = {
      {50, {"\"levelDirectory\":\"levels\\\\test\\\\\"", "\"items\":[\"..\\\\\",\"flat.lvl\","}},
      {80, {"\"levelDirectory\":\"levels\\\\\"", "\"items\":[\"..\\\\\",\"test\\\\\",\"world_1.lvl\""}},
      // The browser window is gone; world_1 opens its tutorial window.
      {140, {"\"menuAction\":\"start\"", "\"levelPath\":\"levels\\\\world_1.lvl\"",
             "\"windows\":[{\"id\":2,\"title\":\"Tutorial\"", "\"showCursor\":0"}},
      {180, {"\"menuAction\":\"\"", "\"type\":\"start\"", "\"showCursor\":1"}},
  };
  for (const Stop& stop : stops) {
    MenuRun run;
    run.data.AddTestLevels();  // the directory to walk into
    run.Play(kBrowserWalk, stop.frames);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    SCOPED_TRACE(stop.frames);
    ExpectInDump(run.Dump(), stop.pieces);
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
  ExpectInDump(run.Dump(), {"\"jump\":57", "\"soundVolume\":45", "\"text\":\"key set (jump=57)\"",
                            "\"windows\":[]"});
  EXPECT_EQ(run.data.Read("keys.ini"),
            "jump(57)\r\nslide(208)\r\nleft(203)\r\nright(205)\r\nshock(54)\r\ngrab(157)\r\n"
            "jump2(17)\r\nslide2(31)\r\nleft2(30)\r\nright2(32)\r\nshock2(16)\r\ngrab2(18)\r\n");
}

TEST(MenuHeadless, ClickingQuitEndsTheGame) {
  MenuRun run;
  // "quit" overlaps the plank and slides left: its centre is near (450, 665) by frame 9.
  run.Play("5 mouse 480 660\n6 button left down\n8 button left up\n", 100);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  ASSERT_TRUE(run.Dumped());
  // The game ended before its frame limit, by the player's choice.
  ExpectInDump(run.Dump(), {"\"runEnd\":{\"reason\":\"quit\",\"message\":\"\"}"});
  EXPECT_EQ(run.Dump().find("\"frame\":100,"), std::string::npos);
}

// The picture in docs/menu.png comes from this script.
TEST(MenuHeadless, ScreenshotWithTheSettingsWindowAndTheLevelBrowserSideBySide) {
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
  ExpectInDump(run.Dump(), {"\"title\":\"settings\",\"x\":115,\"y\":292",
                            "\"title\":\"Load Level\",\"x\":640,\"y\":292", "\"activeWindow\":1",
                            "\"levelPath\":\"levels\\\\world_10.lvl\""});
}

}  // namespace
}  // namespace tandem
