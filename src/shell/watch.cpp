/*
 * Runs a recorded solution through StartPlay and RunLevelLoop. The recording is opened first,
 * because its seed goes into the state reset, and the level starts only after that reset. The
 * watching flag is set before the start and cleared once the loop has returned or the start has
 * failed.
 */
#include "shell/watch.h"

#include <string>

#include "gui/window.h"
#include "level/solution_path.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/game.h"

namespace tandem {

void ResetForReplay(Game& game, uint64_t seed) {
  game.sim.world.random.Seed(seed);
  game.sim.camera = game.shell.startCamera;
  game.sim.players = {};
  game.pads = PadControl{};
  game.render.sparks.clear();
  game.sim.effectState = EffectState{};  // fresh tables: even the slots' serials start anew
  game.sim.board = MessageBoard{};
  ScriptState& script = game.sim.script;
  script.eventQueue.clear();
  script.variables.Clear();
  script.timers.clear();
  script.infoWindowY = kFirstInfoWindowY;
  script.levelFrame = 0;
  game.sim.weather = WeatherState{};
  game.sim.weather.choice.weatherName = kStartWeather;
  game.display = DisplaySwitches{};
  CloseAllWindows(game.sim.gui);
}

void WatchSolution(Game& game) {
  // A copy, since levelPath may name the next level by the time the loop returns; the last
  // statement puts this one back.
  const std::string level = game.sim.progress.levelPath;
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
  // Reached after a failed start too, so a replay that was opened is stopped on both paths.
  game.platform.StopReplay();
  game.shell.watching = false;
  game.shell.watchFinished = false;
  game.sim.progress.levelPath = level;
}

}  // namespace tandem
