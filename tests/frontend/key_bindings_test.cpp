/*
 * Checks reading and writing the key file through a file system rooted in a folder, mostly a
 * temporary one. Lines of the form name(code) fill a key map, and saving writes the known actions
 * back in a fixed order. The last test reads the shipped file instead and looks for conflicts.
 */
#include "frontend/key_bindings.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "support/build_paths.h"
#include "support/fake_platform.h"

namespace tandem {
namespace {

using support::TempDir;

TEST(KeyBindings, ReadsNamesInLowerCaseAndKeepsUnknownOnes) {
  TempDir dir;
  // Covers mixed line ends, a fraction that is cut to 12, and a code without a name, which must
  // leave no entry.
  dir.Write("keys.ini", "JUMP(57)\r\nfly(30)\nleft(12.9)\r\n(44)\r\nright\r\nnonsense text\r\n");
  FileSystem files(dir.Path());
  KeyMap keys;
  LoadKeys(files, keys);
  EXPECT_EQ(keys["jump"], 57);
  EXPECT_EQ(keys["fly"], 30);
  EXPECT_EQ(keys["left"], 12);
  EXPECT_EQ(keys["grab2"], 0);  // unbound
  EXPECT_EQ(keys.Entries().count(""), 0u);
  EXPECT_EQ(keys.Entries().count("right"), 0u);  // no "(": no name
}

TEST(KeyBindings, MissingFileLeavesEveryActionUnbound) {
  TempDir dir;
  FileSystem files(dir.Path());
  KeyMap keys;
  LoadKeys(files, keys);
  EXPECT_TRUE(keys.Entries().empty());
}

TEST(KeyBindings, SavesTwelveLinesInTheirOrderAndReadsThemBack) {
  TempDir dir;
  FileSystem files(dir.Path());
  KeyMap keys;
  int code = 1;
  for (const char* action : kKeyActions) keys.Set(action, static_cast<int16_t>(code++));
  // An unknown name can live in the map, but saving walks the known actions, so "fly" must not
  // appear in the file.
  keys.Set("fly", 99);
  ASSERT_TRUE(SaveKeys(files, keys));
  EXPECT_EQ(dir.Read("keys.ini"),
            "jump(1)\r\nslide(2)\r\nleft(3)\r\nright(4)\r\nshock(5)\r\ngrab(6)\r\n"
            "jump2(7)\r\nslide2(8)\r\nleft2(9)\r\nright2(10)\r\nshock2(11)\r\ngrab2(12)\r\n");
  KeyMap again;
  LoadKeys(files, again);
  for (const char* action : kKeyActions) EXPECT_EQ(again[action], keys[action]) << action;
}

TEST(KeyBindings, UnwritableFileWritesNothing) {
  TempDir dir;
  // The folder does not exist and saving does not create it, so the failure has to come back as
  // false.
  FileSystem files(dir.Path() / "missing-directory");
  KeyMap keys;
  EXPECT_FALSE(SaveKeys(files, keys));
}

TEST(KeyBindings, ShippedDefaultsBindAllActionsWithoutClashes) {
  FileSystem files((support::SourceDir() / "data").string());
  KeyMap keys;
  LoadKeys(files, keys);
  // The game's own keys: Escape, 1, 2, P, C, L, Return, Space, F1-F5, numpad - and +.
  const std::set<int> reserved = {1, 2, 3, 25, 46, 38, 28, 57, 59, 60, 61, 62, 63, 74, 78};
  std::set<int> used;
  for (const char* action : kKeyActions) {
    const int code = keys[action];
    EXPECT_NE(code, 0) << action;
    EXPECT_EQ(reserved.count(code), 0u) << action;
    // insert reports false in second when the code is already in the set, which means an earlier
    // action has the same key.
    EXPECT_TRUE(used.insert(code).second) << action << " shares its key";
  }
}

}  // namespace
}  // namespace tandem
