#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tandem {

struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// Reads a text file line by line; a line ends at CR, LF or CR LF.
class LineReader {
 public:
  explicit LineReader(const std::filesystem::path& hostPath);
  bool IsOpen() const { return stream_.is_open(); }
  // Next line without its end; false at the end of the file.
  bool Next(std::string& line);

 private:
  std::ifstream stream_;
};

// The game's text files, addressed by game paths ("levels\world_2.lvl") relative to the game's
// working directory. "\" and "/" both separate directories; a path whose exact case does not
// exist is looked up without regard to case, so files written on other systems still open.
class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path root = ".");

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path HostPath(const std::string& gamePath) const;

  bool Exists(const std::string& gamePath) const;
  bool IsDirectory(const std::string& gamePath) const;
  LineReader OpenLines(const std::string& gamePath) const;
  // Every line of a file; false when it cannot be opened.
  bool ReadLines(const std::string& gamePath, std::vector<std::string>& lines) const;
  // Replaces the file in one step (written beside it, then renamed); false when that fails.
  bool WriteFile(const std::string& gamePath, const std::string& contents) const;
  // Entries matching a pattern with "*" and "?" (case-insensitive), sorted by name; directories
  // are listed when they match too. Empty when the directory cannot be listed.
  std::vector<DirectoryEntry> ListDirectory(const std::string& gamePath,
                                            const std::string& pattern) const;

 private:
  std::filesystem::path root_;
};

// True when name matches a pattern of "*" and "?" wildcards, ignoring case.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace tandem
