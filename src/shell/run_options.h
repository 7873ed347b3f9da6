#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandem {

// What the command line asks for.
struct RunOptions {
  bool headless = false;
  bool menu = true;         // start in the menu; false with --level
  std::string level;        // game path of the level to start directly
  int64_t frames = 0;       // loop passes before the run ends; 0 = until quit
  std::string inputScript;  // host path
  uint64_t seed = 1;
  std::string dataDirectory;  // the game's working directory; empty = the player's own
  std::string dumpPath;
  std::vector<int64_t> dumpFrames;  // --dump-at: passes after which FILE.N.json is written too
  std::string screenshotPath;
  std::string saveLevelIn;  // --save-level IN OUT: load IN and write it back canonically to OUT
  std::string saveLevelOut;
  std::string checkLevel;  // --check-level PATH: report what is wrong with the level at PATH
  bool help = false;
  bool seedGiven = false;   // --seed was given: it wins over a recording's seed
  bool startGiven = false;  // --menu or --level was given: it wins over a recording's level
  std::string recordPath;   // --record FILE: every frame's input, with the seed and the level
  std::string replayPath;   // --replay FILE: a recording played back in the window
  bool host = false;        // --host [PORT]: wait for a partner and play online as player 1
  std::string join;         // --join HOST[:PORT]: join a hosting game as player 2
  uint16_t port = 0;        // the online port; 0 for the default
  std::string bind;         // --bind ADDRESS: the host listens on this address only
  int inputDelay = 2;       // --delay N: frames of input delay online, 0 to 3
  // The screen a recording ran on (width 0: none): the replay runs at it, whatever settings.ini says.
  int screenWidth = 0, screenHeight = 0;
  bool windowed = false;
  // --threads N: threads of the physics step, 1 or 2; 0 = the default, one.
  int physicsThreads = 0;
};

// Parses the command line; false with a message in error when it is malformed.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error);

// Creates (without emptying) every file the run is asked to write: the recording, the dump and
// the screenshot; false with a message naming the first that cannot be created or is read-only.
bool CheckOutputFiles(const RunOptions& options, std::string& error);

// The usage text printed by --help and after a malformed command line.
const char* UsageText();

}  // namespace tandem
