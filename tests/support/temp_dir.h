#pragma once

#include <filesystem>
#include <string>

namespace tandem::support {

// A fresh directory under the system's temporary directory, removed with everything in it when
// the test ends. The name, when given, makes it easy to tell whose it is.
class TempDir {
 public:
  TempDir() : TempDir("test") {}
  explicit TempDir(const std::string& name);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes a file below the directory, creating its parent directories.
  void Write(const std::string& relative, const std::string& contents) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::filesystem::path path_;
};

// The whole file as bytes; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace tandem::support
