/*
 * Checks how a level is shared for online play. CollectSharedFiles gathers a level and the trigger
 * files it names as path and text pairs, CacheSharedFiles writes such pairs below a cache folder,
 * and a read overlay on FileSystem puts that folder ahead of the data folder. Each test builds its
 * own TempDir, so they can run in any order.
 */
#include "shell/online_files.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::TempDir;

TEST(OnlineFiles, TheHostSendsTheLevelAndEachTriggerFileItLoadsOnce) {
  TempDir data;
  // Four loadtrigger lines give two trigger entries: t1.trg is named twice, the second time in
  // capitals, and missing.trg is skipped without failing the call.
  data.Write("levels/mine.lvl",
             "Entity(1,player,1,3)\nloadtrigger(levels\\t1.trg)\r\nLOADTRIGGER(levels\\t1.trg)\n"
             "loadtrigger(levels\\missing.trg)\nloadtrigger(levels\\t2.trg)\n");
  data.Write("levels/t1.trg", "newtrigger()\n");
  data.Write("levels/t2.trg", "newtrigger()\r\nevent(levelstart())");
  std::vector<SharedFile> shared;
  std::string error;
  ASSERT_TRUE(CollectSharedFiles(FileSystem(data.Path()), "levels\\mine.lvl", shared, error)) << error;
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_EQ(shared[0].path, "levels\\mine.lvl");
  EXPECT_EQ(shared[1].path, "levels\\t1.trg");
  EXPECT_EQ(shared[2].path, "levels\\t2.trg");
  // t2.trg has no line end after its last line, but the shared text does.
  EXPECT_EQ(shared[2].text, "newtrigger()\r\nevent(levelstart())\r\n");

  // Unlike a missing trigger file, an unreadable level fails the whole collection.
  EXPECT_FALSE(CollectSharedFiles(FileSystem(data.Path()), "levels\\none.lvl", shared, error));
  EXPECT_EQ(error, "the level levels\\none.lvl cannot be read");
}

TEST(OnlineFiles, TheGuestKeepsTheFilesInsideItsCacheFolderOnly) {
  TempDir data;
  const std::filesystem::path cache = data.Path() / kOnlineCacheFolder;
  // Left over from an earlier session; a new set of files must replace it, or the overlay could
  // still serve it.
  data.Write(std::string(kOnlineCacheFolder) + "/stale.lvl", "old");
  std::string error;
  ASSERT_TRUE(CacheSharedFiles(cache, {{"levels\\sub\\a.lvl", "A\r\n"}, {"levels/b.trg", "B"}}, error))
      << error;
  EXPECT_EQ(data.Read(std::string(kOnlineCacheFolder) + "/levels/sub/a.lvl"), "A\r\n");
  EXPECT_EQ(data.Read(std::string(kOnlineCacheFolder) + "/levels/b.trg"), "B");
  EXPECT_FALSE(data.Exists(std::string(kOnlineCacheFolder) + "/stale.lvl"));

  // For example, levels\..\..\x goes down one folder and up two, ending one above the cache.
  const char* hostile[] = {"..\\settings.ini", "levels\\..\\..\\x", "\\etc\\passwd", "/tmp/x",
                           "c:\\x.lvl", "", "levels\\", "levels\\.\\x"};
  for (const char* path : hostile) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(CacheSharedFiles(cache, {{path, "evil"}}, error));
    EXPECT_NE(error.find("leaves the level's folder"), std::string::npos);
  }
  EXPECT_FALSE(data.Exists("settings.ini"));
}

TEST(OnlineFiles, AGuestReadsTheSentLevelFirstAndItsOwnFilesBeside) {
  TempDir data;
  data.Write("levels/world_1.lvl", "own");
  data.Write("levels/world_2.lvl", "own 2");
  const std::filesystem::path cache = data.Path() / kOnlineCacheFolder;
  std::string error;
  ASSERT_TRUE(CacheSharedFiles(cache, {{"levels\\world_1.lvl", "sent"}}, error));
  FileSystem files(data.Path());
  files.SetReadOverlay(cache);
  std::vector<std::string> lines;
  // The different case still finds the sent copy.
  ASSERT_TRUE(files.ReadLines("levels\\WORLD_1.lvl", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"sent"});
  ASSERT_TRUE(files.ReadLines("levels\\world_2.lvl", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"own 2"});
  // The overlay affects reads only, so this lands in the data folder.
  ASSERT_TRUE(files.WriteFile("level.ini", "Level(levels\\world_1.lvl)"));
  EXPECT_TRUE(data.Exists("level.ini"));
  // An empty path removes the overlay, showing the guest's own level was not overwritten.
  files.SetReadOverlay({});
  ASSERT_TRUE(files.ReadLines("levels\\world_1.lvl", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"own"});
}

}  // namespace
}  // namespace tandem
