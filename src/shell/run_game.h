#pragma once

#include <filesystem>

namespace tandem {

class Platform;
struct RunOptions;

// Runs the game on a platform until it ends; returns the exit code.
int RunGame(Platform& platform, const RunOptions& options);

// Loads the level file in and writes it back in the canonical layout to out (paths relative to
// the platform's working directory); returns the exit code.
int RunSaveLevel(Platform& platform, const RunOptions& options);

// The player's own working directory ($XDG_DATA_HOME/tandem or ~/.local/share/tandem), brought up
// to date from the built game data: levels, bitmaps and sounds are refreshed, while the player's
// settings.ini, level.ini and keys.ini are only written when missing.
std::filesystem::path PrepareUserDataDirectory(const std::filesystem::path& builtData);

}  // namespace tandem
