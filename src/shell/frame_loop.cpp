#include "shell/frame_loop.h"

#include <algorithm>

#include "frontend/editor.h"
#include "frontend/menu_scene.h"
#include "frontend/settings_step.h"
#include "gameplay/body_repair.h"
#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/pad_control.h"
#include "gameplay/player_control.h"
#include "gameplay/weather.h"
#include "gameplay/world_effects.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "physics/vec2.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "script/messages.h"
#include "script/script_state.h"
#include "script/trigger_evaluation.h"
#include "shell/contexts.h"
#include "shell/fps.h"
#include "shell/game.h"
#include "shell/game_keys.h"
#include "shell/pause.h"
#include "shell/render_frame.h"
#include "shell/screenshot.h"
#include "shell/state_dump.h"

namespace tandem {

namespace {

constexpr int kEscapeKey = 1;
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
  UpdatePadControl(game.pads, game.platform);
  return true;
}

bool ScreenshotKey(Game& game) { return HandleScreenshotKey(game); }
bool Pause(Game& game) { return HandlePause(game); }

bool SetVolume(Game& game) {
  SetBackgroundVolume(game.platform, game.settings.soundVolume);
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

bool Step(Game& game) {
  StepPhysics(game.world);
  return true;
}

bool UpdateEffects(Game& game) {
  UpdateWorldEffects(game.world, game.camera, game.effectState, game.random);
  return true;
}

bool Liquids(Game& game) {
  StepLiquids(game.world);
  return true;
}

bool Buffs(Game& game) {
  UpdateBuffs(game.effectState, game.world, game.camera, game.random);
  return true;
}

bool Weather(Game& game) {
  UpdateWeather(WeatherOf(game), game.camera.zoom, RoundToInt(game.camera.cameraPos.x),
                RoundToInt(game.camera.cameraPos.y));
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

bool Draw(Game& game) {
  RenderFrame(game, RoundToInt(game.camera.cameraPos.x), RoundToInt(game.camera.cameraPos.y),
              game.camera.zoom);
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
  RepairPlayerBody(game.world, game.players[0], game.random);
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
  if (game.players[1].entity != 0) UpdatePlayer2(PlayersOf(game));
  return true;
}

bool RepairPlayer2(Game& game) {
  if (game.players[1].entity != 0) RepairPlayerBody(game.world, game.players[1], game.random);
  return true;
}

bool MoveCamera(Game& game) {
  UpdateCamera(game.camera, game.world, game.players, game.random);
  return true;
}

bool RunTriggers(Game& game) {
  EvaluateTriggers(ScriptOf(game));
  return true;
}

bool AgeTips(Game& game) {
  UpdateTips(game.board);
  return true;
}

bool AgeMessages(Game& game) {
  UpdateMessages(game.board);
  return true;
}

constexpr PassStep kMenuPass[] = {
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
    {"RenderFrame", Draw},
    {"UpdateBuffs", Buffs},
    {"UpdateWindows", UpdateGuiWindows},
};

constexpr PassStep kLevelPass[] = {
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
    {"RenderFrame", Draw},
    {"StepPhysics", Step},
    {"UpdateWorldEffects", UpdateEffects},
    {"StepLiquids", Liquids},
    {"UpdateFps", CountFps},
    {"EvaluateTriggers", RunTriggers},
    {"UpdateTips", AgeTips},
    {"UpdateWindows", UpdateGuiWindows},
    {"UpdateMessages", AgeMessages},
};

// The editor holds the level still: no physics, triggers or weather run while it is edited.
constexpr PassStep kEditorPass[] = {
    {"TakeWindowEvents", TakeWindowEvents},
    {"ScreenActive", ScreenActive},
    {"PollInput", PollInput},
    {"UpdateFps", CountFps},
    {"TakeMouse", TakeMouse},
    {"UpdateEditor", Edit},
    {"RenderFrame", DrawEditor},
    {"UpdateWindows", UpdateGuiWindows},
    {"UpdateMessages", AgeMessages},
};

void RunPass(Game& game, std::span<const PassStep> steps) {
  for (const PassStep& step : steps) {
    if (!step.run(game)) return;
  }
}

// The numbered dump of a pass: FILE.json becomes FILE.N.json.
std::string FrameDumpPath(const std::string& path, int64_t pass) {
  const std::string number = "." + std::to_string(pass);
  const std::string extension = ".json";
  if (path.size() >= extension.size() &&
      path.compare(path.size() - extension.size(), extension.size(), extension) == 0) {
    return path.substr(0, path.size() - extension.size()) + number + extension;
  }
  return path + number + extension;
}

}  // namespace

std::span<const PassStep> MenuPass() { return kMenuPass; }
std::span<const PassStep> LevelPass() { return kLevelPass; }
std::span<const PassStep> EditorPass() { return kEditorPass; }

void StartUp(Game& game) {
  World& world = game.world;
  world.timestep = 0.5;
  world.substeps = 10;
  world.gravity = {0.0, 1.0};
  world.damping = 0.0;
  world.broadPhaseMargin = 2.0;
  world.maxStep = 50.0;
  world.nextParticleId = world.nextConstraintId = world.nextContactId = 1;
  world.nextEntityId = world.nextPortalId = 1;
  game.camera.screenWidth = 1280.0;
  game.camera.screenHeight = 1024.0;
  game.camera.cameraMode = 1;
  game.shell.levelDirectory = "levels\\";
  game.shell.levelPath = game.shell.levelDirectory + "new.lvl";
  game.display = DisplaySwitches{};
  game.camera.zoom = 1.0 - game.camera.screenWidth / 1280.0;
  game.camera.zoomSetting = game.camera.zoom;
  game.display.showCursor = 1;
  game.display.showTriggerDebug = 0;
  game.settings.windowed = 0;
  game.settings.soundVolume = 100;
  game.weather.choice.weatherName = "rain";  // so that it rains over the menu
  game.platform.LoadFont(FontId::kMessage, "Arial Rounded MT Bold", 20);
  InitWorldEntity(world);
  FrontendContext frontend = FrontendOf(game);
  RunSettingsStep(frontend);
}

void CheckFrameLimit(Game& game) {
  RunLimits& run = game.run;
  run.passes += 1;
  const bool last = run.frameLimit > 0 && run.passes >= run.frameLimit;
  if (last) run.end = "frame limit";
  const bool listed =
      std::find(run.dumpFrames.begin(), run.dumpFrames.end(), run.passes) != run.dumpFrames.end();
  if (listed && !run.dumpPath.empty()) WriteStateDump(game, FrameDumpPath(run.dumpPath, run.passes));
  if (!last) return;
  if (!run.screenshotPath.empty()) game.platform.SaveScreenshot(run.screenshotPath);
  Shutdown(game.platform, GameExit{0, ExitReason::kFrameLimit, ""});
}

void RunMenuLoop(Game& game) {
  Platform& platform = game.platform;
  FrontendContext frontend = FrontendOf(game);
  BuildMenuScene(frontend);
  if (!game.shell.startFailure.empty()) {
    CreateMessageWindow(game.gui, RoundToInt(game.camera.screenWidth),
                        RoundToInt(game.camera.screenHeight), "Error!", game.shell.startFailure);
    game.shell.startFailure.clear();
  }
  if (game.settings.soundVolume > 0) {
    platform.StopSound(0);
    platform.PlaySoundLooped(0);
  }
  while (game.shell.menuAction != "start" && game.shell.menuAction != "editor") {
    RunPass(game, MenuPass());
    CheckFrameLimit(game);
  }
}

bool StartPlay(Game& game, std::string& failure) {
  game.world.damping = 0.0;
  EndAllBuffs(game.effectState.buffs);
  failure = LoadPlayableLevel(game, game.shell.levelPath);
  return failure.empty();
}

void RunLevelLoop(Game& game) {
  game.display.showCursor = 0;
  game.shell.paused = false;
  game.pads.startFrames = {};
  do {
    RunPass(game, LevelPass());
    CheckFrameLimit(game);
  } while (!game.platform.KeyReleased(kEscapeKey) && !game.pads.leaveLevel);
}

// What a test play leaves behind goes with it, so that neither the editor nor the menu after it
// shows anything of the play: its weather and sky, messages and tips, effects, debris, sparks,
// the events it queued and the windows its triggers opened.
void ForgetTestPlay(Game& game, const WeatherState& weather, const MessageBoard& board) {
  CloseAllWindows(game.gui);
  game.weather = weather;
  game.board = board;
  game.effectState.effects.Clear();
  game.effectState.particles.count = 0;
  game.effectState.weatherParticles.Clear();
  EndAllBuffs(game.effectState.buffs);
  game.sparks.clear();
  game.script.eventQueue.clear();
  game.script.infoWindowY = kFirstInfoWindowY;
  game.players = {};
  game.camera.shake = 0;
  game.shell.paused = false;
}

// Plays the level the editor wrote to its scratch file until Escape, then gives the editor back
// the level as it was before the play. The editor's windows stand aside during the play.
void TestPlayFromEditor(Game& game) {
  game.editor.testRequested = false;
  const std::string levelPath = game.shell.levelPath;
  const WeatherState weather = game.weather;
  const MessageBoard board = game.board;
  std::list<Window> editorWindows;
  editorWindows.splice(editorWindows.end(), game.gui.windows);
  game.gui.activeWindow = game.gui.current = nullptr;
  game.gui.windowAnimations.clear();
  game.board.messages.clear();  // the editor's own messages wait until the play is over
  game.shell.levelPath = kEditorScratchPath;
  std::string failure;
  // The level plays as it will in the game: without the editor's grid, marks and toolbar.
  game.editor.open = false;
  if (StartPlay(game, failure)) RunLevelLoop(game);
  game.editor.open = true;
  game.shell.levelPath = levelPath;
  ForgetTestPlay(game, weather, board);
  game.gui.windows.splice(game.gui.windows.end(), editorWindows);
  game.gui.current = game.gui.windows.empty() ? nullptr : &game.gui.windows.back();
  const EditorContext editor = EditorOf(game);
  LoadLevelIntoEditor(editor, kEditorScratchPath);
  game.display.showCursor = 1;
  if (!failure.empty()) AddMessage(game.board, failure, 1000, 255, 0, 0);
}

void RunEditorLoop(Game& game) {
  game.shell.menuAction.clear();
  OpenEditor(EditorOf(game));
  game.players = {};
  while (game.editor.open) {
    RunPass(game, EditorPass());
    CheckFrameLimit(game);
    if (game.editor.testRequested) TestPlayFromEditor(game);
  }
}

void RunOuterLoop(Game& game, bool startInLevel) {
  bool skipMenu = startInLevel;
  for (;;) {
    if (!skipMenu) RunMenuLoop(game);
    skipMenu = false;
    if (game.shell.menuAction == "editor") {
      RunEditorLoop(game);
      continue;
    }
    std::string failure;
    if (!StartPlay(game, failure)) {
      game.shell.startFailure = failure;
      continue;
    }
    RunLevelLoop(game);
  }
}

}  // namespace tandem
