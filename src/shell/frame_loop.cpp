/*
 * Drives the program from start-up to exit. A pass is a table of steps run in order, and the menu,
 * level and editor loops each repeat their own table until something ends them. RunOuterLoop moves
 * between these loops by the menu action stored in the simulation's progress. CheckFrameLimit
 * follows each pass of the three loops and handles numbered dumps and the limited run. StartUp has
 * to come first, since the loops rely on the simulation, settings and sounds it prepares.
 */
#include "shell/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "frontend/editor.h"
#include "frontend/menu_scene.h"
#include "frontend/network_window.h"
#include "frontend/settings_step.h"
#include "gameplay/body_repair.h"
#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/effect_sounds.h"
#include "gameplay/pad_control.h"
#include "gameplay/player_control.h"
#include "gameplay/trails.h"
#include "gameplay/weather.h"
#include "gameplay/world_effects.h"
#include "level/best_times.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "physics/vec2.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "script/messages.h"
#include "script/script_state.h"
#include "script/trigger_evaluation.h"
#include "shell/contexts.h"
#include "shell/fps.h"
#include "shell/game.h"
#include "shell/game_keys.h"
#include "shell/online_game.h"
#include "shell/pause.h"
#include "shell/render_frame.h"
#include "shell/screenshot.h"
#include "shell/sound_mixer.h"
#include "shell/state_dump.h"
#include "shell/watch.h"

namespace tandem {

namespace {

constexpr int kInactiveSleepMs = 20;

bool TakeWindowEvents(Game& game) {
  if (game.platform.PollWindowEvents()) Shutdown(game.platform);
  return true;
}

// Keyboard, mouse and pads are polled once per pass, before any part of the game reads them.
bool PollInput(Game& game) {
  game.platform.PollKeyboard();
  game.platform.PollMouse();
  game.platform.PollPads();
  // The pad control works on the state PollPads has just fetched, so it has to come last.
  UpdatePadControl(game.pads, game.platform);
  return true;
}

// This step and Pause hand on the handler's own answer, so a false from either ends the pass
// there.
bool ScreenshotKey(Game& game) { return HandleScreenshotKey(game); }
bool Pause(Game& game) { return HandlePause(game); }

bool SetVolume(Game& game) {
  SetBackgroundVolume(game.platform, MusicVolume(game.settings));
  return true;
}

// The sounds a pass raises are heard at its end; the table starts empty with every pass.
bool ClearSoundTable(Game& game) {
  game.sim.world.sounds.Clear();
  return true;
}

bool PlayPassSounds(Game& game) {
  PlayFrameSounds(game);
  return true;
}

// While a full-screen game is in the background a pass only lets the mouse go and sleeps.
bool ScreenActive(Game& game) {
  if (game.platform.IsScreenActive()) return true;
  game.platform.CaptureMouse(false);
  game.platform.Sleep(kInactiveSleepMs);
  return false;
}

bool CountFps(Game& game) {
  UpdateFps(game.shell, game.platform);
  return true;
}

bool TakeMouse(Game& game) {
  game.platform.CaptureMouse(true);
  return true;
}

// A value out of range (a stiffness below 0, say) turns positions into NaN, and a level whose
// particles are no longer numbers shows nothing; the player is told once.
void ReportNonFiniteParticles(Game& game) {
  const World& world = game.sim.world;
  // Particles are numbered from 1. The first bad one is enough for the report, so the scan stops
  // there.
  for (int k = 1; k <= world.particleCount; ++k) {
    const Vec2 p = world.particles[k].p;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
      ReportLimit(game.sim.board, LimitKind::kNonFiniteParticles);
      return;
    }
  }
}

bool Step(Game& game) {
  StepPhysics(game.sim.world);
  // Checked right after the physics step, so the report comes in the same pass in which the
  // positions broke.
  ReportNonFiniteParticles(game);
  return true;
}

bool UpdateEffects(Game& game) {
  UpdateWorldEffects(game.sim.world, game.sim.camera, game.sim.effectState, game.sim.world.random);
  return true;
}

bool Liquids(Game& game) {
  StepLiquids(game.sim.world);
  return true;
}

bool Buffs(Game& game) {
  // The buffs are heard as they stand before the update changes them.
  HearBuffs(game.sim.effectState.buffs, game.sim.world.sounds);
  UpdateBuffs(game.sim.effectState, game.sim.world, game.sim.camera, game.sim.world.random);
  return true;
}

bool Weather(Game& game) {
  HearWeather(game.sim.weather.choice.weatherName, game.sim.world.sounds);
  UpdateWeather(WeatherOf(game), game.sim.camera.zoom, RoundToInt(game.sim.camera.cameraPos.x),
                RoundToInt(game.sim.camera.cameraPos.y));
  return true;
}

bool UpdateMenu(Game& game) {
  UpdateMenuScene(FrontendOf(game));
  return true;
}

bool Edit(Game& game) {
  UpdateEditor(EditorOf(game));
  return true;
}

bool Trails(Game& game) {
  EffectState& effects = game.sim.effectState;
  const PositionSources sources{game.sim.world, effects.particles, game.sim.camera.mouseWorld,
                                effects.weatherParticles};
  AgeTrails(effects.trails, sources);
  return true;
}

bool CurrentWindow(Game& game) {
  ResetCurrentWindow(game.sim.gui);
  return true;
}

bool Draw(Game& game) {
  RenderFrame(game, RoundToInt(game.sim.camera.cameraPos.x),
              RoundToInt(game.sim.camera.cameraPos.y), game.sim.camera.zoom);
  return true;
}

// The editor draws through its own view.
bool DrawEditor(Game& game) {
  const Camera& view = game.editor.view;
  RenderFrame(game, RoundToInt(view.cameraPos.x), RoundToInt(view.cameraPos.y), view.zoom);
  return true;
}

bool UpdateGuiWindows(Game& game) {
  GuiContext context = GuiOf(game);
  UpdateWindows(context);
  return true;
}

bool RepairPlayer1(Game& game) {
  RepairPlayerBody(game.sim.world, game.sim.players[0], game.sim.world.random);
  return true;
}

bool DisplayKeys(Game& game) {
  HandleDisplayKeys(game);
  return true;
}

bool Player1(Game& game) {
  UpdatePlayer1(PlayersOf(game));
  return true;
}

bool RestartKey(Game& game) {
  HandleRestartKey(game);
  return true;
}

bool Player2(Game& game) {
  // Entity 0 means that there is no second player, so nothing is updated; RepairPlayer2 uses the
  // same test.
  if (game.sim.players[1].entity != 0) UpdatePlayer2(PlayersOf(game));
  return true;
}

bool RepairPlayer2(Game& game) {
  if (game.sim.players[1].entity != 0)
    RepairPlayerBody(game.sim.world, game.sim.players[1], game.sim.world.random);
  return true;
}

bool MoveCamera(Game& game) {
  UpdateCamera(game.sim.camera, game.sim.world, game.sim.players, game.sim.world.random);
  return true;
}

bool RunTriggers(Game& game) {
  // The context is built anew for each evaluation, so its values, such as the online flag, are
  // those of the current pass.
  EvaluateTriggers(ScriptOf(game));
  return true;
}

bool AgeTips(Game& game) {
  UpdateTips(game.sim.board);
  return true;
}

bool AgeMessages(Game& game) {
  UpdateMessages(game.sim.board);
  return true;
}

// The sound table is cleared first and played last, because the steps between fill it.
// ScreenActive stands before PollInput, so a menu in the background reads no input, moves nothing
// and plays no sounds.
constexpr PassStep kMenuPass[] = {
    {"ClearSoundEvents", ClearSoundTable},
    {"TakeWindowEvents", TakeWindowEvents},
    {"SetBackgroundVolume", SetVolume},
    {"ScreenActive", ScreenActive},
    {"PollInput", PollInput},
    {"HandleScreenshotKey", ScreenshotKey},
    {"UpdateFps", CountFps},
    {"TakeMouse", TakeMouse},
    {"StepPhysics", Step},
    {"UpdateWorldEffects", UpdateEffects},
    {"StepLiquids", Liquids},
    {"UpdateMenuScene", UpdateMenu},
    {"UpdateWeather", Weather},
    {"AgeTrails", Trails},
    {"ResetCurrentWindow", CurrentWindow},
    {"RenderFrame", Draw},
    {"UpdateBuffs", Buffs},
    {"UpdateWindows", UpdateGuiWindows},
    {"PlaySounds", PlayPassSounds},
};

// Input is polled before the players use it, and triggers run after physics and liquids, so region
// events see the positions of this pass. RenderFrame comes before StepPhysics, so the picture
// shows the world as the previous pass left it. ScreenActive stands after the player and camera
// steps: in the background those still run, while physics, triggers, drawing and sounds are
// skipped. A step moved here may have to move in kOnlinePass too, which keeps the same order.
constexpr PassStep kLevelPass[] = {
    {"ClearSoundEvents", ClearSoundTable},
    {"TakeWindowEvents", TakeWindowEvents},
    {"PollInput", PollInput},
    {"HandleScreenshotKey", ScreenshotKey},
    {"HandlePause", Pause},
    {"RepairPlayerBody1", RepairPlayer1},
    {"HandleDisplayKeys", DisplayKeys},
    {"UpdatePlayer1", Player1},
    {"HandleRestartKey", RestartKey},
    {"UpdatePlayer2", Player2},
    {"RepairPlayerBody2", RepairPlayer2},
    {"UpdateCamera", MoveCamera},
    {"ScreenActive", ScreenActive},
    {"TakeMouse", TakeMouse},
    {"UpdateBuffs", Buffs},
    {"UpdateWeather", Weather},
    {"AgeTrails", Trails},
    {"ResetCurrentWindow", CurrentWindow},
    {"RenderFrame", Draw},
    {"StepPhysics", Step},
    {"UpdateWorldEffects", UpdateEffects},
    {"StepLiquids", Liquids},
    {"UpdateFps", CountFps},
    {"EvaluateTriggers", RunTriggers},
    {"UpdateTips", AgeTips},
    {"UpdateWindows", UpdateGuiWindows},
    {"UpdateMessages", AgeMessages},
    {"PlaySounds", PlayPassSounds},
};

// An online frame: the simulation's share of a level frame, in the same order. The devices, the
// drawing, pause and the display keys belong to the machine, not to the game both sides share.
constexpr PassStep kOnlinePass[] = {
    {"RepairPlayerBody1", RepairPlayer1},
    {"UpdatePlayer1", Player1},
    {"HandleRestartKey", RestartKey},
    {"UpdatePlayer2", Player2},
    {"RepairPlayerBody2", RepairPlayer2},
    {"UpdateCamera", MoveCamera},
    {"UpdateBuffs", Buffs},
    {"UpdateWeather", Weather},
    {"AgeTrails", Trails},
    {"ResetCurrentWindow", CurrentWindow},
    {"StepPhysics", Step},
    {"UpdateWorldEffects", UpdateEffects},
    {"StepLiquids", Liquids},
    {"EvaluateTriggers", RunTriggers},
    {"UpdateTips", AgeTips},
    {"UpdateWindows", UpdateGuiWindows},
    {"UpdateMessages", AgeMessages},
};

// The editor holds the level still: no physics, triggers or weather run while it is edited.
constexpr PassStep kEditorPass[] = {
    {"ClearSoundEvents", ClearSoundTable},
    {"TakeWindowEvents", TakeWindowEvents},
    {"ScreenActive", ScreenActive},
    {"PollInput", PollInput},
    {"UpdateFps", CountFps},
    {"TakeMouse", TakeMouse},
    {"UpdateEditor", Edit},
    {"AgeTrails", Trails},
    {"ResetCurrentWindow", CurrentWindow},
    {"RenderFrame", DrawEditor},
    {"UpdateWindows", UpdateGuiWindows},
    {"UpdateMessages", AgeMessages},
    {"PlaySounds", PlayPassSounds},
};

// The numbered dump of a pass: FILE.json becomes FILE.N.json.
std::string FrameDumpPath(const std::string& path, int64_t pass) {
  const std::string number = "." + std::to_string(pass);
  const std::string extension = ".json";
  // The size is tested first, since the subtraction would wrap for a path shorter than the
  // extension. For pass 120, both state.json and plain state give state.120.json.
  if (path.size() >= extension.size() &&
      path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
    return path.substr(0, path.size() - extension.size()) + number + extension;
  }
  return path + number + extension;
}

}  // namespace

// The four spans look into constant tables that last as long as the program, so callers may keep
// them.
std::span<const PassStep> MenuPass() { return kMenuPass; }
std::span<const PassStep> LevelPass() { return kLevelPass; }
std::span<const PassStep> EditorPass() { return kEditorPass; }
std::span<const PassStep> OnlinePass() { return kOnlinePass; }

void RunPass(Game& game, std::span<const PassStep> steps) {
  for (const PassStep& step : steps) {
    // A false skips the remaining steps but not the loop: the caller goes on to CheckFrameLimit,
    // so a pass cut short still counts.
    if (!step.run(game)) return;
  }
}

void InitSimulation(Simulation& sim) {
  World& world = sim.world;
  world.timestep = 0.5;
  world.substeps = 10;
  world.gravity = {0.0, 1.0};
  world.damping = 0.0;
  world.broadPhaseMargin = 2.0;
  world.maxStep = 50.0;
  // Ids start at 1, which leaves 0 free to mean none, as in the test for a second player's entity.
  world.nextParticleId = world.nextConstraintId = world.nextContactId = 1;
  world.nextEntityId = world.nextPortalId = 1;
  sim.camera.screenWidth = 1280.0;
  sim.camera.screenHeight = 1024.0;
  sim.camera.cameraMode = 1;
  sim.progress.levelDirectory = "levels\\";
  // Built from the directory, so that has to be set first.
  sim.progress.levelPath = sim.progress.levelDirectory + "new.lvl";
  // With a width of 1280 this is 1 - 1280 / 1280 = 0, so the zoom starts at 0; a wider screen
  // would start below it.
  sim.camera.zoom = 1.0 - sim.camera.screenWidth / 1280.0;
  sim.camera.zoomSetting = sim.camera.zoom;
  sim.weather.choice.weatherName = kStartWeather;  // so that it rains over the menu
  InitWorldEntity(world);
}

void StartUp(Game& game) {
  // Comes first because the front-end context and the saved start camera below are taken from the
  // simulation.
  InitSimulation(game.sim);
  game.display = DisplaySwitches{};
  game.display.showCursor = 1;
  game.display.showTriggerDebug = 0;
  // These values are set before RunSettingsStep, so whatever that step changes is not overwritten.
  game.settings.windowed = 0;
  game.settings.soundVolume = 100;
  game.platform.LoadFont(FontId::kMessage, "Arial Rounded MT Bold", 20);
  FrontendContext frontend = FrontendOf(game);
  RunSettingsStep(frontend);
  // Asked only after the settings step; without sound nothing is loaded.
  if (game.settings.soundAvailable) LoadSoundEffects(game.platform, game.sound);
  // A copy taken after the settings step, so it includes anything that step did to the camera.
  game.shell.startCamera = game.sim.camera;
  ReadBestTimes(game.platform.Files(), game.bestTimes);  // none yet when the file is missing
}

// A failed write does not stop the run; it is printed and counted.
void ReportWriteFailure(Game& game, const std::string& what, const std::string& hostPath) {
  std::fprintf(stderr, "tandem: cannot write %s %s\n", what.c_str(), hostPath.c_str());
  game.run.writeFailures += 1;
}

void CheckFrameLimit(Game& game) {
  RunLimits& run = game.run;
  run.passes += 1;
  // A limit of 0 or less means none. Passes of the menu, level and editor add up in one counter,
  // so with a limit of 300 the run ends after the 300th pass in whichever loop that falls.
  const bool last = run.frameLimit > 0 && run.passes >= run.frameLimit;
  if (last) run.end = "frame limit";
  const bool listed =
      std::find(run.dumpFrames.begin(), run.dumpFrames.end(), run.passes) != run.dumpFrames.end();
  // Written before the exit below, so a listed pass that is also the last one still gets its dump.
  if (listed && !run.dumpPath.empty()) {
    const std::string path = FrameDumpPath(run.dumpPath, run.passes);
    if (!WriteStateDump(game, path)) ReportWriteFailure(game, "the dump", path);
  }
  if (!last) return;
  if (!run.screenshotPath.empty() && !game.platform.SaveScreenshot(run.screenshotPath)) {
    ReportWriteFailure(game, "the screenshot", run.screenshotPath);
  }
  Shutdown(game.platform, GameExit{kExitOk, ExitReason::kFrameLimit, ""});
}

bool EndsMenu(MenuAction action) { return action != MenuAction::kNone; }

void RunMenuLoop(Game& game, const NetworkReturn* network) {
  Platform& platform = game.platform;
  FrontendContext frontend = FrontendOf(game);
  BuildMenuScene(frontend);
  // Opened after the scene is built, so that it lies over the finished menu. It is given only
  // after an online game, with the address used and the status that came back.
  if (network != nullptr) OpenNetworkWindow(frontend, network->address, network->status);
  // Left by RunOuterLoop when a level would not start. It is cleared once shown, so the next menu
  // does not repeat it.
  if (!game.shell.startFailure.empty()) {
    CreateMessageWindow(game.sim.gui, RoundToInt(game.sim.camera.screenWidth),
                        RoundToInt(game.sim.camera.screenHeight), "Error!",
                        game.shell.startFailure);
    game.shell.startFailure.clear();
  }
  if (game.settings.soundVolume > 0) {
    // Stopped first, so that coming back to the menu does not leave an earlier loop of the sound
    // running beside the new one. At volume 0 neither call is made.
    platform.StopSound(0);
    platform.PlaySoundLooped(0);
  }
  // The loop only runs while the action is kNone, so an earlier choice must be gone by this point
  // or the menu would end without a pass.
  while (!EndsMenu(game.sim.progress.menuAction)) {
    RunPass(game, MenuPass());
    CheckFrameLimit(game);
  }
}

bool StartPlay(Game& game, std::string& failure) {
  // The reset comes before the load, because the other way round it would work on the level just
  // loaded. An empty failure text means success.
  ResetForPlay(game.sim);
  failure = LoadPlayableLevel(game, game.sim.progress.levelPath);
  return failure.empty();
}

void RunLevelLoop(Game& game) {
  game.display.showCursor = 0;
  game.shell.paused = false;
  game.pads.startFrames = {};
  // At least one pass runs before the exits are tested, so the keyboard and pads have been polled
  // since the menu or editor was left. Escape, the pad's leave request and a finished watch each
  // end the play.
  do {
    RunPass(game, LevelPass());
    CheckFrameLimit(game);
  } while (!game.platform.KeyReleased(kKeyEscape) && !game.pads.leaveLevel &&
           !game.shell.watchFinished);
}

// Plays the level the editor wrote to its scratch file until Escape. The play runs on the editor's
// simulation and then gives it back whole, as it was before the play: the level, the editor's
// windows and messages, the weather and sky; nothing of the play (its weather, messages, tips,
// effects, debris, queued events, the windows its triggers opened) stays in the editor or the
// menu after it. The editor's windows and messages stand aside during the play.
void TestPlayFromEditor(Game& game) {
  // Cleared before the play, so one request starts one play.
  game.editor.testRequested = false;
  // A full copy rather than a reference, since the play overwrites game.sim. The path, windows and
  // messages changed below all come back with it.
  const Simulation editing = game.sim;
  CloseAllWindows(game.sim.gui);
  game.sim.board.messages.clear();
  game.sim.progress.levelPath = kEditorScratchPath;
  std::string failure;
  // The level plays as it will in the game: without the editor's grid, marks and toolbar.
  game.editor.open = false;
  // When the level does not start, the play is skipped but everything below still runs, so the
  // editor is restored either way.
  if (StartPlay(game, failure)) RunLevelLoop(game);
  game.editor.open = true;
  // The mouse goes on from where the play left it, not from the press that started the play.
  const Gui& played = game.sim.gui;
  // Copied out by value, because played refers to game.sim.gui and the assignment below overwrites
  // it.
  const int16_t mouseState = played.mouseState, doubleClickTimer = played.doubleClickTimer;
  const int16_t lastMouseX = played.lastMouseX, lastMouseY = played.lastMouseY;
  game.sim = editing;
  Gui& gui = game.sim.gui;
  gui.mouseState = mouseState;
  gui.doubleClickTimer = doubleClickTimer;
  gui.lastMouseX = lastMouseX;
  gui.lastMouseY = lastMouseY;
  // Movement and wheel go to zero, so the first editor pass does not act on motion from the play.
  // The drag and the active window are dropped for the same reason: a press from before the play
  // must not go on.
  gui.mouseDeltaX = gui.mouseDeltaY = gui.mouseWheel = 0;
  gui.dragMode.clear();
  gui.activeWindow = nullptr;
  // The sparks belong to the renderer, not to the simulation, so restoring the copy does not
  // remove them.
  game.render.sparks.clear();
  // This line and the next undo what RunLevelLoop and the pause key may have left, which also lies
  // outside the copy.
  game.shell.paused = false;
  game.display.showCursor = 1;
  // Added after the restore; put on the board earlier, the message would be lost with the play's
  // simulation.
  if (!failure.empty()) AddMessage(game.sim.board, failure, 1000, 255, 0, 0);
}

void RunEditorLoop(Game& game) {
  // The choice that led here is used up, so it cannot end a later menu at once.
  game.sim.progress.menuAction = MenuAction::kNone;
  OpenEditor(EditorOf(game));
  // Clearing the players sets their entities to 0, so the editor's scene has no one to control.
  game.sim.players = {};
  while (game.editor.open) {
    RunPass(game, EditorPass());
    CheckFrameLimit(game);
    // The play runs between passes and not inside the UpdateEditor step, because it replaces the
    // whole simulation that the steps of a pass work on.
    if (game.editor.testRequested) TestPlayFromEditor(game);
  }
}

// Never returns: the program ends through Shutdown, called from a pass or from the frame limit.
// Each round shows the menu, reads the chosen action and runs one activity; whatever that leaves
// for the player is shown by the next menu.
void RunOuterLoop(Game& game, bool startInLevel) {
  bool skipMenu = startInLevel;
  std::optional<NetworkReturn> network;
  for (;;) {
    if (!skipMenu) RunMenuLoop(game, network ? &*network : nullptr);
    // Only the first round can skip the menu, so a level that fails to start from the command line
    // also ends up in the menu with its error.
    skipMenu = false;
    // Cleared after the menu has used it, so the network window opens again only after another
    // online game.
    network.reset();
    const MenuAction action = game.sim.progress.menuAction;
    if (action == MenuAction::kHost || action == MenuAction::kJoin) {
      // The address is read from the menu's windows before the online game starts, and kept so
      // that the next menu can offer it again.
      NetworkReturn back{NetworkAddress(game.sim.gui), ""};
      back.status = PlayOnlineFromMenu(game, action == MenuAction::kHost, back.address);
      network = back;
      continue;
    }
    if (action == MenuAction::kEditor) {
      RunEditorLoop(game);
      continue;
    }
    if (action == MenuAction::kWatch) {
      WatchSolution(game);
      continue;
    }
    // Any other action plays the level named in the progress; a failure text is kept for the next
    // menu to show.
    std::string failure;
    if (!StartPlay(game, failure)) {
      game.shell.startFailure = failure;
      continue;
    }
    RunLevelLoop(game);
  }
}

}  // namespace tandem
