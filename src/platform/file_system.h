#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tandem {

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// The most the game reads of its text files: a level file and the trigger files it loads share
// it. It holds a level that fills every table, while a device such as /dev/zero, a file that
// keeps growing or a hostile file cannot hold the game.
inline constexpr uintmax_t kMaxTextBytes = uintmax_t{4} << 20;

// Reads a text file line by line; a line ends at CR, LF or CR LF. Reading stops after the size the
// file had when it was opened.
class LineReader {
 public:
  LineReader() = default;
  LineReader(const std::filesystem::path& hostPath, uintmax_t size);
  bool IsOpen() const { return stream_.is_open(); }
  // Bytes the reader takes at most: the file's size when it was opened.
  uintmax_t Size() const { return size_; }
  // Next line without its end; false at the end of the file.
  bool Next(std::string& line);

 private:
  std::ifstream stream_;
  uintmax_t size_ = 0;
  uintmax_t left_ = 0;
};

// Why a write did not replace its file; kNone when it did.
enum class WriteError {
  kNone,
  kOutside,        // the path leaves the game's working directory
  kReadOnly,       // the file is read-only: the player's permission is kept
  kCannotCreate,   // the temporary file could not be created (missing folder, no permission)
  kIncomplete,     // not every byte reached the disk (disk full, file-size limit)
  kReadBack,       // the file read back differs from what was written
  kCannotReplace,  // the old file could not be replaced
  kTooLarge,       // the text is larger than the game would read back
};

// The outcome of a write; true when the new file stands in place of the old one.
struct WriteResult {
  WriteError error = WriteError::kNone;
  explicit operator bool() const { return error == WriteError::kNone; }
  // A few words for the player: "the file is read-only", "the disk is full or ...".
  const char* Text() const;
};

// The game's text files, addressed by game paths ("levels\world_2.lvl") relative to the game's
// working directory. "\" and "/" both separate directories; a path whose exact case does not
// exist is looked up without regard to case, so files written on other systems still open.
class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path root = ".");

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path HostPath(const std::string& gamePath) const;
  // True when a game path stays inside the working directory: relative, and no ".." climbs above
  // it. Every other path reads as missing and is never written.
  static bool Inside(const std::string& gamePath);

  bool Exists(const std::string& gamePath) const;
  bool IsDirectory(const std::string& gamePath) const;
  // Opens a regular file of at most maxBytes; anything else (missing, a directory, a device, a
  // pipe, a larger file) is not opened.
  LineReader OpenLines(const std::string& gamePath, uintmax_t maxBytes = kMaxTextBytes) const;
  // Every line of a file; false when it cannot be opened.
  bool ReadLines(const std::string& gamePath, std::vector<std::string>& lines) const;
  // Replaces the file in one step: writes a temporary file beside it, reads it back and only
  // then renames it over the old one. A read-only file is left alone; a symbolic link keeps
  // pointing where it did and the file it names is replaced.
  WriteResult WriteFile(const std::string& gamePath, const std::string& contents) const;
  // Creates a directory and its parents; false when it cannot stand.
  bool MakeDirectory(const std::string& gamePath) const;
  // Entries matching a pattern with "*" and "?" (case-insensitive), sorted by name; directories
  // are listed when they match too. Empty when the directory cannot be listed.
  std::vector<DirectoryEntry> ListDirectory(const std::string& gamePath,
                                            const std::string& pattern) const;
  // Files that exist under overlay are read from there rather than from the root (an online
  // guest plays the level the host sent this way); writes and listings stay in the root. An
  // empty path takes the overlay away.
  void SetReadOverlay(std::filesystem::path overlay) { overlay_ = std::move(overlay); }

 private:
  // Where a file is read: under the overlay when it is there, else under the root.
  std::filesystem::path ReadPath(const std::string& gamePath) const;

  std::filesystem::path root_;
  std::filesystem::path overlay_;
};

// True when name matches a pattern of "*" and "?" wildcards, ignoring case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace tandem
