/*
 * Tests the start-up step that reads the settings, opens the screen and loads progress, keys and
 * images, using a fake platform and a temporary directory. Files and platform switches are set up
 * first, then a Game is made, and CheckSettings or the whole RunSettingsStep runs on it.
 * CheckSettings compares the wanted size with the listed screen modes, so ListScreenModes is
 * called before it. Failures show up as message boxes on the fake platform, and the fatal ones
 * also as a GameExit.
 */
#include "frontend/settings_step.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/contexts.h"
#include "shell/game.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::FakePlatform;
using support::TempDir;

// The order matters: a size that is not in the list is replaced by the last mode, here 1920 x
// 1080.
const std::vector<DisplayMode> kModes = {
    {800, 600, 32, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1920, 1080, 32, 60}};

// The text of settings.ini and the modes go in; width, height and windowed are the values expected
// afterwards.
struct SettingsCase {
  const char* name;
  const char* file;
  std::vector<DisplayMode> modes;
  double width, height;
  int windowed;
};

class CheckSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(CheckSettingsTest, KeepsListedSizesAndRewritesTheFile) {
  const SettingsCase& c = GetParam();
  TempDir dir;
  dir.Write("settings.ini", c.file);
  FakePlatform platform(dir.Path());
  platform.modes = c.modes;
  Game game(platform, 1);
  ListScreenModes(FrontendOf(game));
  CheckSettings(FrontendOf(game));
  EXPECT_EQ(game.sim.camera.screenWidth, c.width);
  EXPECT_EQ(game.sim.camera.screenHeight, c.height);
  EXPECT_EQ(game.settings.windowed, c.windowed);

  // The file is rewritten from the values now in use, followed by the mode list. For
  // "unlisted_takes_last_mode" it therefore begins with ScreenSolution(1920,1080), and Windowed(2)
  // is kept as it was.
  std::string expected = "ScreenSolution(" + std::to_string(static_cast<int>(c.width)) + "," +
                         std::to_string(static_cast<int>(c.height)) + ")\r\nWindowed(" +
                         std::to_string(c.windowed) + ")\r\n\r\nScreenModes:\r\n";
  for (const DisplayMode& m : c.modes) {
    expected += std::to_string(m.width) + "x" + std::to_string(m.height) + "x" +
                std::to_string(m.depth) + "@" + std::to_string(m.refresh) + "\r\n";
  }
  EXPECT_EQ(dir.Read("settings.ini"), expected);
  // No temporary file may stay behind next to the rewritten one.
  EXPECT_FALSE(dir.Exists("settings.ini.tmp"));
}

// Two cases look alike but end differently. In "wrong_case_ignored" the lower-case name is not
// recognised, so the size stays at the default 1280 x 1024, which is listed. In "garbage" the name
// is recognised but its values are not numbers; the size matches no mode and the last one is
// taken. With an empty mode list there is nothing to compare with, and the size from the file
// stands.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckSettingsTest,
    ::testing::Values(
        SettingsCase{"listed", "ScreenSolution(1024,768)\r\nWindowed(1)\r\n", kModes, 1024, 768, 1},
        SettingsCase{"unlisted_takes_last_mode", "ScreenSolution(1000,700)\nWindowed(2)", kModes,
                     1920, 1080, 2},
        SettingsCase{"wrong_case_ignored", "screensolution(800,600)\r\n", kModes, 1280, 1024, 0},
        SettingsCase{"empty_mode_list_keeps_size", "ScreenSolution(1000,700)\r\n", {}, 1000, 700,
                     0},
        SettingsCase{"mode_lines_are_ignored",
                     "ScreenSolution(800,600)\r\n\r\nScreenModes:\r\n1024x768x32@60\r\n", kModes,
                     800, 600, 0},
        SettingsCase{"garbage", "\x01\x02((((,,,)))\nScreenSolution(abc,def)\n", kModes, 1920,
                     1080, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A settings.ini the player made read-only is read and kept; the game says it left it alone.
TEST(CheckSettings, AReadOnlySettingsFileIsKeptAndReported) {
  TempDir dir;
  dir.Write("settings.ini", "ScreenSolution(1024,768)\r\n");
  std::filesystem::permissions(dir.Path() / "settings.ini", std::filesystem::perms::owner_read);
  FakePlatform platform(dir.Path());
  platform.modes = kModes;
  Game game(platform, 1);
  ListScreenModes(FrontendOf(game));
  CheckSettings(FrontendOf(game));
  // The size from the file still takes effect; just the rewriting is left out.
  EXPECT_EQ(game.sim.camera.screenWidth, 1024);
  EXPECT_EQ(dir.Read("settings.ini"), "ScreenSolution(1024,768)\r\n");
  ASSERT_EQ(game.sim.board.messages.size(), 1u);
  EXPECT_EQ(game.sim.board.messages.front().text, "settings.ini not rewritten: the file is read-only");
}

// One way to make the start fail: arrange breaks a single thing, message is the box text expected,
// and ends tells whether the step gives up with GameExit. arrange is a plain function pointer, so
// its lambdas cannot capture anything.
struct FailureCase {
  const char* name;
  void (*arrange)(FakePlatform&, TempDir&);
  const char* message;
  bool ends;
};

// Files that let the step succeed, so that in a failure case the thing arrange breaks is the sole
// cause. They ask for a window, which "no_full_screen" has to overwrite to reach the other
// message.
void WriteGoodFiles(TempDir& dir) {
  dir.Write("settings.ini", "ScreenSolution(1280,1024)\r\nWindowed(1)\r\n");
  dir.Write("level.ini", "Level(levels\\world_2.lvl)");
}

class SettingsStepFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SettingsStepFailureTest, ShowsItsMessageBox) {
  const FailureCase& c = GetParam();
  TempDir dir;
  WriteGoodFiles(dir);
  FakePlatform platform(dir.Path());
  platform.modes = kModes;
  // Runs after the good files are written, so that it can remove or replace them, and before the
  // step reads them.
  c.arrange(platform, dir);
  Game game(platform, 1);
  // A flag is used instead of EXPECT_THROW because missing sound is reported without ending the
  // game, and because the exit code is checked too.
  bool ended = false;
  try {
    RunSettingsStep(FrontendOf(game));
  } catch (const GameExit& exit) {
    ended = true;
    EXPECT_EQ(exit.code, kExitError);  // a script can tell the failed start
  }
  EXPECT_EQ(ended, c.ends);
  // The platform is released when the step ends the game and is kept when the game goes on without
  // sound.
  EXPECT_EQ(platform.released, c.ends);
  // Exactly one box: the step does not go on to report further errors after a fatal one.
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].title, "Error");
  EXPECT_EQ(platform.boxes[0].text, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStepFailureTest,
    ::testing::Values(
        FailureCase{"no_sprites", [](FakePlatform& p, TempDir&) { p.spriteOk = false; },
                    "command error : InitSprite() ! (DirectX?)", true},
        FailureCase{
            "no_settings",
            [](FakePlatform&, TempDir& d) { std::filesystem::remove(d.Path() / "settings.ini"); },
            "error in the settings.ini !", true},
        FailureCase{
            "no_level_ini",
            [](FakePlatform&, TempDir& d) { std::filesystem::remove(d.Path() / "level.ini"); },
            "error in the level.ini !", true},
        FailureCase{"no_sprite3d", [](FakePlatform& p, TempDir&) { p.sprite3DOk = false; },
                    "command error : InitSprite3D() !", true},
        FailureCase{"no_window", [](FakePlatform& p, TempDir&) { p.screenOk = false; },
                    "could not open windowed screen!", true},
        FailureCase{"no_full_screen",
                    [](FakePlatform& p, TempDir& d) {
                      p.screenOk = false;
                      d.Write("settings.ini", "ScreenSolution(1024,768)\r\nWindowed(0)\r\n");
                    },
                    "could not open screen ! (1024x768)", true},
        FailureCase{"no_sound", [](FakePlatform& p, TempDir&) { p.soundOk = false; },
                    "sound not initialisized", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStep, OpensTheScreenReadsProgressAndLoadsImages) {
  TempDir dir;
  WriteGoodFiles(dir);
  // Written in capitals and found below as "jump": key names in keys.ini ignore case, unlike the
  // names in settings.ini.
  dir.Write("keys.ini", "JUMP(57)\r\n");
  FakePlatform platform(dir.Path());
  platform.modes = kModes;
  Game game(platform, 1);
  RunSettingsStep(FrontendOf(game));
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_EQ(platform.openedWidth, 1280);
  EXPECT_EQ(platform.openedHeight, 1024);
  EXPECT_TRUE(platform.openedWindowed);
  EXPECT_EQ(platform.openedTitle, "Bad Solution Window");
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\world_2.lvl");
  EXPECT_EQ(game.keyMap["jump"], 57);
  // At the full width of 1280 the zoom is 1 - 1280 / 1280 = 0.
  EXPECT_EQ(game.sim.camera.zoom, 0.0);
  EXPECT_EQ(game.images.guiBase, 150);
  EXPECT_EQ(game.images.nextCaptureImage, 174);
  EXPECT_EQ(game.images.guiScreenWidth, 1280);
  // The blank GUI image exists even without bitmaps on disk.
  EXPECT_TRUE(platform.HasImage(156));
}

TEST(SettingsStep, WindowedTwoOpensFullScreenAndZoomFollowsWidth) {
  TempDir dir;
  WriteGoodFiles(dir);
  // Replaces the file from WriteGoodFiles. A value of 1 opens a window, while 2 opens the full
  // screen just as 0 does.
  dir.Write("settings.ini", "ScreenSolution(1024,768)\r\nWindowed(2)\r\n");
  FakePlatform platform(dir.Path());
  platform.modes = kModes;
  Game game(platform, 1);
  RunSettingsStep(FrontendOf(game));
  EXPECT_FALSE(platform.openedWindowed);
  // A narrower screen zooms out to show the same width of the world: 1 - 1024 / 1280 is 0.2.
  EXPECT_EQ(game.sim.camera.zoom, 1.0 - 1024.0 / 1280.0);
}

}  // namespace
}  // namespace tandem
