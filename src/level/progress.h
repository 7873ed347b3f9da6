#pragma once

#include <string>

namespace tandem {

class FileSystem;
class Platform;

// Reads level.ini: the last line named exactly "Level" sets levelPath. False when it cannot be
// opened.
bool ReadProgress(const FileSystem& files, std::string& levelPath);

// Writes level.ini as "Level(<levelPath>)" without a line end; when it cannot be written shows
// "error in the level.ini !" and ends the game.
void SaveProgress(Platform& platform, const std::string& levelPath);

}  // namespace tandem
