#include "shell/run_game.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/platform.h"
#include "platform/shutdown.h"
#include "platform/user_data.h"
#include "render/image_registry.h"
#include "checker/level_check.h"
#include "shell/frame_loop.h"
#include "shell/game.h"
#include "shell/online_game.h"
#include "shell/run_options.h"
#include "shell/start_play.h"
#include "shell/state_dump.h"

namespace tandem {

namespace fs = std::filesystem;

namespace {

// --host or --join: an online game first; a headless run ends with it, a window goes on to the
// menu with the online game's last word.
void PlayOnlineFromCommandLine(Game& game, const RunOptions& options) {
  OnlineRequest request;
  request.host = options.host;
  request.port = options.port != 0 ? options.port : kDefaultPort;
  request.inputDelay = options.inputDelay;
  request.frameLimit = options.frames;
  request.keepState = options.headless;
  // A headless host waits a bounded time for its partner; a player leaves with Escape.
  if (options.headless) request.partnerWaitMs = 30000;
  std::string error;
  std::unique_ptr<Transport> transport;
  if (game.network == nullptr) {
    error = "this game has no network";
  } else if (options.host) {
    transport = game.network->Host(options.bind, request.port, error);
  } else {
    transport = game.network->Join(options.join, request.port, error);
  }
  if (transport) {
    RunOnlineGame(game, *transport, request);
    error = game.online.endText;
  }
  if (options.headless) {
    if (game.online.finished) Shutdown(game.platform, GameExit{kExitOk, ExitReason::kFrameLimit, ""});
    std::fprintf(stderr, "tandem: %s\n", error.c_str());
    Shutdown(game.platform, GameExit{kExitError, ExitReason::kShutdown, "online: " + error});
  }
  game.shell.startFailure = error;
}

}  // namespace

int RunGame(Platform& platform, const RunOptions& options, Network* network) {
  Game game(platform, options.seed);
  game.network = network;
  // One thread unless asked: the pair collisions on a second core lose more to moving the
  // particles between the cores' caches every sub-step than they gain.
  SetPhysicsThreads(game, options.physicsThreads != 0 ? options.physicsThreads : 1);
  // A window run ends after --frames passes too, so that a replay in the window can be compared.
  game.run.frameLimit = options.frames;
  game.run.dumpPath = options.dumpPath;
  game.run.screenshotPath = options.screenshotPath;
  game.run.dumpFrames = options.dumpFrames;
  game.settings.runWidth = options.screenWidth;
  game.settings.runHeight = options.screenHeight;
  game.settings.runWindowed = options.windowed;
  try {
    StartUp(game);
    bool startInLevel = !options.level.empty();
    if (startInLevel) game.sim.progress.levelPath = options.level;
    if (options.host || !options.join.empty()) {
      // --frames counts online frames, not loop passes; the menu after it has no limit.
      game.run.frameLimit = 0;
      PlayOnlineFromCommandLine(game, options);
      startInLevel = false;
    }
    RunOuterLoop(game, startInLevel);
  } catch (const GameExit& exit) {
    // However the run ended, its final dump says how.
    game.run.end = EndReasonText(exit.reason);
    game.run.endMessage = exit.message;
    if (!game.run.dumpPath.empty() && !WriteStateDump(game, game.run.dumpPath)) {
      ReportWriteFailure(game, "the dump", game.run.dumpPath);
    }
    if (exit.code == kExitOk && game.run.writeFailures > 0) return kExitWriteFailed;
    return exit.code;
  }
  return kExitOk;
}

const char* EndReasonText(ExitReason reason) {
  switch (reason) {
    case ExitReason::kFrameLimit: return "frame limit";
    case ExitReason::kShutdown: return "shutdown";
    case ExitReason::kQuit: break;
  }
  return "quit";
}

int RunSaveLevel(Platform& platform, const RunOptions& options) {
  Game game(platform, options.seed);
  InitWorldEntity(game.sim.world);
  if (!LoadLevel(game, options.saveLevelIn)) {
    std::fprintf(stderr, "tandem: cannot open %s\n", options.saveLevelIn.c_str());
    return 1;
  }
  if (const WriteResult saved = SaveLevel(game, options.saveLevelOut); !saved) {
    std::fprintf(stderr, "tandem: cannot write %s: %s\n", options.saveLevelOut.c_str(),
                 saved.Text());
    return kExitWriteFailed;
  }
  return 0;
}

int RunCheckLevel(Platform& platform, const RunOptions& options) {
  const ImageRegistry images;
  const std::vector<LevelProblem> problems =
      CheckLevel(LevelCheckContext{platform.Files(), images}, options.checkLevel);
  int errors = 0;
  for (const LevelProblem& problem : problems) {
    std::fputs(FormatProblem(problem).c_str(), stdout);
    if (problem.severity == Severity::kError) ++errors;
  }
  const int warnings = static_cast<int>(problems.size()) - errors;
  std::printf("%s: %d error%s, %d warning%s\n", options.checkLevel.c_str(), errors,
              errors == 1 ? "" : "s", warnings, warnings == 1 ? "" : "s");
  return CheckExitCode(problems);
}

fs::path PrepareUserDataDirectory(const fs::path& builtData) {
  fs::path home;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    home = xdg;
  } else if (const char* user = std::getenv("HOME"); user && *user) {
    home = fs::path(user) / ".local" / "share";
  } else {
    home = fs::temp_directory_path();
  }
  const fs::path target = home / "tandem";
  const int kept = RefreshUserData(builtData, target);
  if (kept > 0) {
    std::fprintf(stderr, "tandem: kept %d file%s of %s that you changed; the build's copy is not "
                 "installed over them\n", kept, kept == 1 ? "" : "s", target.string().c_str());
  }
  return target;
}

}  // namespace tandem
