/*
 * Runs the built game as a separate process and collects what it leaves behind. GameDataCopy gives
 * a test a private directory to change and removes it at the end; RunTandem starts the binary
 * through the shell and returns its output and exit code. PngSize reads just enough of a picture
 * to tell its dimensions.
 */
#include "support/headless_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "support/build_paths.h"

namespace tandem::support {

namespace fs = std::filesystem;

GameDataCopy::GameDataCopy() {
  std::random_device device;
  // Draws a new name until one is free, so that runs side by side do not share a directory.
  do {
    path_ = fs::temp_directory_path() / ("tandem-data-" + std::to_string(device()));
  } while (fs::exists(path_));
  fs::copy(GameDataDir(), path_, fs::copy_options::recursive);
}

GameDataCopy::~GameDataCopy() {
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void GameDataCopy::Write(const std::string& relative, const std::string& contents) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
  // Binary mode keeps the line ends exactly as given, \r\n included.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
}

std::string GameDataCopy::Read(const std::string& relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void GameDataCopy::AddTestLevels() const {
  const fs::path fixtures = SourceDir() / "tests" / "data" / "levels" / "test";
  fs::create_directories(path_ / "levels" / "test");
  fs::copy(fixtures, path_ / "levels" / "test",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

namespace {

std::string Quote(const std::string& argument) {
  std::string quoted = "'";
  for (char c : argument) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

RunResult RunTandem(const std::vector<std::string>& arguments) {
  std::string command = Quote(TandemBinary().string());
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  command += " 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t read;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), read);
  // The output has been read to its end by now; closing the pipe earlier could kill a run that was
  // still writing.
  const int status = pclose(pipe);
  // A process that did not exit normally has no exit code and gives -1, the same as one that could
  // not be started.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool PngSize(const fs::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  // The 8 bytes of signature, the length and type of the first chunk (4 each), then width at 16
  // and height at 20.
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int k = 0; k < 8; ++k) {
    if (header[k] != kSignature[k]) return false;
  }
  auto be32 = [&](int at) {
    // PNG stores numbers with the highest byte first: 0, 0, 4, 0 is 4 * 256 = 1024.
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace tandem::support
