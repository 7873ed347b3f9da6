/*
 * Checks that the path of the current level passes from one run to the next through level.ini.
 * Reading takes the path from the file's Level lines, and saving writes a single such line. Each
 * test has its own temporary folder behind a fake platform.
 */
#include "level/progress.h"

#include <gtest/gtest.h>

#include "shell/contexts.h"
#include "shell/game.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::FakePlatform;
using support::TempDir;

TEST(Progress, TheLastLevelLineWinsAndOtherCasesAreIgnored) {
  TempDir dir;
  // The command is matched with its case, so c.lvl does not count although it comes last.
  dir.Write("level.ini",
            "Level(levels\\a.lvl)\r\nLevel(levels\\b.lvl)\nlevel(levels\\c.lvl)\rnoise");
  FakePlatform platform(dir.Path());
  Game game(platform, 1);
  ASSERT_TRUE(ReadProgress(game.platform.Files(), game.sim.progress.levelPath));
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\b.lvl");
}

TEST(Progress, MissingFileIsReported) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  Game game(platform, 1);
  EXPECT_FALSE(ReadProgress(game.platform.Files(), game.sim.progress.levelPath));
  // A failed read leaves the path that a new Game starts with.
  EXPECT_EQ(game.sim.progress.levelPath, "levels\\new.lvl");
}

TEST(Progress, SavedLevelIsReadBackByTheNextRun) {
  TempDir dir;
  FakePlatform platform(dir.Path());
  {
    // This game is gone before the next one is built, which can then learn the path only from the
    // file.
    Game game(platform, 1);
    game.sim.progress.levelPath = "levels\\world_2.lvl";
    SaveProgress(game.platform, game.sim.progress.levelPath);
  }
  EXPECT_EQ(dir.Read("level.ini"), "Level(levels\\world_2.lvl)");
  Game next(platform, 1);
  ASSERT_TRUE(ReadProgress(next.platform.Files(), next.sim.progress.levelPath));
  EXPECT_EQ(next.sim.progress.levelPath, "levels\\world_2.lvl");
}

TEST(Progress, UnwritableFileEndsTheGame) {
  TempDir dir;
  // The folder is never created, so level.ini cannot be opened for writing in it.
  FakePlatform platform(dir.Path() / "missing-directory");
  Game game(platform, 1);
  EXPECT_THROW(SaveProgress(game.platform, game.sim.progress.levelPath), GameExit);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "error in the level.ini !");
}

}  // namespace
}  // namespace tandem
