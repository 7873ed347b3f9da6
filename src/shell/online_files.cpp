#include "shell/online_files.h"

#include <system_error>

#include "level/level_language.h"
#include "level/split_command.h"
#include "platform/file_system.h"

namespace tandem {

namespace fs = std::filesystem;

namespace {

// Reads a file as the reader would, within what is left of the budget; lines end with CR LF.
bool ReadText(const FileSystem& files, const std::string& path, uintmax_t& budget,
              std::string& text) {
  LineReader reader = files.OpenLines(path, budget);
  if (!reader.IsOpen()) return false;
  text.clear();
  std::string line;
  while (reader.Next(line)) {
    text += line;
    text += "\r\n";
  }
  budget -= reader.Size();
  return true;
}

// The parts of a game path when it names a file inside the folder it is taken from.
bool SafeParts(const std::string& path, std::vector<std::string>& parts) {
  parts.clear();
  // Absolute, or ending in a separator: no file of the folder.
  if (path.empty() || path.front() == '\\' || path.front() == '/' || path.back() == '\\' ||
      path.back() == '/') {
    return false;
  }
  std::string part;
  auto finish = [&]() {
    if (part.empty()) return true;
    if (part == "." || part == ".." || part.find(':') != std::string::npos) return false;
    parts.push_back(part);
    part.clear();
    return true;
  };
  for (char c : path) {
    if (c == '\0') return false;
    if (c == '\\' || c == '/') {
      if (!finish()) return false;
    } else {
      part.push_back(c);
    }
  }
  return finish() && !parts.empty();
}

}  // namespace

bool CollectSharedFiles(const FileSystem& files, const std::string& levelPath,
                        std::vector<SharedFile>& shared, std::string& error) {
  shared.clear();
  uintmax_t budget = kMaxTextBytes;
  SharedFile level{levelPath, {}};
  if (!ReadText(files, levelPath, budget, level.text)) {
    error = "the level " + levelPath + " cannot be read";
    return false;
  }
  shared.push_back(level);
  // The trigger files the level loads, each once.
  size_t start = 0;
  // A copy: the list grows below, and a reference into it would not last.
  const std::string text = shared.front().text;
  Fields fields;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    start = end == std::string::npos ? text.size() : end + 2;
    if (ClassifyLine(line) != LineKind::kLoadTrigger) continue;
    fields = Fields{};
    SplitFields(line, fields);
    const std::string& path = fields[1];
    bool known = false;
    for (const SharedFile& file : shared) known = known || file.path == path;
    if (known) continue;
    if (shared.size() >= kMaxSharedFiles) {
      error = "the level loads too many trigger files";
      return false;
    }
    SharedFile trigger{path, {}};
    // A missing trigger file is reported on both sides when the level loads.
    if (ReadText(files, path, budget, trigger.text)) shared.push_back(std::move(trigger));
  }
  return true;
}

bool CacheSharedFiles(const fs::path& cacheRoot, const std::vector<SharedFile>& shared,
                      std::string& error) {
  std::error_code ec;
  fs::remove_all(cacheRoot, ec);
  std::vector<std::string> parts;
  for (const SharedFile& file : shared) {
    if (!SafeParts(file.path, parts)) {
      error = "the path " + file.path + " leaves the level's folder";
      return false;
    }
    fs::path target = cacheRoot;
    for (const std::string& part : parts) target /= part;
    fs::create_directories(target.parent_path(), ec);
    const FileSystem cache(cacheRoot);
    if (ec || !cache.WriteFile(file.path, file.text)) {
      error = "the file " + file.path + " cannot be kept in " + cacheRoot.string();
      return false;
    }
  }
  return true;
}

}  // namespace tandem
