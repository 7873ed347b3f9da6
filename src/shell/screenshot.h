#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace tandem {

struct Game;

// F12 writes the last shown frame as a PNG file into the screenshot directory (under the data
// directory when it is relative) and says so in a message. Always lets the pass go on.
bool HandleScreenshotKey(Game& game);

// The file for a screenshot taken at a moment: DIRECTORY/YYYY-MM-DD_HH-MM-SS.png in local time,
// with -2, -3, ... before .png when that name is taken.
std::filesystem::path ScreenshotPath(const std::filesystem::path& directory,
                                     std::chrono::system_clock::time_point when);

}  // namespace tandem
