#pragma once

#include <string>

namespace tandem {

class FileSystem;

// The folder of the player's own levels; the level browser lists it beside the campaign.
inline constexpr const char* kPlayerLevelDirectory = "levels\\mine\\";

// Longest name of a player's level, without ".lvl".
inline constexpr size_t kMaxLevelNameLength = 64;

// The game path of the player's level a typed name stands for: kPlayerLevelDirectory + name +
// ".lvl" (blanks at either end and a typed ".lvl" are dropped). "" with the reason in why when the
// name is empty or blank, holds "..", a path separator or a character that a file name, level.ini
// or a trigger line cannot carry, or is the name of one of the game's own levels.
std::string PlayerLevelPath(const FileSystem& files, const std::string& typed, std::string& why);

// The name to offer for a level being edited: its name when it is one of the player's levels,
// otherwise "" (a shipped level is saved under a new name).
std::string PlayerLevelName(const std::string& levelPath);

}  // namespace tandem
