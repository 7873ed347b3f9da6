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
  do {
    path_ = fs::temp_directory_path() / ("tandem-data-" + std::to_string(device()));
  } while (fs::exists(path_));
  fs::copy(GameDataDir(), path_, fs::copy_options::recursive);
}

GameDataCopy::~GameDataCopy() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void GameDataCopy::Write(const std::string& relative, const std::string& contents) const {
  const fs::path file = path_ / relative;
  fs::create_directories(file.parent_path());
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
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

struct JsonParser {
  const std::string& s;
  size_t i = 0;
  int depth = 0;

  void Space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  }
  bool Literal(const char* word) {
    const std::string w = word;
    if (s.compare(i, w.size(), w) != 0) return false;
    i += w.size();
    return true;
  }
  bool String() {
    if (i >= s.size() || s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') {
        ++i;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') ++i;
    }
    return false;
  }
  bool Number() {
    const size_t start = i;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && (isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' ||
                            s[i] == 'e' || s[i] == 'E' || s[i] == '+' || s[i] == '-'))
      ++i;
    return i > start && isdigit(static_cast<unsigned char>(s[i - 1]));
  }
  bool Value() {
    if (++depth > 200) return false;
    Space();
    bool ok = false;
    if (i >= s.size()) return false;
    if (s[i] == '{') {
      ++i;
      Space();
      if (i < s.size() && s[i] == '}') {
        ++i;
        ok = true;
      } else {
        for (;;) {
          Space();
          if (!String()) return false;
          Space();
          if (i >= s.size() || s[i++] != ':') return false;
          if (!Value()) return false;
          Space();
          if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
          }
          ok = i < s.size() && s[i++] == '}';
          break;
        }
      }
    } else if (s[i] == '[') {
      ++i;
      Space();
      if (i < s.size() && s[i] == ']') {
        ++i;
        ok = true;
      } else {
        for (;;) {
          if (!Value()) return false;
          Space();
          if (i < s.size() && s[i] == ',') {
            ++i;
            continue;
          }
          ok = i < s.size() && s[i++] == ']';
          break;
        }
      }
    } else if (s[i] == '"') {
      ok = String();
    } else if (s[i] == 't') {
      ok = Literal("true");
    } else if (s[i] == 'f') {
      ok = Literal("false");
    } else if (s[i] == 'n') {
      ok = Literal("null");
    } else {
      ok = Number();
    }
    --depth;
    return ok;
  }
};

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
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool IsValidJson(const std::string& text) {
  JsonParser parser{text};
  if (!parser.Value()) return false;
  parser.Space();
  return parser.i == text.size();
}

bool PngSize(const fs::path& file, int& width, int& height) {
  std::ifstream in(file, std::ios::binary);
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int k = 0; k < 8; ++k) {
    if (header[k] != kSignature[k]) return false;
  }
  auto be32 = [&](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  width = be32(16);
  height = be32(20);
  return true;
}

}  // namespace tandem::support
