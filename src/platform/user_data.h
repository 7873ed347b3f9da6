#pragma once

#include <filesystem>
#include <string>

namespace tandem {

class FileSystem;

// The list the data copy keeps in the player's directory: one line per file it copied, with the
// fingerprint of what it wrote, so that a later copy can tell a file the player changed.
inline constexpr const char* kShippedListFile = "shipped.lst";

// Brings the player's directory up to date from the built game data. A missing file is copied; a
// file that still holds what the last copy wrote is refreshed; a file the player changed, or one
// the list does not know and that differs from the build, is left as it is. settings.ini,
// level.ini and keys.ini are only written when missing. The folder of the player's own levels is
// created. Returns the number of files kept because the player changed them.
int RefreshUserData(const std::filesystem::path& builtData, const std::filesystem::path& target);

// True when the data copy shipped a level whose file name (without ".lvl", any case) is name, or
// levels\NAME.lvl exists: the campaign's names are not for the player's own levels.
bool IsShippedLevelName(const FileSystem& files, const std::string& name);

}  // namespace tandem
