#pragma once

#include <array>
#include <string>

#include "frontend/menu_action.h"
#include "frontend/menu_scene.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/player.h"
#include "gameplay/weather_state.h"
#include "gui/window.h"
#include "level/level_objects.h"
#include "level/trigger.h"
#include "physics/world.h"
#include "script/messages.h"
#include "script/script_state.h"

namespace tandem {

// Which level plays, where levels live, and what the menu chose.
struct LevelProgress {
  std::string levelDirectory = "levels\\";
  std::string levelPath = "levels\\new.lvl";
  MenuAction menuAction = MenuAction::kNone;
};

// Everything the menu and level passes read and write when they step the game, and nothing
// else: no platform, images, settings, key bindings, editor, recording, pause or drawing state.
// Copying it takes a snapshot; assigning a snapshot back restores it, and the restored game steps
// exactly as the original did. A copy refers only to its own records (its references are rebased
// to the same slots and list positions), never into the value it was taken from or into Game.
struct Simulation {
  Simulation() = default;
  Simulation(const Simulation& other);
  Simulation& operator=(const Simulation& other);

  World world;  // with the simulation's random generator
  std::array<Player, 2> players;  // player 1, player 2
  Camera camera;
  LevelObjects level;
  Triggers triggers;
  ScriptState script;  // variables, timers, the event queue, the level frame
  MessageBoard board;  // messages and tips
  EffectState effectState;  // buffs, effects, effect particles, trails, weather particles
  WeatherState weather;
  // One window list for the windows the triggers open and read and for the front end's own
  // (level browser, settings, editor): they share one drawing order, focus, mouse-button state
  // and window-id counter, and never stand open together in a level.
  Gui gui;
  MenuScene menu;
  LevelProgress progress;
  // Online, a frame played again after a correction: what it would draw, play or write is left
  // out. Not part of the state (a restore does not carry it and the hash leaves it out).
  bool resimulating = false;
};

// What a new scene empties, written once. Every scene (a level load, a restart, the menu, the
// editor) empties the World with its surface nodes, spins, portals and liquid boxes; the level's
// regions, lights and markers; the triggers with their variables and timers; the tips, the buffs
// and the trails. Messages, effects, effect particles, weather particles, the weather, the
// camera, the event queue, the windows (unless the reset names them), the random generator and
// the level progress survive.
void ClearScene(Simulation& sim);

// A level load (from the menu, by a trigger, or a restart): the scene is emptied, the level frame
// counts from 0 again and both players get their shock and grab back.
void ResetForLevel(Simulation& sim);

// The start of play from the menu, before the level loads: no damping, and every buff ends.
void ResetForPlay(Simulation& sim);

// The restart key, before the level loads again: the windows close and info windows start at
// the top again.
void ResetForRestart(Simulation& sim);

// The menu or the editor: the scene is emptied, the windows close without animations, the mouse
// button is idle and the menu's choice is forgotten.
void ResetForMenu(Simulation& sim);

}  // namespace tandem
