/*
 * Carries out start-up in a fixed order, from display modes and settings through to the screen,
 * sound and images. RunSettingsStep drives it: the mode list comes first because CheckSettings
 * tests the configured size against it, and the screen opens once the size is final.
 * ApplySettingsLine and SettingsText are the reading and writing halves of the same format,
 * working on the camera's size and the context's settings. Failures that rule out running go
 * through Fail, which does not return; a sound failure or a failed rewrite lets the start go on.
 */
#include "frontend/settings_step.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/frontend_context.h"
#include "frontend/key_bindings.h"
#include "level/progress.h"
#include "level/split_command.h"
#include "physics/vec2.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/shutdown.h"
#include "render/image_registry.h"
#include "script/messages.h"

namespace tandem {

namespace {

constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kBackgroundSoundFile = "Sounds\\BG\\BG_1.wav";
constexpr int kBackgroundSound = 0;

// Being noreturn, it lets callers carry on after a failed check without an else or a return.
[[noreturn]] void Fail(const FrontendContext& ctx, const std::string& text) {
  ShutdownWithMessage(ctx.platform, "Error", text);
}

// Out-of-range values are pulled to the nearest limit: 150 becomes 100 and -5 becomes 0.
int32_t VolumeField(const std::string& field) { return std::clamp<int32_t>(FieldInt(field), 0, 100); }

// Applies one settings.ini line; names are compared case-sensitively.
void ApplySettingsLine(const FrontendContext& ctx, const std::string& line) {
  // fields[1] holds the first argument; a name that matches no branch changes nothing, so other
  // lines in the file are passed over.
  Command command = SplitCommand(line);
  if (command.name == "ScreenSolution") {
    ctx.camera.screenWidth = FieldInt(command.fields[1]);
    ctx.camera.screenHeight = FieldInt(command.fields[2]);
  } else if (command.name == "Windowed") {
    ctx.settings.windowed = static_cast<int16_t>(FieldInt(command.fields[1]));
  } else if (command.name == "MusicVolume") {
    ctx.settings.soundVolume = VolumeField(command.fields[1]);
  } else if (command.name == "EffectsVolume") {
    ctx.settings.effectsVolume = VolumeField(command.fields[1]);
  } else if (command.name == "MasterVolume") {
    ctx.settings.masterVolume = VolumeField(command.fields[1]);
  } else if (command.name == "Muted") {
    ctx.settings.muted = FieldInt(command.fields[1]) != 0;
  }
}

// The setting lines written here must stay readable by ApplySettingsLine, for example
// ScreenSolution(1024,768) for a camera of that size.
std::string SettingsText(const FrontendContext& ctx) {
  std::string text;
  text += "ScreenSolution(" + std::to_string(RoundToInt(ctx.camera.screenWidth)) + "," +
          std::to_string(RoundToInt(ctx.camera.screenHeight)) + ")\r\n";
  text += "Windowed(" + std::to_string(ctx.settings.windowed) + ")\r\n";
  // The volumes are written once they differ from where a new game starts.
  const Settings& s = ctx.settings;
  // Leaving out a volume of 100 works because Settings starts at 100 and a missing line leaves the
  // field alone.
  if (s.soundVolume != 100) text += "MusicVolume(" + std::to_string(s.soundVolume) + ")\r\n";
  if (s.effectsVolume != 100) text += "EffectsVolume(" + std::to_string(s.effectsVolume) + ")\r\n";
  if (s.masterVolume != 100) text += "MasterVolume(" + std::to_string(s.masterVolume) + ")\r\n";
  if (s.muted) text += "Muted(1)\r\n";
  text += "\r\n";
  text += "ScreenModes:\r\n";
  for (const ScreenMode& mode : ctx.settings.screenModes) {
    text += std::to_string(mode.width) + "x" + std::to_string(mode.height) + "x" +
            std::to_string(mode.depth) + "@" + std::to_string(mode.refresh) + "\r\n";
  }
  return text;
}

}  // namespace

void ListScreenModes(const FrontendContext& ctx) {
  ctx.settings.screenModes.clear();
  for (const DisplayMode& mode : ctx.platform.ListDisplayModes()) {
    ctx.settings.screenModes.push_back(
        {static_cast<int16_t>(mode.width), static_cast<int16_t>(mode.height),
         static_cast<int16_t>(mode.depth), static_cast<int16_t>(mode.refresh)});
  }
}

void CheckSettings(const FrontendContext& ctx) {
  const FileSystem& files = ctx.platform.Files();
  LineReader reader = files.OpenLines(kSettingsFile);
  if (!reader.IsOpen()) Fail(ctx, "error in the settings.ini !");
  std::string line;
  while (reader.Next(line)) ApplySettingsLine(ctx, line);

  const auto& modes = ctx.settings.screenModes;
  // Without listed modes there is nothing to test against, and the size from the file stands.
  if (!modes.empty()) {
    bool listed = false;
    for (const ScreenMode& mode : modes) {
      if (mode.width == ctx.camera.screenWidth && mode.height == ctx.camera.screenHeight) {
        listed = true;
        break;
      }
    }
    if (!listed) {
      // Falls back to the last listed mode: with 800 x 600 and 1024 x 768 listed, 1000 x 700
      // becomes 1024 x 768.
      ctx.camera.screenWidth = modes.back().width;
      ctx.camera.screenHeight = modes.back().height;
    }
  }
  // A settings.ini the player made read-only is kept as it is; the game runs on what it read.
  if (const WriteResult written = files.WriteFile(kSettingsFile, SettingsText(ctx)); !written) {
    AddMessage(ctx.board, std::string("settings.ini not rewritten: ") + written.Text(), 1000, 255,
               0, 0);
  }
}

WriteResult SaveSettings(const FrontendContext& ctx) {
  return ctx.platform.Files().WriteFile(kSettingsFile, SettingsText(ctx));
}

bool ReadSettings(const FrontendContext& ctx) {
  LineReader reader = ctx.platform.Files().OpenLines(kSettingsFile);
  if (!reader.IsOpen()) return false;
  std::string line;
  while (reader.Next(line)) ApplySettingsLine(ctx, line);
  return true;
}

void RunSettingsStep(const FrontendContext& ctx) {
  Platform& platform = ctx.platform;
  if (!platform.InitSprite()) Fail(ctx, "command error : InitSprite() ! (DirectX?)");
  ListScreenModes(ctx);
  CheckSettings(ctx);
  LoadKeys(ctx.platform.Files(), ctx.keyMap);
  if (!ReadSettings(ctx)) Fail(ctx, "error in the settings.ini !");
  if (!ReadProgress(ctx.platform.Files(), ctx.levelPath)) Fail(ctx, "error in the level.ini !");
  // Applied after the file has been checked and rewritten, so the override does not enter
  // settings.ini during this step.
  if (ctx.settings.runWidth > 0 && ctx.settings.runHeight > 0) {
    ctx.camera.screenWidth = ctx.settings.runWidth;
    ctx.camera.screenHeight = ctx.settings.runHeight;
    ctx.settings.windowed = ctx.settings.runWindowed ? 1 : 0;
  }
  // Needs the final width, override included.
  ctx.camera.zoom = 1.0 - ctx.camera.screenWidth / 1280.0;

  if (!platform.InitSprite3D()) Fail(ctx, "command error : InitSprite3D() !");
  const int width = RoundToInt(ctx.camera.screenWidth);
  const int height = RoundToInt(ctx.camera.screenHeight);
  // Only the value 1 opens a window; any other value takes the full screen branch.
  if (ctx.settings.windowed == 1) {
    // The size tests come first, so OpenScreen is not called with a width or height of zero or
    // less.
    if (width <= 0 || height <= 0 || !platform.OpenScreen(width, height, true, "Bad Solution Window"))
      Fail(ctx, "could not open windowed screen!");
  } else {
    if (width <= 0 || height <= 0 || !platform.OpenScreen(width, height, false, "Tandem"))
      Fail(ctx, "could not open screen ! (" + std::to_string(width) + "x" + std::to_string(height) +
                    ")");
  }

  // Sound is optional: a failure is shown in a message box and recorded in soundAvailable, and
  // start-up continues.
  if (platform.InitSound()) {
    ctx.settings.soundAvailable = true;
    platform.LoadSound(kBackgroundSound, kBackgroundSoundFile);
  } else {
    ctx.settings.soundAvailable = false;
    platform.MessageBox("Error", "sound not initialisized");
  }

  LoadImages(platform, ctx.images);
  LoadEffectImages(platform, ctx.images, 50);
  LoadLightImages(platform, ctx.images, 100);
  LoadGuiImages(platform, ctx.images, 150, width, height);
}

}  // namespace tandem
