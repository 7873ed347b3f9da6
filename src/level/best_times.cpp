/*
 * Keeps a table of best times by level path and moves it to and from a text file of BestTime
 * lines. Loading and recording put an entry through the same tests, a path the line format can
 * hold and a positive frame count. Both look the level up before adding, so a path gets one entry.
 */
#include "level/best_times.h"

#include <cstdio>

#include "level/split_command.h"
#include "platform/file_system.h"

namespace tandem {

namespace {

constexpr const char* kLineName = "BestTime";

BestTime* Find(BestTimes& best, const std::string& levelPath) {
  for (BestTime& time : best.times) {
    if (time.levelPath == levelPath) return &time;
  }
  return nullptr;
}

bool Writable(const std::string& levelPath) {
  // A comma or ")" would end the path field early, and a line break would split the record in two.
  return !levelPath.empty() && levelPath.find_first_of(",)\r\n") == std::string::npos;
}

}  // namespace

bool ReadBestTimes(const FileSystem& files, BestTimes& best) {
  best.times.clear();
  LineReader reader = files.OpenLines(kBestTimesFile);
  if (!reader.IsOpen()) return false;
  std::string line;
  while (reader.Next(line)) {
    const Command command = SplitCommand(line);
    if (command.name != kLineName) continue;
    const std::string& path = command.fields[1];
    const int32_t frames = FieldInt(command.fields[2]);
    if (!Writable(path) || frames <= 0) continue;
    if (BestTime* time = Find(best, path)) {
      time->frames = frames;
    } else if (static_cast<int>(best.times.size()) < kMaxBestTimes) {
      best.times.push_back({path, frames});
    }
  }
  return true;
}

bool SaveBestTimes(const FileSystem& files, const BestTimes& best) {
  std::string text;
  for (const BestTime& time : best.times) {
    text += std::string(kLineName) + "(" + time.levelPath + "," + std::to_string(time.frames) +
            ")\r\n";
  }
  return static_cast<bool>(files.WriteFile(kBestTimesFile, text));
}

int32_t BestTimeOf(const BestTimes& best, const std::string& levelPath) {
  for (const BestTime& time : best.times) {
    if (time.levelPath == levelPath) return time.frames;
  }
  return 0;
}

bool RecordBestTime(BestTimes& best, const std::string& levelPath, int32_t frames) {
  if (!Writable(levelPath) || frames <= 0) return false;
  if (BestTime* time = Find(best, levelPath)) {
    // An equal time is no improvement: 1250 against a stored 1250 changes nothing and returns
    // false.
    if (time->frames <= frames) return false;
    time->frames = frames;
    return true;
  }
  // Tested after the lookup, so a full table still takes better times for the levels it holds.
  if (static_cast<int>(best.times.size()) >= kMaxBestTimes) return false;
  best.times.push_back({levelPath, frames});
  return true;
}

std::string FormatPlayTime(int32_t frames) {
  // Widened before multiplying, since 32 bits would overflow above 21,474,836 frames. Division
  // drops the remainder: 1250 frames give 2083 hundredths, hence 0 minutes, 20 seconds and 83.
  // Minutes never roll into hours, so 216000 frames read "60:00.00".
  const int64_t hundredths = static_cast<int64_t>(frames < 0 ? 0 : frames) * 100 / kFramesPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(hundredths / 6000),
                static_cast<long long>(hundredths / 100 % 60), static_cast<long long>(hundredths % 100));
  return text;
}

}  // namespace tandem
