#pragma once

#include <filesystem>

namespace tandem {

class Network;
class Platform;
struct RunOptions;
enum class ExitReason;

// Runs the game on a platform until it ends; returns the exit code. With a dump path the state
// dump is written when the run ends, whatever ended it.
// A network lets --host and --join play online.
int RunGame(Platform& platform, const RunOptions& options, Network* network = nullptr);

// How a dump names the end of a run: "frame limit", "quit" or "shutdown".
const char* EndReasonText(ExitReason reason);

// Loads the level file in and writes it back in the canonical layout to out (paths relative to
// the platform's working directory); returns the exit code.
int RunSaveLevel(Platform& platform, const RunOptions& options);

// Checks the level file options.checkLevel (relative to the platform's working directory) and
// prints its problems; returns 0 when it is clean, 1 with warnings only, 2 with errors.
int RunCheckLevel(Platform& platform, const RunOptions& options);

// The player's own working directory ($XDG_DATA_HOME/tandem or ~/.local/share/tandem), brought up
// to date from the built game data by RefreshUserData: a file the player changed is never
// replaced, and settings.ini, level.ini and keys.ini are only written when missing.
std::filesystem::path PrepareUserDataDirectory(const std::filesystem::path& builtData);

}  // namespace tandem
