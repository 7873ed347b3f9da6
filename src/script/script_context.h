#pragma once

#include <array>
#include <functional>
#include <string>

#include "gameplay/player.h"

namespace tandem {

struct Camera;
struct EffectState;
struct Gui;
struct LevelObjects;
struct MessageBoard;
class Platform;
class Random;
struct ScriptState;
struct Triggers;
struct WeatherChoice;
struct World;

// Everything a trigger can read or change. The shell fills it from the game for each use.
struct ScriptContext {
  Platform& platform;
  World& world;
  Camera& camera;
  std::array<Player, 2>& players;
  LevelObjects& level;
  Triggers& triggers;
  MessageBoard& board;
  ScriptState& script;
  WeatherChoice& weatherChoice;
  EffectState& effectState;
  Random& random;
  Gui& gui;
  std::string& levelPath;
  const std::string& levelDirectory;
  // Reloads the level of levelPath with both players, as the Return key does.
  std::function<void()> restartLevel;
  // The level's triggers move on to the level named: the level of levelPath is finished.
  std::function<void(const std::string& next)> finishLevel;
  // Online the keyboard is one machine's, not the shared game's: no key names reach the triggers.
  bool online = false;
  // A frame played again after an online correction: nothing is written.
  bool resimulating = false;
};

}  // namespace tandem
