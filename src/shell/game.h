#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/editor_state.h"
#include "frontend/menu_scene.h"
#include "frontend/settings.h"
#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/key_map.h"
#include "gameplay/pad_control.h"
#include "gameplay/player.h"
#include "gameplay/sparks.h"
#include "gameplay/weather_state.h"
#include "gui/window.h"
#include "level/best_times.h"
#include "level/level_objects.h"
#include "level/trigger.h"
#include "physics/world.h"
#include "platform/shutdown.h"
#include "render/display_switches.h"
#include "render/image_registry.h"
#include "render/render_state.h"
#include "script/messages.h"
#include "script/script_state.h"

namespace tandem {

class Platform;

// The weather of the menu, and of a level until its triggers choose one.
inline constexpr const char* kStartWeather = "rain";

// The values the shell keeps for the whole run.
struct ShellState {
  std::string levelDirectory = "levels\\";
  std::string levelPath = "levels\\new.lvl";
  std::string menuAction;
  int32_t fps = 0;
  int32_t frameCounter = 0;
  double lastTick = 0.0;
  std::string startFailure;  // why the last start of play failed, shown over the next menu
  bool paused = false;       // the level stands still until the pause key or Start comes again
  std::string screenshotDirectory = "screenshots";  // F12's pictures, beside the working directory
  Camera startCamera;            // the camera as start-up left it; a watched replay starts from it
  bool watching = false;        // a recorded solution plays; the player's own input is not read
  bool watchFinished = false;   // the watched level moved on to the next: the watch ends
};

// Limits and outputs of a headless run.
struct RunLimits {
  int64_t frameLimit = 0;  // loop passes before the run ends; 0 = play until quit
  int64_t passes = 0;      // loop passes so far
  std::string dumpPath;        // host path of the state dump written at the end, or empty
  std::string screenshotPath;  // host path of the screenshot written at the frame limit, or empty
  std::vector<int64_t> dumpFrames;  // passes after which a numbered dump is written too
  std::string end;         // how the run ended ("" while it runs): "frame limit", "quit", "shutdown"
  std::string endMessage;  // the message box of a shutdown, as "title: text"
};

// Everything the game holds. One object owns every subsystem's state; procedures take the parts
// they need.
struct Game {
  Game(Platform& platform, uint64_t seed);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Platform& platform;
  Random random;
  World world;
  ShellState shell;
  Camera camera;
  DisplaySwitches display;
  Settings settings;
  KeyMap keyMap;
  PadControl pads;
  ImageRegistry images;
  RenderState render;
  std::array<Player, 2> players;  // player 1, player 2
  SparkList sparks;  // survives level loads
  EffectState effectState;  // buffs and trails go with the World; effects and debris stay
  LevelObjects level;
  Triggers triggers;
  MessageBoard board;
  ScriptState script;
  WeatherState weather;  // the weather's name, template and colours; its particles are effects
  Gui gui;
  MenuScene menu;
  EditorState editor;
  BestTimes bestTimes;  // besttimes.ini, read at start-up
  RunLimits run;
};

// Empties the World and every list that lives with a level: spins, half-spaces, water spaces,
// surface nodes, regions, triggers, tips, buffs, timers, variables, trails, markers, portals,
// lights and the liquid boxes. Effects, sparks, messages and windows survive it.
void ClearWorld(Game& game);

}  // namespace tandem
