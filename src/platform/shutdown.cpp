/*
 * Ends the game by exception: the platform is released before the throw, so a message box has to
 * be shown first.
 */
#include "platform/shutdown.h"

#include <utility>

#include "platform/platform.h"

namespace tandem {

void Shutdown(Platform& platform, GameExit exit) {
  platform.Release();
  throw std::move(exit);
}

void ShutdownWithMessage(Platform& platform, const std::string& title, const std::string& text) {
  platform.MessageBox(title, text);
  Shutdown(platform, GameExit{kExitError, ExitReason::kShutdown, title + ": " + text});
}

}  // namespace tandem
