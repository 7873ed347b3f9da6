#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/editor_state.h"
#include "frontend/settings.h"
#include "gameplay/frame_input.h"
#include "gameplay/key_map.h"
#include "gameplay/pad_control.h"
#include "level/best_times.h"
#include "physics/step_workers.h"
#include "platform/shutdown.h"
#include "render/display_switches.h"
#include "render/image_registry.h"
#include "render/render_state.h"
#include "shell/online_status.h"
#include "shell/simulation.h"
#include "shell/sound_mixer.h"

namespace tandem {

class Network;
class Platform;

// The weather of the menu, and of a level until its triggers choose one.
inline constexpr const char* kStartWeather = "rain";

// The values the shell keeps for the whole run, beside the simulation.
struct ShellState {
  int32_t fps = 0;
  int32_t frameCounter = 0;
  double lastTick = 0.0;
  std::string startFailure;  // why the last start of play failed, shown over the next menu
  bool paused = false;       // the level stands still until the pause key or Start comes again
  // F12's pictures; a relative directory lies under the player's data directory.
  std::string screenshotDirectory = "screenshots";
  Camera startCamera;            // the camera as start-up left it; a watched replay starts from it
  bool watching = false;        // a recorded solution plays; the player's own input is not read
  bool watchFinished = false;   // the watched level moved on to the next: the watch ends
  // Online, the input of the frame being played, which the players, the restart, the triggers
  // and the windows read instead of this machine's devices; null otherwise.
  const FrameInput* onlineInput = nullptr;
};

// Limits and outputs of a headless run.
struct RunLimits {
  int64_t frameLimit = 0;  // loop passes before the run ends; 0 = play until quit
  int64_t passes = 0;      // loop passes so far
  std::string dumpPath;        // host path of the state dump written at the end, or empty
  std::string screenshotPath;  // host path of the screenshot written at the frame limit, or empty
  std::vector<int64_t> dumpFrames;  // passes after which a numbered dump is written too
  std::string end;  // how the run ended ("" while it runs): "frame limit", "quit", "shutdown"
  std::string endMessage;  // the message box of a shutdown, as "title: text"
  int writeFailures = 0;   // dumps and screenshots of the command line that were not written
};

// Everything the game holds: the simulation, and beside it what only plays, shows or edits it.
// Procedures take the parts they need.
struct Game {
  Game(Platform& platform, uint64_t seed);
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Platform& platform;
  Simulation sim;
  ShellState shell;
  DisplaySwitches display;
  Settings settings;
  KeyMap keyMap;
  PadControl pads;
  ImageRegistry images;
  RenderState render;   // sparks and the presentation's random generator
  TipPlaces tipPlaces;  // where the tips are drawn
  SoundMixer sound;     // what the presentation played, and this frame's sound requests
  EditorState editor;
  BestTimes bestTimes;  // besttimes.ini, read at start-up
  RunLimits run;
  OnlineStatus online;  // the online game under way or the last one, for the status line and dump
  Network* network = nullptr;  // opens links to partner machines; null where there is none
  // The physics step's second thread, lent to sim.world (none: one thread). Not part of the
  // simulation: a snapshot of sim leaves it here, and a restored sim steps on it again.
  std::unique_ptr<StepWorkers> stepWorkers;
};

// Lets the physics step use this many threads (1 or 2); the results are the same bits either way.
void SetPhysicsThreads(Game& game, int threads);

}  // namespace tandem
