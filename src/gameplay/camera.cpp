/*
 * Moves the view after one player or the midpoint of both, then adds the shake, and maps screen
 * points back to the world. UpdateCamera works on the top-left corner, so half the screen is
 * subtracted from what should be centred. In a mode other than 1 to 3 the position and zoom stay
 * put and only the shake acts.
 */
#include "gameplay/camera.h"

#include "gameplay/player.h"
#include "physics/world.h"

namespace tandem {

namespace {

// Centre of a player's body; a player without a body is looked for at the world's origin.
Vec2 PlayerCenter(const World& world, const Player& player) {
  // Keeps a player without a valid entity slot from indexing outside the table.
  if (player.entity < 1 || player.entity > kMaxEntities) return {};
  return world.entities[player.entity].center;
}

}  // namespace

void MoveCameraTowards(Camera& camera, int32_t targetX, int32_t targetY) {
  // From 0 towards 100 the steps are 5, then 4.75, so the view slows as it nears the target.
  camera.cameraPos.x += (targetX - camera.cameraPos.x) / 20.0;
  camera.cameraPos.y += (targetY - camera.cameraPos.y) / 20.0;
}

void UpdateCamera(Camera& camera, const World& world, const std::array<Player, 2>& players,
                  Random& random) {
  const double halfW = camera.screenWidth / 2.0;
  const double halfH = camera.screenHeight / 2.0;
  if (camera.cameraMode == 1 || camera.cameraMode == 2) {
    const Vec2 c = PlayerCenter(world, players[camera.cameraMode - 1]);
    MoveCameraTowards(camera, RoundToInt(c.x - halfW), RoundToInt(c.y - halfH));
    camera.zoom = camera.zoomSetting;
  } else if (camera.cameraMode == 3) {
    const Vec2 c1 = PlayerCenter(world, players[0]);
    const Vec2 c2 = PlayerCenter(world, players[1]);
    MoveCameraTowards(camera, RoundToInt((c1.x + c2.x) / 2.0 - halfW),
                      RoundToInt((c1.y + c2.y) / 2.0 - halfH));
    const double d = Length(c1 - c2);
    const double limit = camera.screenHeight / 10.0 * 9.0;
    // At height 1024 the limit is 921.6; players 1843.2 apart give zoom 0.5, which shows them
    // 921.6 apart. A zoomSetting already further out is kept.
    camera.zoom = camera.zoomSetting;
    // Zoom out just enough to keep both players within 90 % of the screen height of each other.
    if (limit < d && camera.zoomSetting <= 1.0 - limit / d) camera.zoom = 1.0 - limit / d;
  }
  camera.cameraPos.x += random(camera.shake) - camera.shake / 2.0;
  camera.cameraPos.y += random(camera.shake) - camera.shake / 2.0;
}

Vec2 ScreenToWorld(const Camera& camera, double sx, double sy) {
  const double z = camera.zoom;
  const Vec2 c{camera.cameraPos.x + camera.screenWidth / 2.0,
               camera.cameraPos.y + camera.screenHeight / 2.0};
  const double px = RoundEven(camera.cameraPos.x);
  const double py = RoundEven(camera.cameraPos.y);
  // Inverts a scaling by 1 - z about the view centre c, so the screen's centre maps to c when the
  // position is whole. A zoom of 1 would divide by zero.
  return {(sx + px - z * c.x) / (1.0 - z), (sy + py - z * c.y) / (1.0 - z)};
}

void SetShake(Camera& camera, int32_t amplitude) { camera.shake = amplitude; }

}  // namespace tandem
