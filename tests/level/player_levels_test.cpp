/*
 * Checks how a typed name becomes a level path under levels\mine and how such a path gives its
 * name back. A table of names runs against a temporary game folder holding one shipped level, and
 * each row expects either a path or a piece of the refusal. The way back gives an empty name for a
 * path that does not lie directly in that folder.
 */
#include "level/player_levels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/file_system.h"

namespace tandem {
namespace {

namespace fs = std::filesystem;

// The save window's names: every one that could escape the player's folder, hide, replace a
// shipped level or break level.ini and the triggers is refused with its reason.
TEST(PlayerLevelPath, NamesStayInThePlayersFolder) {
  const fs::path root = fs::temp_directory_path() / ("tandem_names_" + std::to_string(getpid()));
  fs::create_directories(root / "levels");
  // Without this file neither world_1 nor WORLD_1.lvl would clash with a level of the game.
  std::ofstream(root / "levels" / "world_1.lvl") << "x";
  const FileSystem files(root);
  struct Case {
    const char* typed;
    const char* path;  // "" when refused
    const char* why;   // a piece of the reason
  };
  // The last name has 65 characters, one more than its reason allows. A name of only blanks or
  // only .lvl counts as empty, because both are stripped first.
  const Case cases[] = {
      {"castle", "levels\\mine\\castle.lvl", ""},
      {"  my castle.LVL ", "levels\\mine\\my castle.lvl", ""},
      {"a#b%c", "levels\\mine\\a#b%c.lvl", ""},
      {"", "", "type a name"},
      {"   ", "", "type a name"},
      {".lvl", "", "type a name"},
      {"..\\..\\somewhere\\escaped", "", "\"..\""},
      {"..", "", "\"..\""},
      {"sub\\level", "", "cannot hold \\, /"},
      {"sub/level", "", "cannot hold \\, /"},
      {"C:level", "", "cannot hold \\, /"},
      {"a,b", "", "level.ini"},
      {"a)b", "", "level.ini"},
      {"a*b", "", "cannot hold <"},
      {"tab\there", "", "control"},
      {".hidden", "", "dot"},
      {"world_1", "", "is a level of the game"},
      {"WORLD_1.lvl", "", "is a level of the game"},
      {"x123456789x123456789x123456789x123456789x123456789x123456789x1234", "", "at most 64"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(PlayerLevelPath(files, c.typed, why), c.path) << c.typed;
    // An accepted name has an empty piece, which find locates in any string, so this line tests
    // refusals alone.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.typed << ": " << why;
    if (*c.path) {
      EXPECT_TRUE(why.empty()) << c.typed;
      EXPECT_TRUE(FileSystem::Inside(c.path)) << c.typed;
    }
  }
  fs::remove_all(root);
}

TEST(PlayerLevelName, OffersTheNameOfThePlayersOwnLevelsOnly) {
  EXPECT_EQ(PlayerLevelName("levels\\mine\\castle.lvl"), "castle");
  EXPECT_EQ(PlayerLevelName("Levels/Mine/castle.lvl"), "castle");
  EXPECT_EQ(PlayerLevelName("levels\\world_1.lvl"), "");
  EXPECT_EQ(PlayerLevelName("levels\\mine\\sub\\x.lvl"), "");
  EXPECT_EQ(PlayerLevelName("editor.tmp"), "");
}

}  // namespace
}  // namespace tandem
