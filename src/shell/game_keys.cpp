#include "shell/game_keys.h"

#include "frontend/editor.h"
#include "gui/window.h"
#include "level/progress.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "shell/start_play.h"

namespace tandem {

namespace {

// DirectInput scan codes of the fixed keys.

void Toggle(int8_t& value) { value = value ? 0 : 1; }

}  // namespace

void HandleDisplayKeys(Game& game) {
  const Platform& platform = game.platform;
  DisplaySwitches& display = game.display;
  if (platform.KeyReleased(kKeyF1)) display.showTriggerDebug = display.showTriggerDebug ? 0 : 1;
  if (platform.KeyReleased(kKeyF2)) Toggle(display.showWireframe);
  if (platform.KeyReleased(kKeyF3)) {
    if (display.showTextures) {
      display.showTextures = 0;
      display.showWireframe = 1;
    } else {
      display.showTextures = 1;
    }
  }
  if (platform.KeyReleased(kKeyF4)) Toggle(display.showWeather);
  if (platform.KeyReleased(kKeyF5)) Toggle(display.showWater);
  // A test play from the editor runs its scratch copy, which is no level to continue with.
  // Nor is a watched solution the player's own play.
  if (platform.KeyReleased(kKeySpace) && game.sim.progress.levelPath != kEditorScratchPath &&
      !game.shell.watching) {
    SaveProgress(game.platform, game.sim.progress.levelPath);
  }
}

void HandleRestartKey(Game& game) {
  const FrameInput* online = game.shell.onlineInput;
  if (online != nullptr ? !online->restart : !game.platform.KeyReleased(kKeyReturn)) return;
  ResetForRestart(game.sim);
  RestartLevel(game);
}

}  // namespace tandem
