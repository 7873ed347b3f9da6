/*
 * Assembles the context structs through which the GUI, player, script, weather, front-end and
 * editor code reach the game. Each function picks parts of the one Game and adds callbacks where
 * the lower code has to start something in the shell. The callbacks capture the Game by reference,
 * so a context that holds them must not outlive it. The initializers are positional and have to
 * follow the member order of each struct.
 */
#pragma once

#include "frontend/editor_context.h"
#include "frontend/frontend_context.h"
#include "gameplay/player_control.h"
#include "gameplay/weather.h"
#include "gui/window.h"
#include "level/level_writer.h"
#include "script/script_context.h"
#include "shell/game.h"
#include "shell/level_finish.h"
#include "shell/start_play.h"

namespace tandem {

// The narrow views of the game that the lower floors take, filled from the one Game.

inline GuiContext GuiOf(Game& game) {
  // The last value tells the GUI whether online input is in use.
  return GuiContext{game.sim.gui, game.platform, game.images, game.shell.onlineInput != nullptr};
}

inline LevelSource LevelSourceOf(const Game& game) {
  return LevelSource{game.sim.world, game.sim.level, game.sim.triggers, game.sim.camera};
}

// Two random sources go in: the renderer's, next to the sparks, and the world's, which belongs to
// the simulation. They must keep their places, since a draw from the world's source changes what
// the simulation draws later.
inline PlayerContext PlayersOf(Game& game) {
  return PlayerContext{
      game.platform,      game.sim.world,     game.sim.camera,      game.sim.players,
      game.render.sparks, game.render.random, game.sim.effectState, game.sim.world.random,
      game.keyMap,        &game.pads,         game.shell.onlineInput};
}

// Restarting and finishing a level go in as callbacks, so trigger actions can ask for them without
// knowing the Game. The flag for online input is what makes GenerateEvents leave out the local
// keyboard.
inline ScriptContext ScriptOf(Game& game) {
  return ScriptContext{game.platform,
                       game.sim.world,
                       game.sim.camera,
                       game.sim.players,
                       game.sim.level,
                       game.sim.triggers,
                       game.sim.board,
                       game.sim.script,
                       game.sim.weather.choice,
                       game.sim.effectState,
                       game.sim.world.random,
                       game.sim.gui,
                       game.sim.progress.levelPath,
                       game.sim.progress.levelDirectory,
                       [&game] { RestartLevel(game); },
                       [&game](const std::string& next) { FinishLevel(game, next); },
                       game.shell.onlineInput != nullptr,
                       game.sim.resimulating};
}

inline WeatherContext WeatherOf(Game& game) {
  return WeatherContext{game.sim.weather, game.sim.effectState,  game.sim.world,
                        game.sim.camera,  game.sim.world.random, game.images.effectBase};
}

// The front end's context over the given view and level-browser strings: the game's own for the
// menu, the editor's own for the editor.
inline FrontendContext FrontendOf(Game& game, Camera& view, std::string& levelPath,
                                  MenuAction& menuAction) {
  // Only the view, the level path and the menu action come from the caller; the rest is the game's
  // own for the menu and the editor alike, including the simulation's GUI, board and world.
  return FrontendContext{game.platform,
                         game.sim.world,
                         view,
                         game.display,
                         game.sim.gui,
                         game.images,
                         game.keyMap,
                         game.settings,
                         game.sim.board,
                         game.sim.menu,
                         game.sim.effectState,
                         game.sim.world.random,
                         game.sim.progress.levelDirectory,
                         levelPath,
                         menuAction,
                         [&game] { ResetForMenu(game.sim); },
                         game.bestTimes};
}

// The menu works on the simulation's own camera and progress, so the action chosen there is the
// one RunOuterLoop reads.
inline FrontendContext FrontendOf(Game& game) {
  return FrontendOf(game, game.sim.camera, game.sim.progress.levelPath,
                    game.sim.progress.menuAction);
}

inline EditorContext EditorOf(Game& game) {
  // The editor gets its own view, path and action, so browsing and scrolling in it leave the
  // menu's values alone. The simulation's camera is still passed below, separately from that view.
  const FrontendContext frontend =
      FrontendOf(game, game.editor.view, game.editor.browserPath, game.editor.browserAction);
  return EditorContext{frontend,     game.sim.camera,   game.sim.level,
                       game.sim.triggers, game.editor,
                       [&game](const std::string& path) { return LoadLevel(game, path); },
                       [&game] { ClearScene(game.sim); }};
}

}  // namespace tandem
