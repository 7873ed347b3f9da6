#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless_run.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using support::GameDataCopy;
using support::RunTandem;

TEST(HeadlessRunner, MenuRunWritesScreenshotAtTheConfiguredSizeAndAValidDump) {
  GameDataCopy data;
  data.Write("settings.ini", "ScreenSolution(1024,768)\r\nWindowed(1)\r\n");
  const std::string png = (data.Path() / "menu.png").string();
  const std::string dump = (data.Path() / "menu.json").string();
  auto run = RunTandem({"--headless", "--menu", "--frames", "120", "--data", data.Path().string(),
                        "--screenshot", png, "--dump", dump});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  int width = 0, height = 0;
  ASSERT_TRUE(support::PngSize(png, width, height));
  EXPECT_EQ(width, 1024);
  EXPECT_EQ(height, 768);
  const DumpJson json = support::ReadDump(data.Path() / "menu.json");
  ASSERT_TRUE(json.is_object());
  EXPECT_TRUE(json["fps"].is_number());
  EXPECT_EQ(json["levelPath"], "levels\\world_1.lvl");
  EXPECT_EQ(json["keyMap"]["jump"], 200);
  EXPECT_TRUE(json["world"]["particles"].is_array());
  EXPECT_TRUE(json["world"]["entityCount"].is_number());
  EXPECT_EQ(json["settings"]["screenWidth"], 1024);
  EXPECT_EQ(json["frame"], 120);
  // settings.ini was rewritten with the display modes.
  EXPECT_NE(data.Read("settings.ini").find("ScreenModes:\r\n"), std::string::npos);
}

TEST(HeadlessRunner, FpsCountsFramesPerSimulatedSecond) {
  GameDataCopy data;
  const std::string dump = (data.Path() / "fps.json").string();
  auto run = RunTandem({"--headless", "--menu", "--frames", "200", "--data",
                        data.Path().string(), "--dump", dump});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Headless ticks advance 1000/60 ms per frame: the first update comes after 61 frames.
  EXPECT_EQ(support::ReadDump(data.Path() / "fps.json")["fps"], 61);
}

// --dump-at writes FILE.N.json after the listed passes; every dump tells how the run ended.
TEST(HeadlessRunner, DumpsAtListedFramesAndRecordsHowTheRunEnded) {
  GameDataCopy data;
  const std::string dump = (data.Path() / "run.json").string();
  auto run = RunTandem({"--headless", "--menu", "--frames", "12", "--data", data.Path().string(),
                        "--dump", dump, "--dump-at", "3,7,12,40"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  auto read = [&](const char* name) { return support::ReadDump(data.Path() / name); };
  const DumpJson running = DumpJson{{"reason", "running"}, {"message", ""}};
  for (const char* name : {"run.3.json", "run.7.json"}) {
    const DumpJson json = read(name);
    ASSERT_TRUE(json.is_object()) << name;
    EXPECT_EQ(json["runEnd"], running) << name;
  }
  EXPECT_EQ(read("run.3.json")["frame"], 3);
  EXPECT_EQ(read("run.7.json")["frame"], 7);
  EXPECT_EQ(read("run.12.json")["runEnd"]["reason"], "frame limit");
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "run.40.json"));
  const DumpJson last = read("run.json");
  EXPECT_EQ(last["frame"], 12);
  EXPECT_EQ(last["runEnd"], (DumpJson{{"reason", "frame limit"}, {"message", ""}}));

  // Escape held in the menu quits: the dump is written all the same.
  data.Write("quit.txt", "2 key down 1\n");
  run = RunTandem({"--headless", "--menu", "--frames", "50", "--data", data.Path().string(),
                   "--input", (data.Path() / "quit.txt").string(), "--dump", dump});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(read("run.json")["runEnd"]["reason"], "quit");

  // A failure shown in a message box ends the run with that message.
  std::filesystem::remove(data.Path() / "settings.ini");
  run = RunTandem({"--headless", "--menu", "--frames", "50", "--data", data.Path().string(),
                   "--dump", dump});
  ASSERT_EQ(run.exitCode, 1) << run.output;  // a script can tell the failed run
  EXPECT_EQ(read("run.json")["runEnd"],
            (DumpJson{{"reason", "shutdown"}, {"message", "Error: error in the settings.ini !"}}));
}

// Every file the command line asks for is checked: one that cannot be created fails the start
// before anything runs, and one that does not reach the disk fails the exit, each with a message.
TEST(HeadlessRunner, FilesTheRunCannotWriteFailItsStartOrItsExit) {
  namespace fs = std::filesystem;
  GameDataCopy data;
  const std::string dir = data.Path().string();
  data.Write("kept.json", "the player's own file");
  fs::permissions(data.Path() / "kept.json", fs::perms::owner_read);
  fs::create_directories(data.Path() / "folder.png");
  struct Case {
    std::vector<std::string> output;
    const char* message;
  };
  const Case cases[] = {
      {{"--record", dir + "/missing/run.rec"}, "--record"},
      {{"--dump", dir + "/kept.json"}, "read-only"},
      {{"--screenshot", dir + "/folder.png"}, "it is a folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--menu", "--frames", "3", "--data", dir};
    args.insert(args.end(), c.output.begin(), c.output.end());
    const auto run = RunTandem(args);
    EXPECT_EQ(run.exitCode, 3) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(data.Read("kept.json"), "the player's own file");
  EXPECT_FALSE(fs::exists(data.Path() / "missing"));

  // A device that takes no byte (a full disk): the run plays, then says the file is not whole.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* flag : {"--record", "--dump", "--screenshot"}) {
    const auto run = RunTandem(
        {"--headless", "--menu", "--frames", "3", "--data", dir, flag, "/dev/full"});
    EXPECT_EQ(run.exitCode, 3) << flag << ": " << run.output;
    EXPECT_NE(run.output.find("cannot write"), std::string::npos) << flag << ": " << run.output;
  }
}

// A replay file past the documented size is refused before the run starts.
TEST(HeadlessRunner, AnOversizedReplayIsRefused) {
  GameDataCopy data;
  data.Write("huge.rec", "seed 5\n");
  std::filesystem::resize_file(data.Path() / "huge.rec", (uintmax_t{32} << 20) + 1);
  const auto run = RunTandem({"--headless", "--frames", "3", "--data", data.Path().string(),
                              "--input", (data.Path() / "huge.rec").string()});
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("more than the 32 MiB"), std::string::npos) << run.output;
}

// A level whose fields come from earlier lines can be far larger written out than read in: the
// writer refuses it rather than leave a file the game would not load.
TEST(HeadlessRunner, SaveLevelRefusesATextTheReaderWouldNotTake) {
  GameDataCopy data;
  std::string level = "Entity(1,1,2," + std::string(100000, 't') + ")\r\n";
  for (int k = 0; k < 50; ++k) level += "Entity\r\n";
  data.Write("levels/big.lvl", level);
  const auto run = RunTandem({"--save-level", "levels\\big.lvl", "levels\\out.lvl", "--data",
                              data.Path().string()});
  EXPECT_EQ(run.exitCode, 3) << run.output;
  EXPECT_NE(run.output.find("larger than the game reads"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "levels" / "out.lvl"));
}

struct BadFileCase {
  const char* name;
  const char* file;
  const char* contents;  // nullptr: remove the file
  const char* message;   // expected on stderr, or "" for none
  int exitCode;
};

class HeadlessBadFilesTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(HeadlessBadFilesTest, EndOrGoOnAsDesigned) {
  const BadFileCase& c = GetParam();
  GameDataCopy data;
  if (c.contents) {
    data.Write(c.file, c.contents);
  } else {
    std::filesystem::remove(data.Path() / c.file);
  }
  const std::string dump = (data.Path() / "bad.json").string();
  auto run = RunTandem(
      {"--headless", "--menu", "--frames", "5", "--data", data.Path().string(), "--dump", dump});
  EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
  if (*c.message) {
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessBadFilesTest,
    ::testing::Values(
        BadFileCase{"missing_settings", "settings.ini", nullptr, "error in the settings.ini !", 1},
        BadFileCase{"missing_level_ini", "level.ini", nullptr, "error in the level.ini !", 1},
        BadFileCase{"garbled_settings", "settings.ini", "\xff\xfe(((,,)ScreenSolution(-5,x", "", 0},
        BadFileCase{"garbled_keys", "keys.ini", "\x01\x02\x03(((\n)))\njump(99999999999)", "", 0},
        BadFileCase{"missing_keys", "keys.ini", nullptr, "", 0},
        BadFileCase{"garbled_level_ini", "level.ini", "Level(\r\n\x80\x81", "", 0},
        BadFileCase{"missing_bitmap", "bmps/box.bmp", nullptr, "", 0},
        BadFileCase{"bad_custom_bitmap", "bmps/custom/rock.bmp", "BM this is no bitmap", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tandem
