/*
 * Maps game paths onto host files below a root folder and reads, writes and lists them there.
 * Reads, writes and listings test the path with Inside first, then resolve it part by part with
 * HostPath; file reads go through ReadPath, which tries the overlay before the root. Text comes in
 * through a LineReader that is limited to the size measured at opening. Text goes out through a
 * temporary file that is compared with its source and then renamed over the target.
 */
#include "platform/file_system.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/plain_text.h"

namespace tandem {

namespace fs = std::filesystem;

// Binary mode hands CR and LF over unchanged, which Next relies on. size_ keeps the full amount
// while left_ counts down.
LineReader::LineReader(const fs::path& hostPath, uintmax_t size)
    : stream_(hostPath, std::ios::binary), size_(size), left_(size) {}

// A last line without a line end still counts, and a line end at the very end adds no empty line:
// "a\r\nb" and "a\r\nb\n" both give "a", "b" and then false.
bool LineReader::Next(std::string& line) {
  line.clear();
  if (!stream_.is_open()) return false;
  std::streambuf* buf = stream_.rdbuf();
  constexpr int kEnd = std::char_traits<char>::eof();
  // Once left_ is used up this reports the end of the file, even if the file has grown since it
  // was opened.
  auto take = [&]() {
    if (left_ == 0) return kEnd;
    const int c = buf->sbumpc();
    if (c != kEnd) --left_;
    return c;
  };
  int c = take();
  if (c == kEnd) return false;
  while (c != kEnd) {
    if (c == '\n') return true;
    if (c == '\r') {
      // sgetc only peeks, so a lone CR ends the line and leaves the next character for the next
      // call; an LF after it is taken here, through take so that it is counted.
      if (left_ > 0 && buf->sgetc() == '\n') take();
      return true;
    }
    line.push_back(static_cast<char>(c));
    c = take();
  }
  return true;
}

namespace {

// Empty parts are dropped, so "levels\\a/" gives "levels" and "a". A leading separator is lost
// too, which is why callers test for an absolute path themselves.
std::vector<std::string> SplitGamePath(const std::string& gamePath) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : gamePath) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

FileSystem::FileSystem(fs::path root) : root_(std::move(root)) {}

// Goes one part at a time, because the spelling found for a folder decides where the next part is
// looked up. A part without a match stays as given, so a file yet to be created gets a path: with
// only "levels" on disk, "LEVELS\New.lvl" becomes levels/New.lvl under the root.
fs::path FileSystem::HostPath(const std::string& gamePath) const {
  fs::path path = root_;
  const bool absolute = !gamePath.empty() && (gamePath[0] == '/' || gamePath[0] == '\\');
  if (absolute) path = "/";
  for (const std::string& part : SplitGamePath(gamePath)) {
    fs::path exact = path / part;
    std::error_code ec;
    if (part == "." || part == ".." || fs::exists(exact, ec)) {
      path = exact;
      continue;
    }
    // Fall back to a case-insensitive match within the directory.
    const std::string wanted = Lower(part);
    fs::path found = exact;
    // A folder that cannot be listed sets ec and ends the loop at once, leaving the part as given.
    // If several names differ only in case, the first one the iterator yields wins.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      if (Lower(it->path().filename().string()) == wanted) {
        found = it->path();
        break;
      }
    }
    path = found;
  }
  return path;
}

// The overlay gets the same case-insensitive lookup through a FileSystem rooted there. Only a
// regular file counts as present, so anything else falls back to the root.
fs::path FileSystem::ReadPath(const std::string& gamePath) const {
  const bool absolute = !gamePath.empty() && (gamePath[0] == '/' || gamePath[0] == '\\');
  if (!overlay_.empty() && !absolute) {
    const fs::path over = FileSystem(overlay_).HostPath(gamePath);
    std::error_code ec;
    if (fs::is_regular_file(over, ec)) return over;
  }
  return HostPath(gamePath);
}

// Works on the text alone, counting folders below the root. The count is tested after every part,
// since a later folder could bring it back up: "a/../b" runs 1, 0, 1 and passes, while "a/../../b"
// reaches -1 and is refused.
bool FileSystem::Inside(const std::string& gamePath) {
  if (gamePath.empty() || gamePath[0] == '/' || gamePath[0] == '\\') return false;
  int depth = 0;
  bool first = true;
  for (const std::string& part : SplitGamePath(gamePath)) {
    // "C:" names a drive, never a folder of ours.
    if (first && part.find(':') != std::string::npos) return false;
    first = false;
    if (part == ".") continue;
    depth += part == ".." ? -1 : 1;
    if (depth < 0) return false;
  }
  return true;
}

bool FileSystem::Exists(const std::string& gamePath) const {
  if (!Inside(gamePath)) return false;
  std::error_code ec;
  return fs::is_regular_file(ReadPath(gamePath), ec);
}

bool FileSystem::IsDirectory(const std::string& gamePath) const {
  if (!Inside(gamePath)) return false;
  std::error_code ec;
  return fs::is_directory(HostPath(gamePath), ec);
}

// A refusal is a default LineReader: IsOpen is false and Next yields nothing.
LineReader FileSystem::OpenLines(const std::string& gamePath, uintmax_t maxBytes) const {
  if (!Inside(gamePath)) return LineReader();
  const fs::path host = ReadPath(gamePath);
  // Checked before opening: opening a pipe would already wait for a writer.
  std::error_code ec;
  if (!fs::is_regular_file(host, ec)) return LineReader();
  const uintmax_t size = fs::file_size(host, ec);
  // A file of exactly maxBytes is accepted. The measured size goes to the reader as its limit, so
  // growth after this check is not read.
  if (ec || size > maxBytes) return LineReader();
  return LineReader(host, size);
}

bool FileSystem::ReadLines(const std::string& gamePath, std::vector<std::string>& lines) const {
  // Cleared before opening, so a failure leaves no old lines behind; an empty file returns true
  // with no lines.
  lines.clear();
  LineReader reader = OpenLines(gamePath);
  if (!reader.IsOpen()) return false;
  std::string line;
  while (reader.Next(line)) lines.push_back(line);
  return true;
}

namespace {

// True when the file holds exactly contents.
bool HoldsExactly(const fs::path& file, const std::string& contents) {
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return false;
  std::string chunk(64 * 1024, '\0');
  size_t at = 0;
  while (in) {
    // The last block is usually short and puts the stream in a failed state; gcount still tells
    // how many bytes arrived, so they are compared before the loop ends.
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    if (at + got > contents.size() || contents.compare(at, got, chunk, 0, got) != 0) return false;
    at += got;
  }
  // Extra bytes were refused in the loop; this catches a file that is too short.
  return at == contents.size() && !in.bad();
}

}  // namespace

const char* WriteResult::Text() const {
  switch (error) {
    case WriteError::kNone: return "written";
    case WriteError::kOutside: return "the path leaves the game's folder";
    case WriteError::kReadOnly: return "the file is read-only";
    case WriteError::kCannotCreate: return "the file cannot be created there";
    case WriteError::kIncomplete: return "not all of it reached the disk (disk full?)";
    case WriteError::kReadBack: return "it did not read back as written";
    case WriteError::kCannotReplace: return "the old file cannot be replaced";
    case WriteError::kTooLarge: return "it is larger than the game reads";
  }
  return "it was not written";
}

// The old file stays untouched until the rename. The checks on the target come before the
// temporary file is made, and failures after its creation remove it again.
WriteResult FileSystem::WriteFile(const std::string& gamePath, const std::string& contents) const {
  if (!Inside(gamePath)) return {WriteError::kOutside};
  fs::path target = HostPath(gamePath);
  std::error_code ec;
  // A link the player set keeps pointing where it did: the file it names is replaced.
  if (fs::is_symlink(target, ec)) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  const fs::file_status old = fs::status(target, ec);
  const bool replacing = fs::exists(old);
  if (replacing && !fs::is_regular_file(old)) return {WriteError::kCannotReplace};
  // On POSIX systems a rename needs write permission on the folder, not on the file it replaces,
  // so a read-only file has to be caught here.
  if (replacing && (old.permissions() & fs::perms::owner_write) == fs::perms::none) {
    return {WriteError::kReadOnly};
  }
  // Placed in the target's own folder so that the rename stays within one file system: "a.lvl" is
  // written as "a.lvl.tmp".
  fs::path temp = target;
  temp += ".tmp";
  fs::remove(temp, ec);  // never write through a link left under the temporary name
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return {WriteError::kCannotCreate};
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    // Closing flushes the buffer, so a full disk may show up only here; fail() is therefore asked
    // afterwards.
    out.close();
    if (out.fail()) {
      fs::remove(temp, ec);
      return {WriteError::kIncomplete};
    }
  }
  if (!HoldsExactly(temp, contents)) {
    fs::remove(temp, ec);
    return {WriteError::kReadBack};
  }
  // The temporary file has default permissions, so the old file's are copied before it takes the
  // name.
  if (replacing) fs::permissions(temp, old.permissions(), ec);
  fs::rename(temp, target, ec);
  if (ec) {
    fs::remove(temp, ec);
    return {WriteError::kCannotReplace};
  }
  return {};
}

bool FileSystem::MakeDirectory(const std::string& gamePath) const {
  if (!Inside(gamePath)) return false;
  std::error_code ec;
  const fs::path host = HostPath(gamePath);
  fs::create_directories(host, ec);
  // Asks for the folder itself, because create_directories returns false when it already exists.
  return fs::is_directory(host, ec);
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // Iterative wildcard match with backtracking to the last "*".
  size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  auto same = [](char a, char b) {
    // The cast is needed because tolower is undefined for negative char values other than EOF.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The "*" first stands for no characters; the branch below lets it take one more at each
      // mismatch. With "*.lvl" and "world_2.lvl", starN climbs from 0 to 7, where ".lvl" fits.
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<DirectoryEntry> FileSystem::ListDirectory(const std::string& gamePath,
                                                      const std::string& pattern) const {
  std::vector<DirectoryEntry> entries;
  // Inside refuses an empty path, but here it means the root folder itself.
  if (!Inside(gamePath) && !gamePath.empty()) return entries;
  std::error_code ec;
  for (fs::directory_iterator it(HostPath(gamePath), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!MatchesPattern(name, pattern)) continue;
    std::error_code typeError;
    // A separate error code keeps a failed type query from ending the loop, which stops on ec.
    entries.push_back({name, it->is_directory(typeError)});
  }
  // Directory iteration has no fixed order. Names compare by character value, so "B" comes before
  // "a".
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

}  // namespace tandem
