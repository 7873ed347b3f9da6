#include "shell/watch.h"

#include <string>

#include "gui/window.h"
#include "level/solution_path.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/game.h"

namespace tandem {

void ResetForReplay(Game& game, uint64_t seed) {
  game.random.Seed(seed);
  game.camera = game.shell.startCamera;
  game.players = {};
  game.pads = PadControl{};
  game.sparks.clear();
  game.effectState = EffectState{};  // fresh tables: even the slots' serials start anew
  game.board = MessageBoard{};
  ScriptState& script = game.script;
  script.eventQueue.clear();
  script.variables.Clear();
  script.timers.clear();
  script.infoWindowY = kFirstInfoWindowY;
  script.levelFrame = 0;
  game.weather = WeatherState{};
  game.weather.choice.weatherName = kStartWeather;
  game.display = DisplaySwitches{};
  CloseAllWindows(game.gui);
}

void WatchSolution(Game& game) {
  const std::string level = game.shell.levelPath;
  ReplayStart start;
  if (!game.platform.StartReplay(SolutionPathOf(level), start)) {
    game.shell.startFailure = "no replay of " + level;
    return;
  }
  ResetForReplay(game, start.seed);
  game.shell.watching = true;
  game.shell.watchFinished = false;
  std::string failure;
  if (StartPlay(game, failure)) {
    RunLevelLoop(game);
  } else {
    game.shell.startFailure = failure;
  }
  game.platform.StopReplay();
  game.shell.watching = false;
  game.shell.watchFinished = false;
  game.shell.levelPath = level;
}

}  // namespace tandem
