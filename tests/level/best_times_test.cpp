/*
 * Checks the table of best play times, one per level path: what gets recorded, what is refused,
 * how the table goes to besttimes.ini and comes back, and how a frame count is shown as a time. It
 * also checks the path of a level's solution recording. A time of 0 means that a level has none,
 * both in the lookups and in the cases below.
 */
#include "level/best_times.h"

#include <gtest/gtest.h>

#include "level/solution_path.h"
#include "platform/file_system.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::TempDir;

TEST(BestTimes, AFasterTimeReplacesTheKeptOneAndASlowerOrEqualOneDoesNot) {
  struct Case {
    int32_t kept;  // 0: none yet
    int32_t played;
    bool recorded;
    int32_t after;
  } cases[] = {
      {0, 900, true, 900}, {900, 899, true, 899}, {900, 900, false, 900},
      {900, 1500, false, 900}, {0, 0, false, 0}, {0, -5, false, 0},
  };
  for (const Case& c : cases) {
    BestTimes best;
    if (c.kept > 0) {
      ASSERT_TRUE(RecordBestTime(best, "levels\\world_1.lvl", c.kept));
    }
    EXPECT_EQ(RecordBestTime(best, "levels\\world_1.lvl", c.played), c.recorded) << c.played;
    EXPECT_EQ(BestTimeOf(best, "levels\\world_1.lvl"), c.after) << c.played;
    EXPECT_EQ(BestTimeOf(best, "levels\\world_2.lvl"), 0);
  }
}

TEST(BestTimes, PathsTheLineFormatCannotHoldAndLevelsPastCapacityAreRefused) {
  BestTimes best;
  // A comma ends the path and a parenthesis ends the line in the saved form BestTime(path,frames),
  // so a path with either could not be read back.
  EXPECT_FALSE(RecordBestTime(best, "levels\\a,b.lvl", 10));
  EXPECT_FALSE(RecordBestTime(best, "levels\\a)b.lvl", 10));
  EXPECT_FALSE(RecordBestTime(best, "", 10));
  for (int k = 0; k < kMaxBestTimes; ++k) {
    ASSERT_TRUE(RecordBestTime(best, "levels\\l" + std::to_string(k) + ".lvl", 100));
  }
  EXPECT_FALSE(RecordBestTime(best, "levels\\one_more.lvl", 1));
  EXPECT_EQ(best.times.size(), static_cast<size_t>(kMaxBestTimes));
  EXPECT_EQ(best.times.capacity(), static_cast<size_t>(kMaxBestTimes));
  // A level already kept still improves.
  EXPECT_TRUE(RecordBestTime(best, "levels\\l7.lvl", 50));
}

TEST(BestTimes, SavedInTheGamesLineFormatAndReadBack) {
  TempDir dir;
  const FileSystem files(dir.Path());
  BestTimes best;
  RecordBestTime(best, "levels\\world_1.lvl", 1250);
  RecordBestTime(best, "levels\\mine\\bridge.lvl", 61);
  ASSERT_TRUE(SaveBestTimes(files, best));
  EXPECT_EQ(dir.Read("besttimes.ini"),
            "BestTime(levels\\world_1.lvl,1250)\r\nBestTime(levels\\mine\\bridge.lvl,61)\r\n");
  BestTimes read;
  ASSERT_TRUE(ReadBestTimes(files, read));
  EXPECT_EQ(BestTimeOf(read, "levels\\world_1.lvl"), 1250);
  EXPECT_EQ(BestTimeOf(read, "levels\\mine\\bridge.lvl"), 61);
}

TEST(BestTimes, ReadingSkipsForeignAndBrokenLinesAndTheLastLineOfALevelWins) {
  TempDir dir;
  dir.Write("besttimes.ini",
            "BestTime(levels\\a.lvl,300)\nbesttime(levels\\b.lvl,5)\rLevel(levels\\c.lvl)\r\n"
            "BestTime(levels\\d.lvl,0)\nBestTime(levels\\e.lvl,abc)\nBestTime(,40)\n"
            "BestTime(levels\\a.lvl,280)");
  BestTimes best;
  ASSERT_TRUE(ReadBestTimes(FileSystem(dir.Path()), best));
  // The other lines drop out for a lower-case keyword, a different keyword, a time of 0, a time
  // that is no number and an empty path.
  ASSERT_EQ(best.times.size(), 1u);
  EXPECT_EQ(BestTimeOf(best, "levels\\a.lvl"), 280);

  TempDir empty;
  // The table still holds a.lvl from above, so this shows that a missing file fails and also
  // empties the table.
  EXPECT_FALSE(ReadBestTimes(FileSystem(empty.Path()), best));
  EXPECT_TRUE(best.times.empty());
}

TEST(BestTimes, ShownAsMinutesSecondsAndHundredths) {
  // Sixty frames make a second, and hundredths are cut, not rounded: 1 frame is 1.67 hundredths
  // and shows as 01, 1250 frames are 20 seconds and 50 frames and show as 20.83.
  const struct {
    int32_t frames;
    const char* text;
  } cases[] = {{0, "0:00.00"}, {1, "0:00.01"}, {59, "0:00.98"}, {60, "0:01.00"},
               {1250, "0:20.83"}, {3600, "1:00.00"}, {36000 * 2 + 90, "20:01.50"}};
  for (const auto& c : cases) EXPECT_EQ(FormatPlayTime(c.frames), c.text) << c.frames;
}

TEST(SolutionPath, NamedAfterTheLevelFileWhateverItsDirectory) {
  EXPECT_EQ(SolutionPathOf("levels\\world_1.lvl"), "solutions\\world_1.rec");
  // Only the file name counts, so levels of the same name in two directories share one recording.
  EXPECT_EQ(SolutionPathOf("levels\\mine\\bridge.lvl"), "solutions\\bridge.rec");
  EXPECT_EQ(SolutionPathOf("plain"), "solutions\\plain.rec");
}

}  // namespace
}  // namespace tandem
