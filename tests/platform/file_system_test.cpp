#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include <sys/resource.h>
#include <sys/stat.h>

#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;

void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(FileSystemTest, LinesEndAtCrLfOrBoth) {
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},  // no end after the last line
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two ends
      {"", {}},
      {"\r\n", {""}},
  };
  TempDir dir("lines");
  FileSystem files(dir.Path());
  for (const Case& c : cases) {
    WriteRaw(dir.Path() / "f.txt", c.bytes);
    std::vector<std::string> lines;
    ASSERT_TRUE(files.ReadLines("f.txt", lines));
    EXPECT_EQ(lines, c.lines) << "bytes: " << ::testing::PrintToString(std::string(c.bytes));
  }
  std::vector<std::string> lines{"stale"};
  EXPECT_FALSE(files.ReadLines("missing.txt", lines));
  EXPECT_TRUE(lines.empty());
}

TEST(FileSystemTest, GamePathsIgnoreCaseAndSeparators) {
  TempDir dir("case");
  WriteRaw(dir.Path() / "levels" / "World.lvl", "camera(1)\r\n");
  FileSystem files(dir.Path());
  for (const char* path : {"levels\\World.lvl", "LEVELS\\World.lvl", "Levels/world.LVL"}) {
    EXPECT_TRUE(files.Exists(path)) << path;
    std::vector<std::string> lines;
    EXPECT_TRUE(files.ReadLines(path, lines)) << path;
    EXPECT_EQ(lines, std::vector<std::string>{"camera(1)"});
  }
  EXPECT_TRUE(files.IsDirectory("LEVELS"));
  EXPECT_FALSE(files.Exists("LEVELS"));
  EXPECT_FALSE(files.Exists("levels\\Other.lvl"));
  std::vector<std::string> lines;
  EXPECT_FALSE(files.ReadLines("levels", lines));  // a directory is not a text file
}

TEST(FileSystemTest, WriteFileReplacesContentAndLeavesNoTemporaryFile) {
  TempDir dir("write");
  FileSystem files(dir.Path());
  ASSERT_TRUE(files.WriteFile("settings.ini", "a long first content\r\n"));
  ASSERT_TRUE(files.WriteFile("SETTINGS.INI", "short\r\n"));  // the existing file, any case
  std::vector<std::string> lines;
  ASSERT_TRUE(files.ReadLines("settings.ini", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"short"});
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"settings.ini"});
  EXPECT_FALSE(files.WriteFile("no_such_dir\\x.ini", "x"));
}

TEST(FileSystemTest, MatchesPatternTable) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  };
  const Case cases[] = {
      {"world_1.lvl", "*.lvl", true},   {"WORLD_1.LVL", "*.lvl", true},
      {"world_1.lvl", "*.LVL", true},   {"world_1.lvl.bak", "*.lvl", false},
      {"a.lvl", "?.lvl", true},         {"ab.lvl", "?.lvl", false},
      {".lvl", "*.lvl", true},          {"anything", "*", true},
      {"", "*", true},                  {"", "?", false},
      {"abc", "a*c", true},             {"abxbc", "a*bc", true},
      {"abcd", "a*c", false},           {"custom", "custom", true},
      {"custom", "Custom*", true},      {"bmp", "*.bmp", false},
      {"x.bmp", "*.*", true},           {"aaa", "a**a", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
  }
}

TEST(FileSystemTest, ListDirectorySortsAndFlagsDirectories) {
  TempDir dir("list");
  WriteRaw(dir.Path() / "levels" / "b.lvl", "");
  WriteRaw(dir.Path() / "levels" / "a.LVL", "");
  WriteRaw(dir.Path() / "levels" / "notes.txt", "");
  std::filesystem::create_directories(dir.Path() / "levels" / "pack.lvl");
  std::filesystem::create_directories(dir.Path() / "levels" / "sub");
  FileSystem files(dir.Path());
  const auto entries = files.ListDirectory("Levels", "*.lvl");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.LVL");
  EXPECT_EQ(entries[1].name, "b.lvl");
  EXPECT_EQ(entries[2].name, "pack.lvl");
  EXPECT_FALSE(entries[0].isDirectory);
  EXPECT_TRUE(entries[2].isDirectory);
  EXPECT_EQ(files.ListDirectory("levels", "*").size(), 5u);
  EXPECT_TRUE(files.ListDirectory("nowhere", "*").empty());
}

// Only regular files of at most the size limit are read: a device, a pipe or a directory would
// hang the game or fill its memory.
TEST(FileSystemTest, OnlyRegularFilesUpToTheLimitOpen) {
  TempDir dir("hostile");
  WriteRaw(dir.Path() / "small.txt", "a\r\nb");
  std::filesystem::create_directories(dir.Path() / "folder");
  ASSERT_EQ(mkfifo((dir.Path() / "pipe").c_str(), 0600), 0);
  std::filesystem::resize_file(dir.Path() / "small.txt", 4);
  {
    std::ofstream big(dir.Path() / "big.txt", std::ios::binary);
  }
  std::filesystem::resize_file(dir.Path() / "big.txt", kMaxTextBytes + 1);  // sparse
  FileSystem files(dir.Path());
  struct Case {
    const char* path;
    bool opens;
  };
  const Case cases[] = {{"small.txt", true}, {"folder", false}, {"pipe", false},
                        {"big.txt", false},  {"/dev/zero", false}, {"/dev/null", false},
                        {"missing.txt", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(files.OpenLines(c.path).IsOpen(), c.opens) << c.path;
  }
  EXPECT_FALSE(files.OpenLines("small.txt", 3).IsOpen());  // a smaller limit of the caller
  EXPECT_EQ(files.OpenLines("small.txt").Size(), 4u);
}

// A file that grows while it is read is read up to the size it had when it was opened.
TEST(FileSystemTest, ReadingStopsAtTheSizeTheFileHadWhenOpened) {
  TempDir dir("growing");
  WriteRaw(dir.Path() / "log.txt", "one\r\ntwo\r\n");
  FileSystem files(dir.Path());
  LineReader reader = files.OpenLines("log.txt");
  ASSERT_TRUE(reader.IsOpen());
  std::ofstream(dir.Path() / "log.txt", std::ios::binary | std::ios::app) << "three\r\nfour\r\n";
  std::vector<std::string> lines;
  for (std::string line; reader.Next(line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two"}));
}

// The game's files stay in its folder: a path that climbs out of it, or starts at the top of the
// disk or at a drive, reads as missing and is never written, even where the file exists.
TEST(FileSystemTest, PathsThatLeaveTheFolderReadAsMissing) {
  struct Case {
    const char* path;
    bool inside;
  };
  const Case cases[] = {
      {"levels\\world_1.lvl", true},      {"levels\\..\\settings.ini", true},
      {"./levels/../keys.ini", true},      {"..\\secret.txt", false},
      {"levels\\..\\..\\secret.txt", false}, {"levels/../../secret.txt", false},
      {"/etc/passwd", false},              {"\\etc\\passwd", false},
      {"C:\\secret.txt", false},           {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileSystem::Inside(c.path), c.inside) << c.path;

  TempDir dir("outside");
  WriteRaw(dir.Path() / "secret.txt", "password\r\n");
  WriteRaw(dir.Path() / "game" / "levels" / "a.lvl", "x\r\n");
  FileSystem files(dir.Path() / "game");
  for (const char* path : {"..\\secret.txt", "levels\\..\\..\\secret.txt"}) {
    EXPECT_FALSE(files.Exists(path)) << path;
    EXPECT_FALSE(files.OpenLines(path).IsOpen()) << path;
    EXPECT_EQ(files.WriteFile(path, "overwritten").error, WriteError::kOutside) << path;
  }
  const std::string absolute = (dir.Path() / "secret.txt").string();
  EXPECT_FALSE(files.OpenLines(absolute).IsOpen());
  EXPECT_TRUE(files.ListDirectory("..", "*").empty());
  EXPECT_TRUE(files.Exists("levels\\a.lvl"));
  std::ifstream in(dir.Path() / "secret.txt", std::ios::binary);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "password\r\n");
}

// A file the player made read-only is reported and left as it is (the permission bits are read,
// so this holds for root too); a link keeps pointing where it did and its file gets the text.
TEST(FileSystemTest, ReadOnlyFilesAreKeptAndLinksKeepPointing) {
  namespace fs = std::filesystem;
  TempDir dir("readonly");
  FileSystem files(dir.Path());
  WriteRaw(dir.Path() / "keys.ini", "jump(57)\r\n");
  fs::permissions(dir.Path() / "keys.ini", fs::perms::owner_read | fs::perms::group_read);
  EXPECT_EQ(files.WriteFile("keys.ini", "jump(1)\r\n").error, WriteError::kReadOnly);
  std::vector<std::string> lines;
  ASSERT_TRUE(files.ReadLines("keys.ini", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"jump(57)"});

  WriteRaw(dir.Path() / "dotfiles" / "settings.ini", "Windowed(0)\r\n");
  fs::create_symlink(dir.Path() / "dotfiles" / "settings.ini", dir.Path() / "settings.ini");
  fs::permissions(dir.Path() / "dotfiles" / "settings.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(files.WriteFile("settings.ini", "Windowed(1)\r\n"));
  EXPECT_TRUE(fs::is_symlink(dir.Path() / "settings.ini"));
  ASSERT_TRUE(files.ReadLines("dotfiles\\settings.ini", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"Windowed(1)"});
  // The replaced file keeps the permissions the player gave it.
  EXPECT_EQ(fs::status(dir.Path() / "dotfiles" / "settings.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Past a file-size limit (or on a full disk) the write is incomplete: the old file stays whole
// and no temporary file is left behind.
TEST(FileSystemTest, AnIncompleteWriteLeavesTheOldFileWhole) {
  TempDir dir("limit");
  FileSystem files(dir.Path());
  ASSERT_TRUE(files.WriteFile("level.ini", "Level(levels\\world_2.lvl)"));
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const WriteResult result = files.WriteFile("level.ini", std::string(100000, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(result.error, WriteError::kIncomplete);
  std::vector<std::string> lines;
  ASSERT_TRUE(files.ReadLines("level.ini", lines));
  EXPECT_EQ(lines, std::vector<std::string>{"Level(levels\\world_2.lvl)"});
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "level.ini.tmp"));
}

}  // namespace
}  // namespace tandem
