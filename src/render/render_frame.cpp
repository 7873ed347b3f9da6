/*
 * Produces one frame: it clears the screen, opens and closes the image pass, then draws the cursor
 * and status text in the 2D pass and flips the result onto the screen. The text and boxes have to
 * lie between Begin2D and End2D.
 */
#include "render/render_frame.h"

#include <string>

#include "platform/platform.h"
#include "shell/game.h"

namespace tandem {

namespace {

constexpr Color kWhite{255, 255, 255};
constexpr Color kBlack{0, 0, 0};
constexpr Color kCursor{255, 100, 255};

void DrawCursor(Platform& platform) {
  const int mx = platform.MouseX();
  const int my = platform.MouseY();
  // Starting 2 and 3 pixels before the mouse centres the boxes of 5 and 7 on it.
  platform.DrawBox(mx - 2, my - 2, 5, 5, kCursor, false);
  platform.DrawBox(mx - 3, my - 3, 7, 7, kCursor, false);
}

void DrawStatus(Game& game) {
  Platform& platform = game.platform;
  Vec2 center;
  const int32_t slot = game.players[0].entity;
  // Without a valid slot for the first player the array is not read, and the centre keeps its
  // default value.
  if (slot >= 1 && slot <= kMaxEntities) center = game.world.entities[slot].center;
  const std::string position =
      std::to_string(RoundToInt(center.x)) + "/" + std::to_string(RoundToInt(center.y));
  platform.DrawText(0, 50, position, kWhite, kBlack, false);
  platform.DrawText(0, 0, "fps : " + std::to_string(game.shell.fps), kWhite, kBlack, false);
  platform.DrawText(0, 25, game.shell.levelPath, kWhite, kBlack, false);
}

}  // namespace

void RenderFrame(Game& game, int32_t camX, int32_t camY, double z) {
  (void)camX;
  (void)camY;
  (void)z;
  Platform& platform = game.platform;
  platform.ClearScreen(kBlack);
  if (!platform.BeginImagePass()) {
    platform.MessageBox("Error", "command error : Start3D() !");
    Shutdown(game);
  }
  platform.EndImagePass();
  platform.Begin2D();
  if (game.display.showCursor) DrawCursor(platform);
  DrawStatus(game);
  platform.End2D();
  platform.FlipScreen();
}

}  // namespace tandem
