#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tandem::support {

// A copy of the built game data in a temporary directory, since every run rewrites settings.ini.
class GameDataCopy {
 public:
  GameDataCopy();
  ~GameDataCopy();
  const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& relative, const std::string& contents) const;
  std::string Read(const std::string& relative) const;
  // Copies the test fixtures (tests/data/levels/test/, not shipped with the game) into
  // levels\test\ of the copy.
  void AddTestLevels() const;

 private:
  std::filesystem::path path_;
};

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs the real tandem binary with arguments.
RunResult RunTandem(const std::vector<std::string>& arguments);

// Width and height from a PNG file's header; false when it is not a PNG.
bool PngSize(const std::filesystem::path& file, int& width, int& height);

}  // namespace tandem::support
