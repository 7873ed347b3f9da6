#include "frontend/settings_step.h"

#include <string>
#include <vector>

#include "frontend/key_bindings.h"
#include "level/progress.h"
#include "level/split_command.h"
#include "physics/vec2.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "render/image_registry.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kBackgroundSoundFile = "Sounds\\BG\\BG_1.wav";
constexpr int kBackgroundSound = 0;

[[noreturn]] void Fail(Game& game, const std::string& text) {
  game.platform.MessageBox("Error", text);
  Shutdown(game);
}

// Applies one settings.ini line; names are compared case-sensitively.
void ApplySettingsLine(Game& game, const std::string& line) {
  Command command = SplitCommand(line);
  if (command.name == "ScreenSolution") {
    game.camera.screenWidth = FieldInt(command.fields[1]);
    game.camera.screenHeight = FieldInt(command.fields[2]);
  } else if (command.name == "Windowed") {
    game.settings.windowed = static_cast<int16_t>(FieldInt(command.fields[1]));
  }
}

std::string SettingsText(const Game& game) {
  std::string text;
  text += "ScreenSolution(" + std::to_string(RoundToInt(game.camera.screenWidth)) + "," +
          std::to_string(RoundToInt(game.camera.screenHeight)) + ")\r\n";
  text += "Windowed(" + std::to_string(game.settings.windowed) + ")\r\n";
  text += "\r\n";
  text += "ScreenModes:\r\n";
  for (const ScreenMode& mode : game.settings.screenModes) {
    text += std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
            std::to_string(mode.depth) + "@" + std::to_string(mode.refresh) + "\r\n";
  }
  return text;
}

}  // namespace

void ListScreenModes(Game& game) {
  game.settings.screenModes.clear();
  for (const DisplayMode& mode : game.platform.ListDisplayModes()) {
    game.settings.screenModes.push_back(
        {static_cast<int16_t>(mode.width), static_cast<int16_t>(mode.height),
         static_cast<int16_t>(mode.depth), static_cast<int16_t>(mode.refresh)});
  }
}

void CheckSettings(Game& game) {
  const FileSystem& files = game.platform.Files();
  LineReader reader = files.OpenLines(kSettingsFile);
  if (!reader.IsOpen()) Fail(game, "error in the settings.ini !");
  std::string line;
  while (reader.Next(line)) ApplySettingsLine(game, line);

  const auto& modes = game.settings.screenModes;
  if (!modes.empty()) {
    bool listed = false;
    for (const ScreenMode& mode : modes) {
      if (mode.width == game.camera.screenWidth && mode.height == game.camera.screenHeight) {
        listed = true;
        break;
      }
    }
    if (!listed) {
      game.camera.screenWidth = modes.back().width;
      game.camera.screenHeight = modes.back().height;
    }
  }
  files.WriteFile(kSettingsFile, SettingsText(game));
}

bool ReadSettings(Game& game) {
  LineReader reader = game.platform.Files().OpenLines(kSettingsFile);
  if (!reader.IsOpen()) return false;
  std::string line;
  while (reader.Next(line)) ApplySettingsLine(game, line);
  return true;
}

void RunSettingsStep(Game& game) {
  Platform& platform = game.platform;
  if (!platform.InitSprite()) Fail(game, "command error : InitSprite() ! (DirectX?)");
  ListScreenModes(game);
  CheckSettings(game);
  LoadKeys(game.platform.Files(), game.keyMap);
  if (!ReadSettings(game)) Fail(game, "error in the settings.ini !");
  if (!ReadProgress(game)) Fail(game, "error in the level.ini !");
  game.camera.zoom = 1.0 - game.camera.screenWidth / 1280.0;

  if (!platform.InitSprite3D()) Fail(game, "command error : InitSprite3D() !");
  const int width = RoundToInt(game.camera.screenWidth);
  const int height = RoundToInt(game.camera.screenHeight);
  if (game.settings.windowed == 1) {
    if (width <= 0 || height <= 0 || !platform.OpenScreen(width, height, true, "Bad Solution Window"))
      Fail(game, "could not open windowed screen!");
  } else {
    if (width <= 0 || height <= 0 || !platform.OpenScreen(width, height, false, "Tandem"))
      Fail(game, "could not open screen ! (" + std::to_string(width) + "x" +
                     std::to_string(height) + ")");
  }

  if (platform.InitSound()) {
    game.settings.soundAvailable = true;
    platform.LoadSound(kBackgroundSound, kBackgroundSoundFile);
    game.settings.soundVolume = 100;
  } else {
    game.settings.soundAvailable = false;
    platform.MessageBox("Error", "sound not initialisized");
  }

  LoadImages(platform, game.images);
  LoadEffectImages(platform, game.images, 50);
  LoadLightImages(platform, game.images, 100);
  LoadGuiImages(platform, game.images, 150, width, height);
}

}  // namespace tandem
