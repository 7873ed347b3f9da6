/*
 * Builds the main menu as a set of physics bodies and turns mouse input on them into menu actions
 * or windows. BuildMenuScene runs the reset, sets the camera, then creates the bodies, switching
 * world gravity off around those meant to float. UpdateMenuScene converts the mouse to world
 * coordinates first, since dragging and hit testing both use that point, and then matches the type
 * string of each body under a released click. The grabbed particle lives in the context's menu
 * state, so a drag carries over from frame to frame.
 */
#include "frontend/menu_scene.h"

#include <cmath>

#include "frontend/frontend_context.h"
#include "frontend/level_browser.h"
#include "frontend/network_window.h"
#include "frontend/settings_window.h"
#include "gameplay/buffs.h"
#include "gameplay/camera.h"
#include "gameplay/trails.h"
#include "gui/window.h"
#include "physics/construction.h"
#include "physics/geometry.h"
#include "physics/vec2.h"
#include "platform/key_codes.h"
#include "platform/platform.h"
#include "platform/shutdown.h"

namespace tandem {

namespace {

constexpr int32_t kMouseTrailPoints = 20;
constexpr int32_t kMouseTrailWidth = 15;
constexpr int32_t kMouseTrailImage = 3;

// The type string is what UpdateMenuScene compares on a click; when CreateBox gives null, the item
// is left out.
void CreateMenuItem(World& world, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                    const char* type) {
  if (Entity* item = CreateBox(world, x1, y1, x2, y2, 1, 0.4, 0.02, 1)) item->type = type;
}

}  // namespace

void BuildMenuScene(const FrontendContext& ctx) {
  ctx.resetForMenu();
  ctx.display.showCursor = 1;

  Camera& camera = ctx.camera;
  // A 1024 pixel wide screen gives 1 - 1024 / 1280 = 0.2, and a 1280 pixel one gives 0.
  camera.zoom = 1.0 - camera.screenWidth / 1280.0;
  camera.zoomSetting = camera.zoom;
  // Takes half the screen from the point (640, 512), so 1024 x 768 gives (128, 128).
  camera.cameraPos = {640.0 - camera.screenWidth / 2, 512.0 - camera.screenHeight / 2};

  World& world = ctx.world;
  world.damping = 0.01;

  // Created without gravity, the items keep a zero acceleration and float.
  const Vec2 gravity = world.gravity;
  world.gravity = {0.0, 0.0};
  CreateMenuItem(world, 150, 50, 500, 250, "start");
  CreateMenuItem(world, 250, 350, 650, 550, "settings");
  CreateMenuItem(world, 450, 550, 750, 750, "quit");
  world.gravity = gravity;

  // These corners are worked out from the camera, so its zoom and position must be set before the
  // walls are placed.
  const Vec2 tl = ScreenToWorld(camera, 0.0, 0.0);
  const Vec2 br = ScreenToWorld(camera, camera.screenWidth, camera.screenHeight);
  CreateHalfSpace(world, RoundToInt(tl.x), RoundToInt(tl.y), -1.0f, 0.0f);
  CreateHalfSpace(world, RoundToInt(tl.x), RoundToInt(tl.y), 0.0f, 1.0f);
  CreateHalfSpace(world, RoundToInt(br.x), RoundToInt(br.y), 1.0f, 0.0f);
  CreateHalfSpace(world, RoundToInt(br.x), RoundToInt(br.y), 0.0f, -1.0f);

  // Two boxes in the same place push each other apart.
  CreateBox(world, 50, 150, 100, 200, 1, 1.0, 1.0, 1);
  CreateBox(world, 50, 150, 100, 200, 1, 1.0, 1.0, 1);
  CreateBox(world, 550, 150, 600, 200, 1, 1.0, 1.0, 1);
  // Drawn like player 1 but steered by nobody.
  if (Entity* player = CreateBox(world, 1000, 400, 1050, 450, 1, 1.0, 0.01, 1)) {
    player->type = "player";
  }
  CreateWheel(world, 1000, 900, 100, 16, 1.0, 1.0);
  if (Entity* strap = CreateBox(world, 700, 600, 1100, 650, 1, 1.0, 1.0, 1)) strap->type = "strap";
  CreatePoisonBox(world, 500, 100);
  // Sparkles and a glowing trail follow the mouse for as long as the menu lasts.
  AddBlinkBuff(ctx.effectState.buffs, ctx.random, FollowMouse(camera.mouseWorld), -1);
  CreateTrail(ctx.effectState.trails, FollowMouse(camera.mouseWorld), kMouseTrailPoints,
              kMouseTrailWidth, kMouseTrailImage);
  // Gravity is back in force at this point, which is why this item falls while the two after it
  // float.
  CreateMenuItem(world, RoundToInt(camera.screenWidth - 200), 0,
                 RoundToInt(camera.screenWidth - 50), 80, "credits");
  world.gravity = {0.0, 0.0};
  CreateMenuItem(world, 750, 150, 1050, 310, "editor");
  CreateMenuItem(world, 20, 620, 320, 780, "network");
  world.gravity = gravity;
}

void UpdateMenuScene(const FrontendContext& ctx) {
  Platform& platform = ctx.platform;
  World& world = ctx.world;
  Camera& camera = ctx.camera;
  // Keyboard and mouse were polled by the shell at the start of the pass.
  camera.mouseWorld = ScreenToWorld(camera, platform.MouseX(), platform.MouseY());
  const int32_t mx = RoundToInt(camera.mouseWorld.x);
  const int32_t my = RoundToInt(camera.mouseWorld.y);

  Particle*& grabbed = ctx.menu.grabbedParticle;
  if (platform.MouseButtonDown(MouseButton::kRight)) {
    if (grabbed != nullptr) {
      Vec2 d = camera.mouseWorld - grabbed->p;
      const double length = std::sqrt(d.x * d.x + d.y * d.y);
      // Shortens the step but keeps its direction: a mouse 20 units away scales d by 5 / 20, so
      // the particle moves 5 this frame.
      if (length > kGrabStepLimit) d = d * (kGrabStepLimit / length);
      grabbed->p = grabbed->p + d;
    }
  } else {
    // While the button is up the nearest particle is picked anew each frame, so a press drags the
    // one chosen in the frame before it.
    grabbed = FindNearestParticle(world, mx, my);
  }

  if (ctx.gui.activeWindow == nullptr && ctx.gui.mouseState == kMouseReleased) {
    // Entities count from 1, and the loop does not stop at a hit, so overlapping bodies under the
    // mouse are each handled.
    for (int k = 1; k <= world.entityCount; ++k) {
      const Entity& entity = world.entities[k];
      if (!PointInBody(entity, mx, my)) continue;
      const bool noWindow = ctx.gui.activeWindow == nullptr;
      if (entity.type == "quit" || entity.type == "editor" || entity.type == "start" ||
          entity.type == "settings") {
        world.sounds.Raise(SoundKind::kMenuClick, entity.center, 1.0f, entity.id);
      }
      if (entity.type == "quit" && noWindow) {
        Shutdown(ctx.platform);
      } else if (entity.type == "editor" && noWindow) {
        ctx.menuAction = MenuAction::kEditor;
      } else if (entity.type == "start" && noWindow) {
        OpenLevelBrowser(ctx);
      } else if (entity.type == "settings") {
        OpenSettingsWindow(ctx);
      } else if (entity.type == "network" && noWindow) {
        OpenNetworkWindow(ctx, "", "host, or type the host's address and join");
      }
    }
  }

  UpdateLevelBrowser(ctx);
  UpdateKeySettings(ctx);
  UpdateNetworkWindow(ctx);
  if (platform.KeyHeld(kKeyEscape)) Shutdown(ctx.platform);
}

Particle* FindNearestParticle(World& world, int32_t x, int32_t y) {
  const auto distance = [x, y](const Particle& p) {
    const double dx = p.p.x - x, dy = p.p.y - y;
    return std::sqrt(dx * dx + dy * dy);
  };
  // Slot 1 is read before the loop, so the result is never null, even with a particleCount of 0.
  Particle* best = &world.particles[1];
  double bestDistance = distance(*best);
  for (int i = 1; i <= world.particleCount; ++i) {
    const double d = distance(world.particles[i]);
    if (d <= bestDistance) {
      best = &world.particles[i];
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace tandem
