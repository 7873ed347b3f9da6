#include "shell/frame_loop.h"

#include "frontend/menu_scene.h"
#include "frontend/settings_step.h"
#include "gameplay/body_repair.h"
#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/player_control.h"
#include "gameplay/weather.h"
#include "gameplay/world_effects.h"
#include "physics/liquid_step.h"
#include "physics/step_physics.h"
#include "physics/vec2.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "script/messages.h"
#include "script/trigger_evaluation.h"
#include "shell/contexts.h"
#include "shell/fps.h"
#include "shell/game.h"
#include "shell/game_keys.h"
#include "shell/render_frame.h"
#include "shell/state_dump.h"

namespace tandem {

namespace {

constexpr int kEscapeKey = 1;
constexpr int kInactiveSleepMs = 20;

// Keyboard and mouse are polled once per pass, before any part of the game reads them.
void PollInput(Platform& platform) {
  platform.PollKeyboard();
  platform.PollMouse();
}

void TakeWindowEvents(Game& game) {
  if (game.platform.PollWindowEvents()) Shutdown(game.platform);
}

void UpdateGuiWindows(Game& game) {
  GuiContext context = GuiOf(game);
  UpdateWindows(context);
}

void UpdateWeatherWithCamera(Game& game) {
  UpdateWeather(WeatherOf(game), game.camera.zoom, RoundToInt(game.camera.cameraPos.x),
                RoundToInt(game.camera.cameraPos.y));
}

void RenderWithCamera(Game& game) {
  RenderFrame(game, RoundToInt(game.camera.cameraPos.x), RoundToInt(game.camera.cameraPos.y),
              game.camera.zoom);
}

}  // namespace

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
  game.platform.LoadFont(FontId::kMessage, "Arial Rounded MT Bold", 20);
  game.weather.choice.weatherName = "rain";  // so that it rains over the menu
  InitWorldEntity(world);
  FrontendContext frontend = FrontendOf(game);
  RunSettingsStep(frontend);
}

void CheckFrameLimit(Game& game) {
  game.run.passes += 1;
  if (game.run.frameLimit <= 0 || game.run.passes < game.run.frameLimit) return;
  if (!game.run.dumpPath.empty()) WriteStateDump(game, game.run.dumpPath);
  if (!game.run.screenshotPath.empty()) game.platform.SaveScreenshot(game.run.screenshotPath);
  Shutdown(game.platform);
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
  while (game.shell.menuAction != "start") {
    TakeWindowEvents(game);
    SetBackgroundVolume(platform, game.settings.soundVolume);
    if (!platform.IsScreenActive()) {
      platform.CaptureMouse(false);
      platform.Sleep(kInactiveSleepMs);
      CheckFrameLimit(game);
      continue;
    }
    PollInput(platform);
    UpdateFps(game.shell, platform);
    platform.CaptureMouse(true);
    StepPhysics(game.world);
    UpdateWorldEffects(game.world, game.camera, game.effectState, game.random);
    StepLiquids(game.world);
    UpdateMenuScene(frontend);
    UpdateWeatherWithCamera(game);
    RenderWithCamera(game);
    UpdateBuffs(game.effectState, game.world, game.camera, game.random);
    UpdateGuiWindows(game);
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
  Platform& platform = game.platform;
  PlayerContext players = PlayersOf(game);
  ScriptContext script = ScriptOf(game);
  game.display.showCursor = 0;
  for (;;) {
    TakeWindowEvents(game);
    PollInput(platform);
    RepairPlayerBody(game.world, game.players[0], game.random);
    HandleDisplayKeys(game);
    UpdatePlayer1(players);
    HandleRestartKey(game);
    if (game.players[1].entity != 0) {
      UpdatePlayer2(players);
      RepairPlayerBody(game.world, game.players[1], game.random);
    }
    UpdateCamera(game.camera, game.world, game.players, game.random);
    if (!platform.IsScreenActive()) {
      platform.CaptureMouse(false);
      platform.Sleep(kInactiveSleepMs);
      CheckFrameLimit(game);
      continue;
    }
    platform.CaptureMouse(true);
    UpdateBuffs(game.effectState, game.world, game.camera, game.random);
    UpdateWeatherWithCamera(game);
    RenderWithCamera(game);
    StepPhysics(game.world);
    UpdateWorldEffects(game.world, game.camera, game.effectState, game.random);
    StepLiquids(game.world);
    UpdateFps(game.shell, platform);
    EvaluateTriggers(script);
    UpdateTips(game.board);
    UpdateGuiWindows(game);
    UpdateMessages(game.board);
    CheckFrameLimit(game);
    if (platform.KeyReleased(kEscapeKey)) return;
  }
}

void RunOuterLoop(Game& game, bool startInLevel) {
  bool skipMenu = startInLevel;
  for (;;) {
    if (!skipMenu) RunMenuLoop(game);
    skipMenu = false;
    std::string failure;
    if (!StartPlay(game, failure)) {
      game.shell.startFailure = failure;
      continue;
    }
    RunLevelLoop(game);
  }
}

}  // namespace tandem
