// Pause, F12 screenshots and recordings, through the real binary on world_1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/fake_platform.h"
#include "support/headless_run.h"
#include "support/read_dump.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::GameDataCopy;
using support::RunTandem;

// A dump without what counts time rather than play: the pass number and the fps counter, and
// the sounds heard in the last pass (a paused pass hears none).
DumpJson PlayState(const std::filesystem::path& dump) {
  DumpJson state = support::ReadDump(dump);
  for (const char* key : {"frame", "fps", "frameCounter", "lastTick", "sounds"}) state.erase(key);
  return state;
}

// A small screen keeps the software-rendered runs quick.
void UseSmallScreen(const GameDataCopy& data) {
  data.Write("settings.ini", "ScreenSolution(640,480)\r\nWindowed(1)\r\n");
}

// Player 1 rolls right, jumps, and player 2 slides, so that the world is on the move.
constexpr const char* kPlay =
    "2 key down 205\n"
    "12 key tap 200\n"
    "25 key up 205\n"
    "5 key down 31\n"
    "20 key up 31\n";

TEST(Pause, NothingMovesWhilePausedThenTheRunGoesOnAsIfNeverPaused) {
  GameDataCopy data;
  UseSmallScreen(data);
  data.Write("plain.txt", kPlay);
  // Paused by the release in frame 31, resumed by the release in frame 71: 40 frames stand still.
  data.Write("paused.txt", std::string(kPlay) + "30 key tap 197\n70 key tap 197\n");
  auto run = [&](const std::string& script, int frames, const std::string& dump,
                 const std::string& dumpAt) {
    std::vector<std::string> args = {"--headless",
                                     "--level",
                                     "levels\\world_1.lvl",
                                     "--frames",
                                     std::to_string(frames),
                                     "--data",
                                     data.Path().string(),
                                     "--input",
                                     (data.Path() / script).string(),
                                     "--dump",
                                     (data.Path() / dump).string()};
    if (!dumpAt.empty()) {
      args.push_back("--dump-at");
      args.push_back(dumpAt);
    }
    const auto result = RunTandem(args);
    ASSERT_EQ(result.exitCode, 0) << result.output;
  };
  run("plain.txt", 80, "plain.json", "31");
  run("paused.txt", 120, "paused.json", "32,70");
  // The world moved before the pause; then frames 32 to 70 all show the world of frame 31.
  EXPECT_NE(PlayState(data.Path() / "plain.31.json")["world"],
            PlayState(data.Path() / "plain.json")["world"]);
  EXPECT_EQ(PlayState(data.Path() / "paused.32.json"), PlayState(data.Path() / "plain.31.json"));
  EXPECT_EQ(PlayState(data.Path() / "paused.70.json"), PlayState(data.Path() / "plain.31.json"));
  // 40 frames later than the unpaused run, the paused one is where that one was.
  EXPECT_EQ(PlayState(data.Path() / "paused.json"), PlayState(data.Path() / "plain.json"));
}

TEST(Screenshot, F12WritesAPngUnderTheDataDirectoryNeverTheWorkingDirectoryAndSaysSo) {
  GameDataCopy data;
  UseSmallScreen(data);
  data.Write("shot.txt", "10 key tap 88\n");
  // Started from another directory (a checkout, say): nothing may land there.
  support::TempDir elsewhere;
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.Path());
  const auto result =
      RunTandem({"--headless", "--level", "levels\\world_1.lvl", "--frames", "20", "--data",
                 data.Path().string(), "--input", (data.Path() / "shot.txt").string(), "--dump",
                 (data.Path() / "shot.json").string()});
  std::filesystem::current_path(home);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_FALSE(std::filesystem::exists(elsewhere.Path() / "screenshots"));

  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path() / "screenshots")) {
    shots.push_back(entry.path());
  }
  ASSERT_EQ(shots.size(), 1u);
  // Named by date and time: YYYY-MM-DD_HH-MM-SS.png.
  const std::string name = shots[0].filename().string();
  ASSERT_EQ(name.size(), 23u) << name;
  EXPECT_EQ(name[4], '-');
  EXPECT_EQ(name[10], '_');
  EXPECT_EQ(name.substr(19), ".png");
  int width = 0, height = 0;
  ASSERT_TRUE(support::PngSize(shots[0], width, height));
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);

  const DumpJson dump = support::ReadDump(data.Path() / "shot.json");
  bool said = false;
  for (const auto& message : dump["messages"]) {
    const std::string text = message["text"].get<std::string>();
    said = said || (text.find("screenshot saved: ") != std::string::npos &&
                    text.find((data.Path() / "screenshots" / name).string()) != std::string::npos);
  }
  EXPECT_TRUE(said) << dump["messages"].dump();
}

TEST(Replay, ARecordedRunPlayedBackEndsInTheSameStateByteForByte) {
  GameDataCopy data;
  UseSmallScreen(data);
  // Keys, mouse and a pad that comes mid-level, steering player 2.
  data.Write("play.txt", std::string(kPlay) +
                             "3 mouse 400 300\n"
                             "40 pad 1 plug Test Pad\n"
                             "41 pad 1 axis leftx 30000\n"
                             "50 pad 1 button a tap\n"
                             "70 pad 1 axis leftx 0\n"
                             "80 pad 1 unplug\n");
  const std::string recording = (data.Path() / "run.rec").string();
  auto result =
      RunTandem({"--headless", "--level", "levels\\world_1.lvl", "--frames", "100", "--seed", "77",
                 "--data", data.Path().string(), "--input", (data.Path() / "play.txt").string(),
                 "--record", recording, "--dump", (data.Path() / "recorded.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string text = support::ReadFile(recording);
  EXPECT_NE(text.find("seed 77\n"), std::string::npos) << text;
  EXPECT_NE(text.find("level levels\\world_1.lvl\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" pad 1 plug Test Pad\n"), std::string::npos) << text;

  // The recording alone names the seed and the level.
  result = RunTandem({"--headless", "--frames", "100", "--data", data.Path().string(), "--input",
                      recording, "--dump", (data.Path() / "replayed.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find("line ignored"), std::string::npos) << result.output;
  const std::string recorded = support::ReadFile(data.Path() / "recorded.json");
  ASSERT_FALSE(recorded.empty());
  EXPECT_TRUE(recorded == support::ReadFile(data.Path() / "replayed.json"));
  // A different seed tells the runs apart, so the recording's seed was the one used.
  result =
      RunTandem({"--headless", "--frames", "100", "--seed", "78", "--data", data.Path().string(),
                 "--input", recording, "--dump", (data.Path() / "other.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_FALSE(recorded == support::ReadFile(data.Path() / "other.json"));
}

// A run recorded in the window (SDL's dummy video driver) replays headless at the window's screen,
// not at the size of the replaying copy's settings.ini, and ends in the same state.
TEST(Replay, AWindowRecordingReplaysHeadlessAtItsScreenWithTheSameState) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GameDataCopy window;
  window.Write("settings.ini", "ScreenSolution(640,480)\r\nWindowed(1)\r\n");
  window.Write("play.txt", std::string(kPlay) + "3 mouse 300 200\n");
  const std::string recording = (window.Path() / "window.rec").string();
  auto result = RunTandem({"--replay", (window.Path() / "play.txt").string(), "--level",
                           "levels\\world_1.lvl", "--frames", "60", "--data",
                           window.Path().string(), "--record", recording, "--dump",
                           (window.Path() / "window.json").string()});
  if (result.output.find("could not open") != std::string::npos) {
    GTEST_SKIP() << "no SDL window here: " << result.output;
  }
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::string text = support::ReadFile(recording);
  const nlohmann::ordered_json windowState = PlayState(window.Path() / "window.json");
  const int width = windowState["camera"]["screenWidth"].get<int>();
  const int height = windowState["camera"]["screenHeight"].get<int>();
  EXPECT_NE(text.find("screen " + std::to_string(width) + " " + std::to_string(height) +
                      " windowed\n"),
            std::string::npos)
      << text;

  // Another player's copy, set to another size and to full screen.
  GameDataCopy headless;
  headless.Write("settings.ini", "ScreenSolution(1600,900)\r\nWindowed(0)\r\n");
  result = RunTandem({"--headless", "--frames", "60", "--data", headless.Path().string(),
                      "--input", recording, "--dump", (headless.Path() / "replayed.json").string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  nlohmann::ordered_json replayed = PlayState(headless.Path() / "replayed.json");
  // The display modes are each machine's own; everything the play shows or holds is the same.
  nlohmann::ordered_json recorded = windowState;
  recorded["settings"].erase("screenModes");
  replayed["settings"].erase("screenModes");
  EXPECT_EQ(replayed, recorded);
  // The start-up still checks and rewrites the replaying copy's settings.ini as always.
  EXPECT_NE(headless.Read("settings.ini").find("ScreenSolution(1600,900)\r\nWindowed(0)\r\n\r\n"
                                               "ScreenModes:"),
            std::string::npos)
      << headless.Read("settings.ini");
}

}  // namespace
}  // namespace tandem
