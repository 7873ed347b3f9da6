/*
 * Gives a test its own directory for as long as the object lives, with binary file access below
 * it, so line endings pass through unchanged.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace tandem::support {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& name) {
  std::random_device device;
  for (;;) {
    path_ = fs::temp_directory_path() / ("tandem-" + name + "-" + std::to_string(device()));
    // The call returns false when the directory already exists, so a name collision draws another
    // number; a real failure throws.
    if (fs::create_directories(path_)) break;
  }
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& relative, const std::string& contents) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << contents;
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool TempDir::Exists(const std::string& relative) const { return fs::exists(path_ / relative); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tandem::support
