/*
 * Toggles the pause and, while it lasts, replaces the whole frame with a dimmed copy of the last
 * picture.
 */
#include "shell/pause.h"

#include <string>

#include "physics/vec2.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "render/image_registry.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr int kDimmedAlpha = 110;

// The last shown picture, dimmed, with "paused" in its middle.
void DrawPausedFrame(Game& game, bool firstFrame) {
  Platform& platform = game.platform;
  const int width = RoundToInt(game.sim.camera.screenWidth);
  const int height = RoundToInt(game.sim.camera.screenHeight);
  const int picture = game.images.guiBase + kGuiCapture;
  // Captured once per pause: later the screen already shows the dimmed copy, and capturing that
  // would darken it further with each pass.
  if (firstFrame) platform.CaptureScreen(picture, 0, 0, width, height);
  platform.ClearScreen(Color{0, 0, 0});
  // If the image pass cannot begin, the text still appears on black.
  if (platform.BeginImagePass()) {
    platform.DrawImage(picture, 0, 0, width, height, 0.0, kDimmedAlpha);
    platform.EndImagePass();
  }
  platform.Begin2D();
  const std::string text = "paused";
  platform.DrawText(width / 2 - platform.TextWidth(text, FontId::kMessage) / 2,
                    height / 2 - platform.TextHeight(text, FontId::kMessage) / 2, text,
                    Color{255, 255, 255}, Color{0, 0, 0}, true, FontId::kMessage);
  platform.End2D();
  platform.FlipScreen();
}

}  // namespace

bool HandlePause(Game& game) {
  const bool toggle = game.platform.KeyReleased(kKeyPause) || game.pads.togglePause;
  if (toggle) game.shell.paused = !game.shell.paused;
  if (!game.shell.paused) return true;
  // On this path a toggle means the pause has just begun, so it doubles as the first-frame flag.
  DrawPausedFrame(game, toggle);
  return false;
}

}  // namespace tandem
