#pragma once

#include <string>

namespace tandem {

class Platform;

// Exit codes of the game (the README lists them).
inline constexpr int kExitOk = 0;            // the player quit, or a headless run reached its frames
inline constexpr int kExitError = 1;         // a failure shown in an "Error" message box ended it
inline constexpr int kExitUsage = 2;         // the command line was wrong, or names a file unfit
inline constexpr int kExitWriteFailed = 3;   // a file named on the command line was not written

// How the game ended.
enum class ExitReason {
  kQuit,        // the player quit: the menu's "quit", Escape held in the menu, the window closed
  kFrameLimit,  // a headless run reached its frame limit
  kShutdown,    // a failure shown in a message box ended the game
};

// Ends the game: thrown by Shutdown and caught by the runner, which returns its code.
struct GameExit {
  int code = 0;
  ExitReason reason = ExitReason::kQuit;
  std::string message;  // the message box of a shutdown, as "title: text"
};

// Releases every handle the platform holds and ends the game with the exit's code.
[[noreturn]] void Shutdown(Platform& platform, GameExit exit = {});

// Shows a system message box, then ends the game as Shutdown does, with kExitError.
[[noreturn]] void ShutdownWithMessage(Platform& platform, const std::string& title,
                                      const std::string& text);

}  // namespace tandem
