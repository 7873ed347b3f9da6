#pragma once

#include <string>

namespace tandem {

class Platform;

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

// Releases every handle the platform holds and ends the game with exit code 0.
[[noreturn]] void Shutdown(Platform& platform, GameExit exit = {});

// Shows a system message box, then ends the game as Shutdown does.
[[noreturn]] void ShutdownWithMessage(Platform& platform, const std::string& title,
                                      const std::string& text);

}  // namespace tandem
