#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandem {

class FileSystem;

// One level's best time: frames of play from the level's load to its finish.
struct BestTime {
  std::string levelPath;  // as levelPath names it, "levels\world_1.lvl"
  int32_t frames = 0;
};

inline constexpr const char* kBestTimesFile = "besttimes.ini";
inline constexpr int kMaxBestTimes = 1000;
inline constexpr int kFramesPerSecond = 60;

// The player's best times, kept in besttimes.ini beside level.ini. The table holds at most
// kMaxBestTimes levels; a time for a further level is refused.
struct BestTimes {
  BestTimes() { times.reserve(kMaxBestTimes); }
  std::vector<BestTime> times;
};

// Reads besttimes.ini: lines BestTime(<level path>,<frames>); later lines of a level win, lines
// of another name, without a path or with no positive frame count are skipped. False when the
// file cannot be opened (the table is then left empty).
bool ReadBestTimes(const FileSystem& files, BestTimes& best);

// Writes every time as a line BestTime(<level path>,<frames>) ending with CR LF.
bool SaveBestTimes(const FileSystem& files, const BestTimes& best);

// The best time of a level in frames, 0 when it has none.
int32_t BestTimeOf(const BestTimes& best, const std::string& levelPath);

// Keeps frames as the level's best time when it has none or a slower one; true when it was
// kept. A path that the line format cannot hold ("," or ")"), a time that is not positive, and
// a new level past the table's capacity are refused.
bool RecordBestTime(BestTimes& best, const std::string& levelPath, int32_t frames);

// A time of play as minutes, seconds and hundredths: 1250 frames give "0:20.83".
std::string FormatPlayTime(int32_t frames);

}  // namespace tandem
