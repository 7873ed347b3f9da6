/*
 * Brings the player's data directory up to date with the built data without overwriting files the
 * player changed. The shipped list in the target holds the fingerprint of each file as last
 * delivered; a file that still matches its entry is replaced, one that differs is kept.
 * RefreshUserData reads the list, walks the build and writes the list back at the end.
 * IsShippedLevelName later reads the same list to recognise level names.
 */
#include "platform/user_data.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "platform/file_system.h"
#include "platform/plain_text.h"

namespace tandem {

namespace fs = std::filesystem;

namespace {

// FNV-1a over the file's bytes; "" when the file cannot be read.
std::string Fingerprint(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return "";
  uint64_t hash = 14695981039346656037ULL;
  uint64_t size = 0;
  std::vector<char> chunk(64 * 1024);
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<size_t>(in.gcount());
    for (size_t k = 0; k < got; ++k) {
      hash = (hash ^ static_cast<unsigned char>(chunk[k])) * 1099511628211ULL;
    }
    size += got;
  }
  // Reaching the end of the file also sets the fail bit, so only bad() tells a read error from a
  // normal end.
  if (in.bad()) return "";
  char text[48];
  // Sixteen hex digits, a dash and the size: an empty file gives cbf29ce484222325-0. It holds no
  // blank, which the list format relies on.
  std::snprintf(text, sizeof text, "%016" PRIx64 "-%" PRIu64, hash, size);
  return text;
}

// "FINGERPRINT PATH" per line, PATH relative with "/".
std::map<std::string, std::string> ReadShippedList(const fs::path& file) {
  std::map<std::string, std::string> list;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t blank = line.find(' ');
    // Split at the first blank only, so a path may contain blanks itself.
    if (blank == std::string::npos || blank + 1 >= line.size()) continue;
    list[line.substr(blank + 1)] = line.substr(0, blank);
  }
  return list;
}

void WriteShippedList(const fs::path& directory, const std::map<std::string, std::string>& list) {
  std::string text;
  for (const auto& [path, fingerprint] : list) text += fingerprint + " " + path + "\n";
  FileSystem(directory).WriteFile(kShippedListFile, text);
}

bool IsPlayerSetting(const std::string& relative) {
  return relative == "settings.ini" || relative == "level.ini" || relative == "keys.ini";
}

}  // namespace

int RefreshUserData(const fs::path& builtData, const fs::path& target) {
  std::error_code ec;
  fs::create_directories(target / "levels" / "mine", ec);
  std::map<std::string, std::string> shipped = ReadShippedList(target / kShippedListFile);
  int kept = 0;
  for (fs::recursive_directory_iterator it(builtData, ec), end; !ec && it != end;
       it.increment(ec)) {
    // Errors of one item stay apart from ec, which would end the whole walk.
    std::error_code itemError;
    const fs::path relativePath = fs::relative(it->path(), builtData, itemError);
    if (itemError) continue;
    const std::string relative = relativePath.generic_string();
    const fs::path destination = target / relativePath;
    if (it->is_directory(itemError)) {
      fs::create_directories(destination, itemError);
      continue;
    }
    if (relative.rfind(".assets-stamp", 0) == 0 || relative == kShippedListFile) continue;
    const bool exists = fs::exists(destination, itemError);
    // An existing settings file is left alone and not counted as kept.
    if (IsPlayerSetting(relative) && exists) continue;
    const std::string built = Fingerprint(it->path());
    if (exists) {
      const std::string current = Fingerprint(destination);
      if (current == built) {
        // Recorded even if it was not listed, so a later build can replace it.
        shipped[relative] = built;
        continue;
      }
      const auto listed = shipped.find(relative);
      // With A listed and B built, a file still at A is replaced, while one at C is kept and
      // counted.
      if (listed == shipped.end() || listed->second != current) {
        ++kept;  // the player's own version
        continue;
      }
    }
    // Written beside and renamed, so that a failed copy leaves the old file whole.
    fs::path temp = destination;
    temp += ".tmp";
    fs::remove(temp, itemError);
    fs::copy_file(it->path(), temp, fs::copy_options::overwrite_existing, itemError);
    if (!itemError) fs::rename(temp, destination, itemError);
    if (itemError) {
      fs::remove(temp, itemError);
      continue;
    }
    // Reached only after the rename, so after a failed copy the old entry still matches the old
    // file and the next run tries again.
    shipped[relative] = built;
  }
  WriteShippedList(target, shipped);
  return kept;
}

bool IsShippedLevelName(const FileSystem& files, const std::string& name) {
  if (files.Exists("levels\\" + name + ".lvl")) return true;
  LineReader reader = files.OpenLines(kShippedListFile);
  // The leading slash makes the whole file name match: "one" finds levels/one.lvl and
  // levels/mine/one.lvl, but not levels/alone.lvl.
  const std::string wanted = "/" + Lower(name) + ".lvl";
  std::string line;
  while (reader.Next(line)) {
    const size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string path = Lower(line.substr(blank + 1));
    if (path.rfind("levels/", 0) != 0) continue;
    if (path.size() >= wanted.size() &&
        path.compare(path.size() - wanted.size(), wanted.size(), wanted) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace tandem
