/*
 * Builds the menu scene in a test game and checks its bodies, its walls and how it answers the
 * mouse and Escape. BuildMenuScene has to run before the frames that click or drag, since it
 * creates the bodies they act on. Frame takes the mouse position and the left and right buttons,
 * and Click stands for a full press and release. A click on a body opens a window or ends the game
 * by throwing GameExit, while a right-button drag moves one particle of the scene.
 */
#include "frontend/menu_scene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gui/menu_fixture.h"
#include "physics/construction.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

// Entities are numbered from 1 to entityCount, both included; slot 0 is kept out of the search.
// The first match is returned, or null if there is none.
const Entity* FindType(const World& world, const std::string& type) {
  for (int k = 1; k <= world.entityCount; ++k) {
    if (world.entities[k].type == type) return &world.entities[k];
  }
  return nullptr;
}

TEST(BuildMenuScene, MenuItemsFloatWhileTheCreditsBoxFalls) {
  MenuFixture f;
  // A window, a mouse release, a pending action and a hidden cursor are left over on purpose, to
  // show that building the scene resets them all.
  CreateWindow(f.game.sim.gui, 10, 10, 100, 100, "left over");
  f.game.sim.gui.mouseState = kMouseReleased;
  f.game.sim.progress.menuAction = MenuAction::kGo;
  f.game.display.showCursor = 0;
  BuildMenuScene(FrontendOf(f.game));
  EXPECT_TRUE(f.game.sim.gui.windows.empty());
  EXPECT_EQ(f.game.sim.gui.mouseState, kMouseIdle);
  EXPECT_EQ(f.game.sim.progress.menuAction, MenuAction::kNone);
  EXPECT_EQ(f.game.display.showCursor, 1);
  const World& world = f.game.sim.world;
  EXPECT_EQ(world.damping, 0.01);
  EXPECT_EQ(world.gravity, (Vec2{0.0, 1.0}));
  for (const char* item : {"start", "settings", "quit"}) {
    const Entity* e = FindType(world, item);
    ASSERT_NE(e, nullptr) << item;
    // Gravity reaches a body through its particles' acceleration: a floating item has zero there,
    // a falling one has the world's (0, 1).
    for (const Particle* p : e->particles) EXPECT_EQ(p->a, (Vec2{0.0, 0.0})) << item;
  }
  for (const char* falling : {"credits", "player", "strap", "poisonbox"}) {
    const Entity* e = FindType(world, falling);
    ASSERT_NE(e, nullptr) << falling;
    EXPECT_EQ(e->particles.front()->a, (Vec2{0.0, 1.0})) << falling;
  }
  // The limits start far outside the scene, so the first particle replaces both and the loop ends
  // with the box around the body.
  Vec2 low{1e9, 1e9}, high{-1e9, -1e9};
  for (const Particle* p : FindType(world, "credits")->particles) {
    low = {std::min(low.x, p->p.x), std::min(low.y, p->p.y)};
    high = {std::max(high.x, p->p.x), std::max(high.y, p->p.y)};
  }
  EXPECT_EQ(low, (Vec2{1080.0, 0.0}));
  EXPECT_EQ(high, (Vec2{1230.0, 80.0}));
  EXPECT_EQ(world.liquidBoxCount, 1);
}

// The zoom is 1 - width / 1280, which keeps 1280 world units across at any screen size. For 800 x
// 600 it is 0.375, so 600 / 0.625 = 960 units are visible in height; centred on 512 they run from
// 32 to 992.
TEST(BuildMenuScene, WallsFrameExactlyTheVisibleArea) {
  struct Case {
    double width, height, zoom;
    Vec2 topLeft, bottomRight;
  } cases[] = {{1280, 1024, 0.0, {0, 0}, {1280, 1024}},
               {800, 600, 0.375, {0, 32}, {1280, 992}},
               {1920, 1080, -0.5, {0, 152}, {1280, 872}}};
  for (const Case& c : cases) {
    MenuFixture f;
    f.game.sim.camera.screenWidth = c.width;
    f.game.sim.camera.screenHeight = c.height;
    BuildMenuScene(FrontendOf(f.game));
    const Camera& camera = f.game.sim.camera;
    EXPECT_EQ(camera.zoom, c.zoom);
    EXPECT_EQ(camera.zoomSetting, c.zoom);
    const auto& walls = f.game.sim.world.halfSpaces;
    ASSERT_EQ(walls.size(), 4u);
    // The first two walls pass through the top left corner and the last two through the bottom
    // right one, so the order in which the scene adds them matters here.
    const Vec2 expected[4] = {c.topLeft, c.topLeft, c.bottomRight, c.bottomRight};
    const Vec2 directions[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    int k = 0;
    for (const HalfSpace& wall : walls) {
      EXPECT_EQ(wall.p, expected[k]) << c.width << " wall " << k;
      EXPECT_EQ(wall.v, directions[k]) << c.width << " wall " << k;
      // Projected back onto the screen, the corners are the screen's corners.
      const Vec2 centre = camera.cameraPos + Vec2{c.width / 2, c.height / 2};
      // For 800 x 600 the camera is at (240, 212) and the centre at (640, 512). The corner x =
      // 1280 then gives 1280 * 0.625 + 640 * 0.375 - 240 = 800, the right edge.
      const Vec2 screen = wall.p * (1 - c.zoom) + centre * c.zoom - camera.cameraPos;
      EXPECT_NEAR(screen.x, k < 2 ? 0.0 : c.width, 1e-9);
      EXPECT_NEAR(screen.y, k < 2 ? 0.0 : c.height, 1e-9);
      ++k;
    }
  }
}

TEST(FindNearestParticle, TiesGoToTheLaterParticle) {
  World world;
  InitWorldEntity(world);
  Entity* owner = &world.entities[0];
  CreateParticle(world, owner, 10, 0);
  CreateParticle(world, owner, 0, 5);
  CreateParticle(world, owner, -5, 0);
  CreateParticle(world, owner, 0, -10);
  // Particles 2 and 3 are both 5 away from the origin, and the later one wins.
  EXPECT_EQ(FindNearestParticle(world, 0, 0), &world.particles[3]);
  EXPECT_EQ(FindNearestParticle(world, 9, 0), &world.particles[1]);
  World empty;
  // An empty world gives the address of slot 1, not null, so a null check cannot tell that nothing
  // was found.
  EXPECT_EQ(FindNearestParticle(empty, 0, 0), &empty.particles[1]);
}

TEST(UpdateMenuScene, RightButtonDragsTheNearestParticleAtMostFivePixelsPerFrame) {
  MenuFixture f;
  f.stepPhysics = false;
  BuildMenuScene(FrontendOf(f.game));
  f.Frame(150, 50, false);  // right button up: picks the corner of "start"
  Particle* grabbed = f.game.sim.menu.grabbedParticle;
  ASSERT_NE(grabbed, nullptr);
  EXPECT_EQ(grabbed->p, (Vec2{150, 50}));
  const Vec2 old = grabbed->oldp;
  // The mouse is 300 pixels below the particle, yet it moves by 5. The next frame asks for (3, 4),
  // which is exactly 5 long, and is reached in full.
  f.Frame(150, 350, false, true);
  EXPECT_EQ(grabbed->p, (Vec2{150, 55}));
  EXPECT_EQ(grabbed->oldp, old) << "only p moves, so the step turns the move into speed";
  f.Frame(153, 59, false, true);
  EXPECT_EQ(grabbed->p, (Vec2{153, 59}));
  EXPECT_EQ(f.game.sim.menu.grabbedParticle, grabbed);
  f.Frame(1000, 900, false);  // released and moved: a new particle near the wheel
  EXPECT_NE(f.game.sim.menu.grabbedParticle, grabbed);
}

TEST(UpdateMenuScene, ClicksOnMenuBodies) {
  struct Case {
    const char* name;
    int x, y;
    const char* titles;  // windows afterwards; nullptr: the game ends
  } cases[] = {{"start", 300, 150, "Load Level"},
               {"settings", 450, 450, "settings"},
               {"network", 170, 700, "network"},
               {"credits", 1150, 40, ""},
               {"empty space", 900, 200, ""},
               {"quit", 650, 700, nullptr}};
  for (const Case& c : cases) {
    MenuFixture f;
    BuildMenuScene(FrontendOf(f.game));
    if (c.titles == nullptr) {
      EXPECT_THROW(f.Click(c.x, c.y), GameExit) << c.name;
      continue;
    }
    f.Click(c.x, c.y);
    EXPECT_EQ(f.Titles(), c.titles) << c.name;
    EXPECT_EQ(f.game.sim.gui.activeWindow, nullptr) << "opened windows are not active: " << c.name;
  }
}

TEST(UpdateMenuScene, AClickInsideAWindowFrameOnlyActivatesTheWindow) {
  MenuFixture f;
  BuildMenuScene(FrontendOf(f.game));
  f.Click(300, 150);  // "Load Level" at (440, 312), 400 x 400, over the "settings" body
  ASSERT_EQ(f.Titles(), "Load Level");
  // This point lies on the "settings" body as well as inside the window, and the window takes the
  // click.
  f.Click(450, 450);
  EXPECT_EQ(f.Titles(), "Load Level");
  EXPECT_EQ(f.game.sim.gui.activeWindow, &f.game.sim.gui.windows.front());
  // Outside every frame the press clears the focus before the release is seen.
  f.Click(300, 150);
  EXPECT_EQ(f.Titles(), "Load Level,Load Level");
}

TEST(UpdateMenuScene, EscapeHeldEndsTheGame) {
  MenuFixture f;
  BuildMenuScene(FrontendOf(f.game));
  // A frame without the key passes first, so the throw below is due to the key alone.
  f.Frame(10, 10, false);
  f.platform.heldKeys = {1};
  EXPECT_THROW(f.Frame(10, 10, false), GameExit);
}

}  // namespace
}  // namespace tandem
