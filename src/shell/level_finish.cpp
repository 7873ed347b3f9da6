#include "shell/level_finish.h"

#include "frontend/editor.h"
#include "level/best_times.h"
#include "level/progress.h"
#include "platform/platform.h"
#include "script/messages.h"
#include "shell/game.h"

namespace tandem {

void FinishLevel(Game& game, const std::string& next) {
  game.sim.world.sounds.RaiseOnScreen(SoundKind::kLevelFinished);
  if (game.shell.watching) {
    game.shell.watchFinished = true;
    return;
  }
  const std::string& finished = game.sim.progress.levelPath;
  if (finished == kEditorScratchPath || game.sim.resimulating) return;
  // Online both sides move on; a best time is this machine's own and stays out of the shared game.
  if (game.shell.onlineInput != nullptr) {
    SaveProgress(game.platform, next);
    return;
  }
  if (RecordBestTime(game.bestTimes, finished, game.sim.script.levelFrame)) {
    AddMessage(game.sim.board, "best time " + FormatPlayTime(game.sim.script.levelFrame), 1000, 100, 255, 100);
    if (!SaveBestTimes(game.platform.Files(), game.bestTimes)) {
      AddMessage(game.sim.board, std::string("cannot write ") + kBestTimesFile, 1000, 255, 0, 0);
    }
  }
  SaveProgress(game.platform, next);
}

}  // namespace tandem
