// The thin executable: parses the command line, picks a platform backend and runs the game.
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend/backends.h"
#include "platform/backend/enet_transport.h"
#include "platform/input_script.h"
#include "platform/input_tap.h"
#include "platform/shutdown.h"
#include "shell/run_game.h"
#include "shell/run_options.h"

#ifndef TANDEM_GAMEDATA_DIR
#define TANDEM_GAMEDATA_DIR "gamedata"
#endif

int main(int argc, char** argv) {
  tandem::RunOptions options;
  std::string error;
  if (!tandem::ParseRunOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "tandem: %s\n%s", error.c_str(), tandem::UsageText());
    return tandem::kExitUsage;
  }
  if (options.help) {
    std::fputs(tandem::UsageText(), stdout);
    return 0;
  }
  if (!options.checkLevel.empty()) {
    tandem::HeadlessOptions headless;
    headless.dataDirectory = options.dataDirectory.empty() ? "." : options.dataDirectory;
    auto platform = tandem::CreateHeadlessPlatform(headless);
    return platform ? tandem::RunCheckLevel(*platform, options) : tandem::kExitUsage;
  }
  if (!options.saveLevelIn.empty()) {
    tandem::HeadlessOptions headless;
    headless.dataDirectory = options.dataDirectory.empty() ? "." : options.dataDirectory;
    auto platform = tandem::CreateHeadlessPlatform(headless);
    return platform ? tandem::RunSaveLevel(*platform, options) : tandem::kExitError;
  }
  // A recording says how its run starts; --seed, --level and --menu win over it.
  if (options.headless && options.inputScript.empty()) options.inputScript = options.replayPath;
  const std::string script = options.headless ? options.inputScript : options.replayPath;
  if (!script.empty() && !tandem::ScriptFileFits(script, error)) {
    std::fprintf(stderr, "tandem: %s\n", error.c_str());
    return tandem::kExitUsage;
  }
  // A file the run cannot write fails the start, before anything is played.
  if (!tandem::CheckOutputFiles(options, error)) {
    std::fprintf(stderr, "tandem: %s\n", error.c_str());
    return tandem::kExitWriteFailed;
  }
  if (!script.empty()) {
    const tandem::ScriptStart start = tandem::ReadScriptStart(script);
    if (start.hasSeed && !options.seedGiven) options.seed = start.seed;
    if (start.hasLevel && !options.startGiven) {
      options.level = start.level;
      options.menu = start.level.empty();
    }
    if (start.hasScreen) {
      options.screenWidth = start.screenWidth;
      options.screenHeight = start.screenHeight;
      options.windowed = start.windowed;
    }
  }
  std::filesystem::path data = options.dataDirectory;
  if (data.empty()) data = tandem::PrepareUserDataDirectory(TANDEM_GAMEDATA_DIR);

  std::unique_ptr<tandem::Platform> backend;
  if (options.headless) {
    tandem::HeadlessOptions headless;
    headless.dataDirectory = data;
    headless.inputScript = options.inputScript;
    // Online, --frames counts frames of play, which the online game itself stops at.
    const bool online = options.host || !options.join.empty();
    headless.frameLimit = online ? 0 : options.frames;
    headless.screenWidth = options.screenWidth;
    headless.screenHeight = options.screenHeight;
    backend = tandem::CreateHeadlessPlatform(headless);
  } else {
    backend = tandem::CreateSdlPlatform(data);
  }
  if (!backend) {
    std::fprintf(stderr, "tandem: the platform could not start\n");
    return tandem::kExitError;
  }
  // Whichever backend runs, the tap records what the game reads, plays a recording in the window
  // (headless, the recording is the backend's own input script) and plays watched solutions.
  tandem::InputTapOptions tap;
  tap.recordPath = options.recordPath;
  tap.recordStart = {options.seed, options.level};
  if (!options.headless) tap.replayPath = options.replayPath;
  const auto platform = std::make_unique<tandem::InputTap>(std::move(backend), tap);
  const std::unique_ptr<tandem::Network> network = tandem::CreateEnetNetwork();
  int code = tandem::RunGame(*platform, options, network.get());
  if (!platform->FinishRecording()) {
    std::fprintf(stderr, "tandem: cannot write the recording %s: not all of it reached the disk\n",
                 options.recordPath.c_str());
    if (code == tandem::kExitOk) code = tandem::kExitWriteFailed;
  }
  return code;
}
