/*
 * Checks how the camera follows the players, zooms and shakes, and how a screen point is turned
 * back into a world point. The follow cases set up two bodies and the camera fields, run single
 * updates and compare with values worked out by hand. The target is the followed point minus (640,
 * 512), half the screen, and each update covers a twentieth of the way there. The last two cases
 * use a camera alone and need no players.
 */
#include "gameplay/camera.h"

#include <gtest/gtest.h>

#include "gameplay/player.h"
#include "physics/world.h"
#include "render/view.h"

namespace tandem {
namespace {

// Two players whose bodies sit in slots 1 and 2 with the given centres.
struct CameraFixture {
  World world;
  std::array<Player, 2> players;
  Camera camera;
  Random random{7};

  CameraFixture(Vec2 c1, Vec2 c2) {
    // The ids are one above the slots on purpose of the lookup below: a player's entity field
    // holds the slot, so using it as an id would pick the wrong body.
    world.entities[1].id = 2;
    world.entities[1].center = c1;
    world.entities[2].id = 3;
    world.entities[2].center = c2;
    world.entityCount = 2;
    players[0].entity = 1;
    players[1].entity = 2;
  }
  void Update() { UpdateCamera(camera, world, players, random); }
};

TEST(UpdateCamera, FollowsTheChosenPlayerByATwentiethOfTheWayAndTakesTheZoomSetting) {
  struct Case {
    int mode;
    Vec2 expected;
  };
  // Player 1 at (1000, 600): target (360, 88); player 2 at (2000, 1000): target (1360, 488).
  const Case cases[] = {{1, {18.0, 4.4}}, {2, {68.0, 24.4}}};
  for (const Case& c : cases) {
    CameraFixture f({1000, 600}, {2000, 1000});
    f.camera.cameraMode = c.mode;
    f.camera.zoom = 0.3;  // a level file's zoom lasts only until the first update
    f.camera.zoomSetting = -0.5;
    f.Update();
    EXPECT_DOUBLE_EQ(f.camera.cameraPos.x, c.expected.x) << c.mode;
    EXPECT_DOUBLE_EQ(f.camera.cameraPos.y, c.expected.y) << c.mode;
    // The setting replaces the zoom at once; only the position is eased.
    EXPECT_EQ(f.camera.zoom, -0.5) << c.mode;
  }
}

TEST(UpdateCamera, BothPlayersZoomOutOnlyWhenTheyDriftBeyondNinetyPercentOfTheScreenHeight) {
  struct Case {
    double distance;
    double zoomSetting;
    double expectedZoom;
  };
  // 90 percent of 1024 is 921.6. Beyond it the zoom needed is 1 - limit / distance, so twice the
  // limit gives 0.5, and the larger of this and the setting wins.
  const double limit = 1024.0 / 10.0 * 9.0;
  const Case cases[] = {
      {limit - 1.0, 0.2, 0.2},   // close together: the user's setting
      {limit, 0.0, 0.0},         // exactly at the limit: still the setting
      {2.0 * limit, 0.0, 0.5},   // twice the limit: half the scale, both fit
      {2.0 * limit, 0.7, 0.7},   // never zooms in further than the setting
      {2.0 * limit, -1.0, 0.5},
  };
  for (const Case& c : cases) {
    CameraFixture f({0, 500}, {c.distance, 500});
    f.camera.cameraMode = 3;
    f.camera.zoomSetting = c.zoomSetting;
    f.Update();
    EXPECT_DOUBLE_EQ(f.camera.zoom, c.expectedZoom) << c.distance << " " << c.zoomSetting;
    // A zoom of 1 would shrink the scale to nothing.
    EXPECT_LT(f.camera.zoom, 1.0);
    // Eases towards the midpoint.
    const double target = RoundEven(c.distance / 2.0 - 640.0);
    // The target is rounded before the twentieth is taken: at a distance of 921.6 it is 460.8 -
    // 640 = -179.2, rounded to -179, which gives -8.95.
    EXPECT_DOUBLE_EQ(f.camera.cameraPos.x, target / 20.0);
    EXPECT_DOUBLE_EQ(f.camera.cameraPos.y, -12.0 / 20.0);
  }
}

TEST(UpdateCamera, AnUnknownModeNeitherMovesNorZooms) {
  CameraFixture f({1000, 600}, {2000, 1000});
  f.camera.cameraMode = 4;
  f.camera.cameraPos = {5.0, 6.0};
  f.camera.zoom = 0.25;
  // Differs from the zoom above, so taking over the setting would be noticed.
  f.camera.zoomSetting = 0.0;
  f.Update();
  EXPECT_EQ(f.camera.cameraPos, (Vec2{5.0, 6.0}));
  EXPECT_EQ(f.camera.zoom, 0.25);
}

TEST(UpdateCamera, ATargetReachedExactlyStaysAndNoShakeLeavesItUndisturbed) {
  // The mode is left at its default, which follows player 1, whose target is exactly (360, 88).
  CameraFixture f({1000, 600}, {0, 0});
  f.camera.cameraPos = {360.0, 88.0};
  for (int frame = 0; frame < 10; ++frame) f.Update();
  EXPECT_EQ(f.camera.cameraPos, (Vec2{360.0, 88.0}));
}

TEST(UpdateCamera, ShakeOffsetsTheViewByUpToHalfItsAmplitudeOnEachAxis) {
  CameraFixture f({1000, 600}, {0, 0});
  SetShake(f.camera, 10);
  EXPECT_EQ(f.camera.shake, 10);
  bool movedX = false, movedY = false;
  // An offset of 0 is allowed in a single frame, so movement on each axis is only required once
  // within the 50 frames.
  for (int frame = 0; frame < 50; ++frame) {
    f.camera.cameraPos = {360.0, 88.0};  // at the target, so only the shake moves it
    f.Update();
    const Vec2 offset = f.camera.cameraPos - Vec2{360.0, 88.0};
    EXPECT_GE(offset.x, -5.0);
    EXPECT_LE(offset.x, 5.0);
    EXPECT_GE(offset.y, -5.0);
    EXPECT_LE(offset.y, 5.0);
    EXPECT_EQ(offset.x, RoundEven(offset.x));  // whole steps for an even amplitude
    movedX = movedX || offset.x != 0.0;
    movedY = movedY || offset.y != 0.0;
  }
  EXPECT_TRUE(movedX);
  EXPECT_TRUE(movedY);
}

TEST(ScreenToWorld, InvertsTheViewProjectionAtSeveralZooms) {
  const double zooms[] = {0.0, 0.5, -1.0, 0.8, -4.5};
  const Vec2 cameras[] = {{0.0, 0.0}, {-100.0, 250.0}, {1234.0, -77.0}};
  const Vec2 points[] = {{0.0, 0.0}, {740.0, 512.0}, {-300.0, 2000.0}};
  for (double z : zooms) {
    for (Vec2 cam : cameras) {
      Camera camera;
      camera.cameraPos = cam;
      camera.zoom = z;
      // The view gets the rounded camera position because ScreenToWorld rounds it too; with
      // fractional positions the two would otherwise not be inverse.
      const View view = MakeView(camera, RoundToInt(cam.x), RoundToInt(cam.y), z);
      for (Vec2 w : points) {
        const Vec2 s = ScreenPosition(view, w);
        const Vec2 back = ScreenToWorld(camera, s.x, s.y);
        EXPECT_NEAR(back.x, w.x, 1e-9) << z;
        EXPECT_NEAR(back.y, w.y, 1e-9) << z;
      }
    }
  }
}

TEST(ScreenToWorld, UsesTheRoundedCameraPositionAndTheUnroundedCentre) {
  Camera camera;
  camera.cameraPos = {10.5, -3.25};
  camera.zoom = 0.5;
  // x = (100 + 10 - 0.5 * 650.5) / 0.5, y = (40 - 3 - 0.5 * 508.75) / 0.5
  const Vec2 w = ScreenToWorld(camera, 100.0, 40.0);
  // 10.5 rounds to the even 10, while the centre 10.5 + 640 = 650.5 stays unrounded, which gives x
  // = -430.5. In the same way -3.25 becomes -3 beside a centre of 508.75, and y = -434.75.
  EXPECT_DOUBLE_EQ(w.x, (100.0 + 10.0 - 0.5 * 650.5) / 0.5);
  EXPECT_DOUBLE_EQ(w.y, (40.0 - 3.0 - 0.5 * 508.75) / 0.5);
}

}  // namespace
}  // namespace tandem
