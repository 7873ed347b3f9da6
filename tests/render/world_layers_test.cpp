/*
 * Checks the quads and images drawn for half planes, half spaces, deep water, regions and markers
 * against positions worked out by hand. Half spaces and water show the same corner patterns as
 * FillHalfPlane, while regions and markers are placed through the view's projection. Order matters
 * at two levels: fills come before their bands and borders, which therefore lie on top, and a
 * quad's corners must run clockwise on screen to be drawn.
 */
#include "render/world_layers.h"

#include <cmath>

#include <gtest/gtest.h>

#include "level/level_objects.h"
#include "render/render_fixture.h"

namespace tandem {
namespace {

using support::FakePlatform;
using testing::ExpectCorners;
using testing::ScreenTurn;
using testing::RenderFixture;

constexpr double W = 1280.0, H = 1024.0;

TEST(FillHalfPlane, CoversTheSolidSideForSteepAndShallowLinesAndEachSignOfTheNormal) {
  // q is a point on the line, v its direction, and n points to the free side, so the fill covers
  // the side n turns away from. The signs of n decide the result: (2s, s) is not at right angles
  // to (0.5, 1) and still selects a side.
  struct Case {
    const char* label;
    Vec2 q, v, n;
    std::vector<Vec2> corners;
  };
  const double s = 1.0 / std::sqrt(5.0);  // normals of the slanted lines: (2s, s) and (s, 2s)
  // A steep line is cut by the top and bottom edges at x = a and b: 400 + 0.5 * (0 - 100) = 350
  // and 400 + 0.5 * (1024 - 100) = 862. A shallow one is cut by the left and right edges at y = c
  // and d: 300 + 0.25 * (0 - 100) = 275 and 300 + 0.25 * (1280 - 100) = 595. The sign of n.x picks
  // the side for steep lines, that of n.y for shallow ones; the other sign just changes which
  // corner comes first.
  const Case cases[] = {
      // Vertical line x = 400 (a = b = 400).
      {"vertical, free side right", {400, 0}, {0, 1}, {1, 0}, {{400, H}, {0, H}, {0, 0}, {400, 0}}},
      {"vertical, free side left", {400, 0}, {0, 1}, {-1, 0}, {{400, H}, {400, 0}, {W, 0}, {W, H}}},
      // Steep slanted line through (400, 100) with direction (0.5, 1): a = 350, b = 862.
      {"steep, n right-down",
       {400, 100},
       {0.5, 1},
       {2 * s, s},
       {{350, 0}, {862, H}, {0, H}, {0, 0}}},
      {"steep, n right-up",
       {400, 100},
       {0.5, 1},
       {2 * s, -s},
       {{862, H}, {0, H}, {0, 0}, {350, 0}}},
      {"steep, n left-down",
       {400, 100},
       {0.5, 1},
       {-2 * s, s},
       {{350, 0}, {W, 0}, {W, H}, {862, H}}},
      {"steep, n left-up",
       {400, 100},
       {0.5, 1},
       {-2 * s, -s},
       {{862, H}, {350, 0}, {W, 0}, {W, H}}},
      // Horizontal line y = 300 (c = d = 300).
      {"horizontal, free side up", {0, 300}, {1, 0}, {0, -1}, {{W, 300}, {W, H}, {0, H}, {0, 300}}},
      {"horizontal, free side down",
       {0, 300},
       {1, 0},
       {0, 1},
       {{0, 0}, {W, 0}, {W, 300}, {0, 300}}},
      // Shallow slanted line through (100, 300) with direction (1, 0.25): c = 275, d = 595.
      {"shallow, n right-down",
       {100, 300},
       {1, 0.25},
       {s, 2 * s},
       {{W, 0}, {W, 595}, {0, 275}, {0, 0}}},
      {"shallow, n left-down",
       {100, 300},
       {1, 0.25},
       {-s, 2 * s},
       {{0, 0}, {W, 0}, {W, 595}, {0, 275}}},
      {"shallow, n right-up",
       {100, 300},
       {1, 0.25},
       {s, -2 * s},
       {{0, 275}, {W, 595}, {W, H}, {0, H}}},
      {"shallow, n left-up",
       {100, 300},
       {1, 0.25},
       {-s, -2 * s},
       {{W, 595}, {W, H}, {0, H}, {0, 275}}},
  };
  for (const Case& c : cases) {
    RenderFixture f;
    const View view = f.MakeTestView(0, 0, 0.0);
    FillHalfPlane(f.platform, view, c.q, c.v, c.n, 30, 100);
    const auto quads = f.Quads();
    ASSERT_EQ(quads.size(), 1u) << c.label;
    EXPECT_EQ(quads[0].image, 30);
    EXPECT_EQ(quads[0].alpha, 100);
    ExpectCorners(quads[0], c.corners, c.label);
    EXPECT_GT(ScreenTurn(quads[0]), 0.0) << c.label << " would be culled";
  }
}

TEST(FillHalfPlane, CrossesTheScreenEdgesWhereTheCameraLooks) {
  RenderFixture f;
  const View view = f.MakeTestView(50, 20, 0.0);
  // The screen's top and bottom edges are at world y 20 and 1044 here. With n.y = 0 the corner
  // order is that of a normal pointing up.
  FillHalfPlane(f.platform, view, {400, 100}, {0.5, 1}, {1, 0}, 30, 100);
  // a = 400 + 0.5 * (20 - 100) - 50 = 310; b = 400 + 0.5 * (1044 - 100) - 50 = 822.
  ExpectCorners(f.Quads().at(0), {{822, H}, {0, H}, {0, 0}, {310, 0}});
}

TEST(FillHalfPlane, ALineWithoutDirectionIsNotDrawn) {
  RenderFixture f;
  // A zero direction leaves no crossing with the screen edges to compute; dividing by it would
  // give corners that are not finite.
  FillHalfPlane(f.platform, f.MakeTestView(0, 0, 0.0), {10, 10}, {0, 0}, {0, -1}, 30, 100);
  EXPECT_TRUE(f.Quads().empty());
}

TEST(DrawHalfSpace, FillsTheSolidSideInItsColourThenAThreePixelBandOnTheSolidSide) {
  struct Case {
    const char* label;
    Vec2 p, v, n;
    std::vector<Vec2> fill, band;
  };
  // The band lies inside the fill: the floor is solid below y = 100, so its band runs from 100 to
  // 103, and the ceiling's from 97 to 100.
  const Case cases[] = {
      {"floor 100 below the top", {0, 100}, {1, 0}, {0, -1},
       {{W, 100}, {W, H}, {0, H}, {0, 100}}, {{0, 100}, {W, 100}, {W, 103}, {0, 103}}},
      {"ceiling", {0, 100}, {1, 0}, {0, 1},
       {{0, 0}, {W, 0}, {W, 100}, {0, 100}}, {{0, 97}, {W, 97}, {W, 100}, {0, 100}}},
      {"left wall", {400, 0}, {0, 1}, {1, 0},
       {{400, H}, {0, H}, {0, 0}, {400, 0}}, {{397, 0}, {400, 0}, {400, H}, {397, H}}},
      {"right wall", {400, 0}, {0, -1}, {-1, 0},
       {{400, H}, {400, 0}, {W, 0}, {W, H}}, {{400, H}, {400, 0}, {403, 0}, {403, H}}},
  };
  for (const Case& c : cases) {
    RenderFixture f;
    HalfSpace h;
    h.p = c.p;
    h.v = c.v;
    h.n = c.n;
    h.type = "grass";
    DrawHalfSpace(f.platform, f.MakeTestView(0, 0, 0.0), f.game.sim.world.random, h);
    const auto quads = f.Quads();
    // The opaque band comes second, or the translucent fill would tint it.
    ASSERT_EQ(quads.size(), 2u) << c.label;
    EXPECT_EQ(quads[0].image, 40) << c.label;  // grass
    EXPECT_EQ(quads[0].alpha, 100);
    ExpectCorners(quads[0], c.fill, std::string(c.label) + " fill");
    EXPECT_EQ(quads[1].image, 9) << c.label;
    EXPECT_EQ(quads[1].alpha, 255);
    ExpectCorners(quads[1], c.band, std::string(c.label) + " band");
    EXPECT_GT(ScreenTurn(quads[1]), 0.0) << c.label << " band would be culled";
  }
}

TEST(DrawHalfSpace, ALineOffTheScreenStillDrawsItsQuads) {
  RenderFixture f;
  HalfSpace h;
  h.p = {0, 5000};
  h.v = {1, 0};
  h.n = {0, -1};
  DrawHalfSpace(f.platform, f.MakeTestView(0, 0, 0.0), f.game.sim.world.random, h);
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].image, 33);  // no colour name: lightblue
  // The corner keeps y = 5000: nothing is clipped to the screen or skipped.
  EXPECT_FLOAT_EQ(quads[0].corners[0].y, 5000.0f);
}

TEST(DrawWaterSpace, FillsFromTwoHundredPixelsBelowTheSurfaceWithoutABand) {
  RenderFixture f;
  WaterSpace w;
  w.p = {0, 500};
  w.v = {1, 0};
  w.n = {0, -1};
  w.type = "blue";
  // The surface lies at 500 and the fill starts 200 deeper; less the camera's 100 that is y = 600.
  // The bodies drawn for surface nodes reach down the same 200 pixels, so the two meet.
  DrawWaterSpace(f.platform, f.MakeTestView(0, 100, 0.0), f.game.sim.world.random, w, 200.0);
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].image, 30);
  EXPECT_EQ(quads[0].alpha, 100);
  ExpectCorners(quads[0], {{W, 600}, {W, H}, {0, H}, {0, 600}});
}

TEST(DrawRegions, AnUncolouredRegionIsFilledWithoutBorderAColouredOneGetsAFivePixelBorder) {
  RenderFixture f;
  f.game.sim.level.regions.push_back({100, 200, 300, 400, 0, 1, ""});
  f.game.sim.level.regions.push_back({100, 200, 300, 400, 0, 2, "red"});
  DrawRegions(f.platform, f.MakeTestView(50, 100, 0.0), f.game.sim.world.random,
              f.game.sim.level.regions);
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 6u);
  EXPECT_EQ(quads[0].image, 21);
  EXPECT_EQ(quads[0].alpha, 100);
  ExpectCorners(quads[0], {{50, 100}, {250, 100}, {250, 300}, {50, 300}}, "plain");
  EXPECT_EQ(quads[1].image, 28);
  ExpectCorners(quads[1], {{50, 100}, {250, 100}, {250, 300}, {50, 300}}, "red");
  for (int k = 2; k < 6; ++k) {
    EXPECT_EQ(quads[k].image, 28);
    EXPECT_EQ(quads[k].alpha, 100);
  }
  // The top edge: a band 5 pixels wide, 2.5 beyond each corner.
  ExpectCorners(quads[2], {{47.5, 102.5}, {47.5, 97.5}, {252.5, 97.5}, {252.5, 102.5}}, "top");
}

TEST(DrawRegions, ZoomScalesTheRectangleAboutTheViewCentre) {
  RenderFixture f;
  f.game.sim.level.regions.push_back({640, 512, 840, 712, 0, 1, ""});
  DrawRegions(f.platform, f.MakeTestView(0, 0, 0.5), f.game.sim.world.random,
              f.game.sim.level.regions);
  ExpectCorners(f.Quads().at(0), {{640, 512}, {740, 512}, {740, 612}, {640, 612}});
}

// Many large regions cannot stall a frame: areas are drawn until they have covered the screen
// eight times, then regions show only their frames; regions off the screen cost nothing.
TEST(DrawRegions, AreasStopAfterCoveringTheScreenEightTimes) {
  RenderFixture f;
  const View view = f.MakeTestView(0, 0, 0.0);
  for (int k = 0; k < 20; ++k) {
    f.game.sim.level.regions.push_back({-5000, -5000, -4000, -4000, 0, 100 + k, ""});  // off
  }
  for (int k = 0; k < 10; ++k) {  // each covers the whole screen and more
    f.game.sim.level.regions.push_back({-100, -100, 5000, 5000, 0, 1 + k, k < 9 ? "" : "red"});
  }
  // An area counts with its part inside the screen. Counted whole, the off-screen regions (20 *
  // 1000 * 1000 pixels, about 15 screens) would use up the limit before a visible one is drawn,
  // and one large region of 5100 x 5100 would count almost 20 times.
  DrawRegions(f.platform, view, f.game.sim.world.random, f.game.sim.level.regions);
  const auto quads = f.Quads();
  // 20 off-screen areas, 8 screen-filling ones, then the red region's four edges only.
  ASSERT_EQ(quads.size(), 20u + 8u + 4u);
  // The ninth large region has no colour and hence no frame, so it leaves no quad at all.
  EXPECT_EQ(quads[27].image, 21);
  EXPECT_EQ(quads[28].image, 28);
  ExpectCorners(quads[28], {{-102.5, -97.5}, {-102.5, -102.5}, {5002.5, -102.5}, {5002.5, -97.5}},
                "the red region's top edge");
}

// angle is the turn of the drawn image, 0 pointing up and growing clockwise; a negative value
// marks a case whose position and angle are not compared. angleBefore and angleAfter are the
// circling angle, which the caller keeps from frame to frame.
struct MarkerCase {
  const char* label;
  Vec2 center;
  float angleBefore;
  int x, y;  // top-left of the drawn marker (the fake images are 32 x 32)
  double angle;
  float angleAfter;
};

TEST(DrawMarkers, ClampsToTheScreenEdgePointingAtTheEntityOrCirclesItOnScreen) {
  // Clamping keeps the whole image visible: x stops at 1280 - 32 = 1248 and y at 1024 - 32 = 992.
  // A quarter round, the marker's left edge is 640 + 66 - 16 = 690 and it points left, at 270. On
  // screen, a circling angle of 361 restarts at 0 before it advances and ends at 1; off screen it
  // runs on to 362.
  const MarkerCase cases[] = {
      {"far left", {-5000, 500}, 0.0f, 0, 484, 270.0, 1.0f},
      {"far right", {9000, 500}, 0.0f, 1248, 484, 90.0, 1.0f},
      {"far below", {640, 9000}, 0.0f, 624, 992, 180.0, 1.0f},
      {"far above left", {-100, -100}, 0.0f, 0, 0, 315.0, 1.0f},
      // On screen: 16 + 50 pixels above the entity, turned by the circling angle.
      {"on screen", {640, 512}, 0.0f, 624, 430, 180.0, 1.0f},
      {"on screen, a quarter round", {640, 512}, 90.0f, 690, 496, 270.0, 91.0f},
      {"on screen past a full turn", {640, 512}, 361.0f, 0, 0, -1.0, 1.0f},
      {"off screen past a full turn", {-5000, 500}, 361.0f, 0, 484, 270.0, 362.0f},
  };
  for (const MarkerCase& c : cases) {
    RenderFixture f;
    // The particle stays at the origin while center is set apart, which shows that the marker
    // follows center.
    Entity& e = f.Body("wall", {{0, 0}}, c.center);
    f.game.sim.level.markers.push_back({&e, 67});
    float markerAngle = c.angleBefore;
    DrawMarkers(f.platform, f.MakeTestView(0, 0, 0.0), f.game.sim.level.markers, markerAngle);
    const auto images = f.platform.CallsOf("image");
    ASSERT_EQ(images.size(), 1u) << c.label;
    EXPECT_EQ(images[0].image, 67);
    EXPECT_EQ(images[0].width, 32);
    EXPECT_EQ(images[0].alpha, 255);
    EXPECT_EQ(markerAngle, c.angleAfter) << c.label;
    if (c.angle < 0.0) continue;  // position after a wrap depends on the old angle only
    EXPECT_EQ(images[0].x, c.x) << c.label;
    EXPECT_EQ(images[0].y, c.y) << c.label;
    EXPECT_NEAR(images[0].angle, c.angle, 1e-6) << c.label;
  }
}

TEST(DrawMarkers, AreNotScaledByTheZoomAndAdvanceTheAngleOncePerFrame) {
  RenderFixture f;
  Entity& a = f.Body("wall", {{0, 0}}, {740, 512});
  Entity& b = f.Body("wall", {{0, 0}}, {-9000, 512});
  f.game.sim.level.markers.push_back({&a, 67});
  f.game.sim.level.markers.push_back({&b, 67});
  float markerAngle = 0.0f;
  // Both markers share one angle; advanced per marker, it would turn faster the more of them there
  // are.
  DrawMarkers(f.platform, f.MakeTestView(0, 0, 0.5), f.game.sim.level.markers, markerAngle);
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 2u);
  // Projected to (690, 512); circling distance 16 + 25 at half scale; size unchanged.
  EXPECT_EQ(images[0].x, 690 - 16);
  EXPECT_EQ(images[0].y, 512 - 41 - 16);
  EXPECT_EQ(images[0].width, 32);
  EXPECT_EQ(images[0].height, 32);
  EXPECT_EQ(markerAngle, 1.0f);
}

}  // namespace
}  // namespace tandem
