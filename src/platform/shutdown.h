#pragma once

namespace tandem {

class Platform;

// Ends the game: thrown by Shutdown and caught by the runner, which returns its code.
struct GameExit {
  int code = 0;
};

// Releases every handle the platform holds and ends the game with exit code 0.
[[noreturn]] void Shutdown(Platform& platform);

}  // namespace tandem
