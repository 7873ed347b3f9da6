/*
 * Turns the command line into a RunOptions and tests that the requested output files can be
 * written. ParseRunOptions walks the arguments once from left to right, storing values as it goes,
 * and leaves the rules that involve two options until after the last argument. A false result
 * comes with a message in error, and the options may then be partly filled, so a caller must not
 * run with them. CheckOutputFiles reads finished options and so belongs after a successful parse.
 */
#include "shell/run_options.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "net/net_address.h"

namespace tandem {

namespace {

// Succeeds only when the whole text is one number that fits the type. from_chars takes no leading
// space or plus sign and stops at the first character that does not fit, so "12x" leaves ptr short
// of end and fails, as does an empty text. An unsigned type refuses a minus sign as well; callers
// with a signed type test the range themselves.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// "F1,F2,..." of passes 1 or more.
bool ParseFrameList(const std::string& text, std::vector<int64_t>& frames) {
  // A repeated --dump-at replaces the earlier list instead of adding to it.
  frames.clear();
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    int64_t frame = 0;
    // For the last piece comma is npos, and substr cuts the oversized length at the end of the
    // text. "5,20" yields 5, then 20, and returns; "5," leaves an empty last piece, which
    // ParseNumber refuses.
    if (!ParseNumber(text.substr(start, comma - start), frame) || frame < 1) return false;
    frames.push_back(frame);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// Creates the file when it is missing and leaves its contents otherwise.
bool CanWrite(const std::string& hostPath, std::string& why) {
  namespace fs = std::filesystem;
  // The error code keeps status from throwing. A missing file is neither a folder nor existing, so
  // it passes both tests and reaches the open below.
  std::error_code ec;
  const fs::file_status status = fs::status(hostPath, ec);
  if (fs::is_directory(status)) {
    why = "it is a folder";
    return false;
  }
  // The permission bits are tested apart from the open, because a process with root rights can
  // open a file that its owner may not write.
  if (fs::exists(status) && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
    why = "the file is read-only";
    return false;
  }
  // Append mode matters: plain output mode would empty an earlier recording or dump before the run
  // has even begun.
  std::ofstream probe(hostPath, std::ios::binary | std::ios::app);
  if (!probe.is_open()) {
    why = "it cannot be created (is its folder there?)";
    return false;
  }
  return true;
}

}  // namespace

bool CheckOutputFiles(const RunOptions& options, std::string& error) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--record", &options.recordPath},
      {"--dump", &options.dumpPath},
      {"--screenshot", &options.screenshotPath},
  };
  // An empty path means that output was not asked for. The loop stops at the first failure, and
  // files already created for earlier entries stay on disk.
  for (const auto& [flag, path] : outputs) {
    std::string why;
    if (path->empty() || CanWrite(*path, why)) continue;
    error = std::string(flag) + " " + *path + ": " + why;
    return false;
  }
  return true;
}

// The literals join into one static string, which the caller must not free. A new option needs its
// text here as well as its branch in ParseRunOptions.
const char* UsageText() {
  return "usage: tandem [--data DIR] [--seed S] [--menu | --level PATH] [--record FILE]\n"
         "       tandem --replay FILE [--data DIR] [--frames N] [--dump FILE.json] [--record FILE]\n"
         "       tandem --headless [--menu | --level PATH] [--frames N] [--input SCRIPT]\n"
         "              [--seed S] [--data DIR] [--dump FILE.json [--dump-at F1,F2,...]]\n"
         "              [--screenshot FILE.png] [--record FILE]\n"
         "       tandem --host [PORT] | --join HOST[:PORT]  [--delay N] [--bind ADDRESS]\n"
         "              (with the window's options, or --headless with its own)\n"
         "       (any of them with --threads 1|2: the physics step's threads, the same results)\n"
         "       tandem --save-level IN OUT\n"
         "       tandem [--data DIR] --check-level PATH\n";
}

bool ParseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the current one and moves i onto it, so the loop does not read the
    // value again as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--menu") {
      options.menu = true;
      // --menu and --level undo each other, so the last one given decides.
      options.level.clear();
      options.startGiven = true;
    } else if (arg == "--level") {
      if (!value(options.level)) return false;
      options.menu = false;
      options.startGiven = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      // The signed type lets a minus sign through ParseNumber, so negatives are refused here; 0
      // passes and means no limit.
      if (!ParseNumber(text, options.frames) || options.frames < 0) {
        error = "--frames needs a whole number of frames";
        return false;
      }
    } else if (arg == "--input") {
      if (!value(options.inputScript)) return false;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      if (!ParseNumber(text, options.seed)) {
        error = "--seed needs a whole number";
        return false;
      }
      options.seedGiven = true;
    } else if (arg == "--data") {
      if (!value(options.dataDirectory)) return false;
    } else if (arg == "--dump") {
      if (!value(options.dumpPath)) return false;
    } else if (arg == "--dump-at") {
      if (!value(text)) return false;
      if (!ParseFrameList(text, options.dumpFrames)) {
        error = "--dump-at needs frame numbers 1 or more, separated by commas";
        return false;
      }
    } else if (arg == "--screenshot") {
      if (!value(options.screenshotPath)) return false;
    } else if (arg == "--save-level") {
      // Both values must be there before either is taken. With --save-level as argument 1 and only
      // IN after it, argc is 3 and 1 + 2 >= 3 fails the parse.
      if (i + 2 >= argc) {
        error = "--save-level needs IN and OUT";
        return false;
      }
      options.saveLevelIn = argv[++i];
      options.saveLevelOut = argv[++i];
    } else if (arg == "--check-level") {
      if (!value(options.checkLevel)) return false;
    } else if (arg == "--record") {
      if (!value(options.recordPath)) return false;
    } else if (arg == "--replay") {
      if (!value(options.replayPath)) return false;
    } else if (arg == "--host") {
      options.host = true;
      // The port is optional: a number right after --host.
      if (i + 1 < argc && argv[i + 1][0] >= '0' && argv[i + 1][0] <= '9') {
        // The port has 16 bits, so ParseNumber refuses 65536 as out of range; 0 is refused because
        // it stands for the default port.
        if (!ParseNumber(std::string(argv[++i]), options.port) || options.port == 0) {
          error = "--host needs a port from 1 to 65535";
          return false;
        }
      }
    } else if (arg == "--join") {
      if (!value(text)) return false;
      std::string why;
      if (!SplitAddress(text, options.join, options.port, why)) {
        error = "--join needs HOST or HOST:PORT: " + why;
        return false;
      }
    } else if (arg == "--bind") {
      if (!value(options.bind)) return false;
    } else if (arg == "--delay") {
      if (!value(text)) return false;
      if (!ParseNumber(text, options.inputDelay) || options.inputDelay < 0 ||
          options.inputDelay > 3) {
        error = "--delay needs 0, 1, 2 or 3 frames";
        return false;
      }
    } else if (arg == "--threads") {
      if (!value(text)) return false;
      if (!ParseNumber(text, options.physicsThreads) || options.physicsThreads < 1 ||
          options.physicsThreads > 2) {
        error = "--threads needs 1 or 2";
        return false;
      }
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      error = "unknown option " + arg;
      return false;
    }
  }
  // The two options may come in either order, so the clash is tested once all arguments are read.
  if (options.host && !options.join.empty()) {
    error = "--host and --join cannot go together";
    return false;
  }
  // --dump-at may stand before --dump, so only the finished options show whether a path was given.
  if (!options.dumpFrames.empty() && options.dumpPath.empty()) {
    error = "--dump-at needs --dump FILE.json to name the dumps";
    return false;
  }
  return true;
}

}  // namespace tandem
