// The thin executable: parses the command line, picks a platform backend and runs the game.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend/backends.h"
#include "platform/backend/enet_transport.h"
#include "platform/backend/input_script.h"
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
  const tandem::RecordingStart recordStart{options.seed, options.level};

  std::filesystem::path data = options.dataDirectory;
  if (data.empty()) data = tandem::PrepareUserDataDirectory(TANDEM_GAMEDATA_DIR);

  std::unique_ptr<tandem::Platform> platform;
  if (options.headless) {
    tandem::HeadlessOptions headless;
    headless.dataDirectory = data;
    headless.inputScript = options.inputScript;
    // Online, --frames counts frames of play, which the online game itself stops at.
    const bool online = options.host || !options.join.empty();
    headless.frameLimit = online ? 0 : options.frames;
    headless.recordPath = options.recordPath;
    headless.recordStart = recordStart;
    headless.screenWidth = options.screenWidth;
    headless.screenHeight = options.screenHeight;
    platform = tandem::CreateHeadlessPlatform(headless);
  } else {
    tandem::SdlOptions sdl;
    sdl.recordPath = options.recordPath;
    sdl.recordStart = recordStart;
    sdl.replayPath = options.replayPath;
    platform = tandem::CreateSdlPlatform(data, sdl);
  }
  if (!platform) {
    std::fprintf(stderr, "tandem: the platform could not start\n");
    return tandem::kExitError;
  }
  const std::unique_ptr<tandem::Network> network = tandem::CreateEnetNetwork();
  int code = tandem::RunGame(*platform, options, network.get());
  if (!platform->FinishRecording()) {
    std::fprintf(stderr, "tandem: cannot write the recording %s: not all of it reached the disk\n",
                 options.recordPath.c_str());
    if (code == tandem::kExitOk) code = tandem::kExitWriteFailed;
  }
  return code;
}
