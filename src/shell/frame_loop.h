#pragma once

#include <span>
#include <string>

namespace tandem {

struct Game;
struct Simulation;

// One step of a loop pass. A step that answers false ends the pass: the screen is inactive.
struct PassStep {
  const char* name;
  bool (*run)(Game&);
};

// A menu frame's order of work.
std::span<const PassStep> MenuPass();
// A level frame's order of work: the render precedes the physics step, so a frame shows the state
// before its own step.
std::span<const PassStep> LevelPass();

// An editor frame's order of work: the level stands still while it is edited.
std::span<const PassStep> EditorPass();

// An online frame's work: the level frame's simulation steps in their order, without the
// devices, the drawing, pause and the display keys. Rollback plays it again after a correction.
std::span<const PassStep> OnlinePass();

// Runs the steps of a pass in order until one answers false.
void RunPass(Game& game, std::span<const PassStep> steps);

// The simulation's values before the settings step: the World's constants and its world entity,
// the camera at 1280 x 1024, the level directory and the menu's weather.
void InitSimulation(Simulation& sim);

// Start-up in its order: defaults, the world entity, then the settings step.
void StartUp(Game& game);

// What the menu shows when an online game started from its network window is over.
struct NetworkReturn {
  std::string address;
  std::string status;
};

// One menu: builds the scene (with the network window again after an online game) and runs menu
// frames until the menu action is "start", "editor", "watch", "host" or "join".
void RunMenuLoop(Game& game, const NetworkReturn* network = nullptr);

// The level editor: editor frames until it is left, with a play of the edited level whenever
// the editor asks for one.
void RunEditorLoop(Game& game);

// Loads levelPath and finds both players; false with the failure text when play cannot start.
bool StartPlay(Game& game, std::string& failure);

// Level frames until Escape is released or Start is let go after a short press; the release is
// tested after every pass, also after a pass cut short while the screen is inactive.
void RunLevelLoop(Game& game);

// The outer loop for ever (until Shutdown): menu, start of play (or the editor), level, menu again.
// With startInLevel the first pass skips the menu and plays levelPath at once.
void RunOuterLoop(Game& game, bool startInLevel);

// Says on stderr that a file the command line names was not written, and counts it so that the
// run exits with kExitWriteFailed.
void ReportWriteFailure(Game& game, const std::string& what, const std::string& hostPath);

// Counts a loop pass of a headless run: writes the numbered dump of a listed pass, and at the frame
// limit the screenshot, then ends the run (the runner writes the final dump).
void CheckFrameLimit(Game& game);

}  // namespace tandem
