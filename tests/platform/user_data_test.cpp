#include "platform/user_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/file_system.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

namespace fs = std::filesystem;
using support::TempDir;

void Put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string Get(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A rebuild refreshes what the player left alone and never takes back what the player changed.
TEST(RefreshUserData, ABuildNeverReplacesAFileThePlayerChanged) {
  TempDir dir("userdata");
  const fs::path built = dir.Path() / "built", home = dir.Path() / "home";
  Put(built / "levels" / "world_1.lvl", "world 1, first build\r\n");
  Put(built / "levels" / "world_2.lvl", "world 2, first build\r\n");
  Put(built / "levels" / "world_3.lvl", "world 3\r\n");
  Put(built / "bmps" / "box.bmp", "box");
  Put(built / "level.ini", "Level(levels\\world_1.lvl)");
  Put(built / ".assets-stamp", "");
  EXPECT_EQ(RefreshUserData(built, home), 0);
  EXPECT_EQ(Get(home / "levels" / "world_1.lvl"), "world 1, first build\r\n");
  EXPECT_TRUE(fs::is_directory(home / "levels" / "mine"));
  EXPECT_FALSE(fs::exists(home / ".assets-stamp"));

  // The player edits world_1 and moves on to world_3; a new build changes world_1, world_2, the
  // bitmap and the starting level.
  Put(home / "levels" / "world_1.lvl", "world 1, the player's own\r\n");
  Put(home / "level.ini", "Level(levels\\world_3.lvl)");
  Put(built / "levels" / "world_1.lvl", "world 1, second build\r\n");
  Put(built / "levels" / "world_2.lvl", "world 2, second build\r\n");
  Put(built / "bmps" / "box.bmp", "new box");
  Put(built / "level.ini", "Level(levels\\world_2.lvl)");
  EXPECT_EQ(RefreshUserData(built, home), 1);
  EXPECT_EQ(Get(home / "levels" / "world_1.lvl"), "world 1, the player's own\r\n");
  EXPECT_EQ(Get(home / "levels" / "world_2.lvl"), "world 2, second build\r\n");
  EXPECT_EQ(Get(home / "bmps" / "box.bmp"), "new box");
  EXPECT_EQ(Get(home / "level.ini"), "Level(levels\\world_3.lvl)");

  // A file the list does not know (written before the list was kept) that differs from the
  // build is the player's too; one that equals the build is adopted and refreshed later.
  fs::remove(home / kShippedListFile);
  Put(home / "levels" / "world_3.lvl", "world 3, changed before the list existed\r\n");
  EXPECT_EQ(RefreshUserData(built, home), 2);
  EXPECT_EQ(Get(home / "levels" / "world_3.lvl"), "world 3, changed before the list existed\r\n");
  Put(built / "levels" / "world_2.lvl", "world 2, third build\r\n");
  RefreshUserData(built, home);
  EXPECT_EQ(Get(home / "levels" / "world_2.lvl"), "world 2, third build\r\n");
  for (const auto& entry : fs::recursive_directory_iterator(home)) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

TEST(RefreshUserData, ShippedLevelNamesComeFromTheListAndTheCampaignFolder) {
  TempDir dir("shipped");
  const fs::path built = dir.Path() / "built", home = dir.Path() / "home";
  Put(built / "levels" / "world_1.lvl", "1\r\n");
  Put(built / "levels" / "pack" / "Cave.lvl", "cave\r\n");
  RefreshUserData(built, home);
  fs::remove(home / "levels" / "pack" / "Cave.lvl");  // gone from the disk, still the game's
  const FileSystem files(home);
  for (const char* name : {"world_1", "WORLD_1", "cave"}) {
    EXPECT_TRUE(IsShippedLevelName(files, name)) << name;
  }
  for (const char* name : {"world", "pack", "mine", "orld_1"}) {
    EXPECT_FALSE(IsShippedLevelName(files, name)) << name;
  }
}

}  // namespace
}  // namespace tandem
