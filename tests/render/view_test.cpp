/*
 * Pins down how world points become screen pixels and what the line, quad and cursor primitives
 * hand to the platform. Projection scales the offset from the view centre by 1 - z and stays in
 * world coordinates; the rounded camera is taken off afterwards, by ScreenPosition or
 * DrawProjectedQuad. The line and cursor primitives work in screen coordinates without a view.
 */
#include "render/view.h"

#include <gtest/gtest.h>

#include "gameplay/camera.h"
#include "render/draw_primitives.h"
#include "render/render_fixture.h"

namespace tandem {
namespace {

using testing::ExpectCorners;
using testing::RenderFixture;

TEST(ProjectPoint, ScalesTheViewAboutItsCentre) {
  struct Case {
    double z;
    Vec2 camera;
    Vec2 world;
    Vec2 screen;
  };
  const Case cases[] = {
      {0.0, {100, 50}, {300, 200}, {200, 150}},     // no zoom: the camera offset only
      {0.5, {0, 0}, {740, 512}, {690, 512}},        // 100 right of the centre -> 50 right
      {0.5, {0, 0}, {640, 412}, {640, 462}},        // 100 above -> 50 above
      {-1.0, {0, 0}, {740, 512}, {840, 512}},       // zoomed in: twice the distance
      {0.8, {200, -100}, {1040, 412}, {680, 512}},  // centre (840, 412): 200 right -> 40
      {0.5, {0, 0}, {640, 512}, {640, 512}},        // the centre never moves
  };
  for (const Case& c : cases) {
    Camera camera;
    camera.cameraPos = c.camera;
    const View view = MakeView(camera, RoundToInt(c.camera.x), RoundToInt(c.camera.y), c.z);
    const Vec2 s = ScreenPosition(view, c.world);
    // 0.8 has no exact binary form, so these comparisons allow a few units in the last place.
    EXPECT_DOUBLE_EQ(s.x, c.screen.x) << c.z;
    EXPECT_DOUBLE_EQ(s.y, c.screen.y) << c.z;
  }
}

TEST(ProjectPoint, TheCentreComesFromTheUnroundedCameraAndWorldPointsAreRounded) {
  Camera camera;
  camera.cameraPos = {10.5, 11.5};  // centre (650.5, 523.5) rounds to (650, 524), halves to even
  const View view = MakeView(camera, 10, 12, 0.5);
  EXPECT_EQ(view.centre, (Vec2{650.0, 524.0}));
  // ProjectPoint leaves the camera in: 650 + (750 - 650) * 0.5 = 700. ScreenPosition below also
  // takes off the camera's 10 and gives 690.
  const Vec2 p = ProjectPoint(view, 750, 524);
  EXPECT_EQ(p, (Vec2{700.0, 524.0}));
  // 749.5 rounds to 750 before the projection.
  EXPECT_EQ(ScreenPosition(view, {749.5, 524.4}), (Vec2{690.0, 512.0}));
}

TEST(ProjectQuad, ProjectsEachCornerAndDrawsThemLessTheCamera) {
  RenderFixture f;
  const View view = f.MakeTestView(20, 10, 0.5);  // centre (660, 522)
  const QuadCorners quad = ProjectQuad(view, 660, 522, 760, 522, 760, 622, 660, 622);
  EXPECT_EQ(quad[0], (Vec2{660, 522}));
  EXPECT_EQ(quad[1], (Vec2{710, 522}));
  EXPECT_EQ(quad[2], (Vec2{710, 572}));
  EXPECT_EQ(quad[3], (Vec2{660, 572}));
  DrawProjectedQuad(f.platform, view, 7, quad, 80);
  // The last argument swaps the corners within each pair, so the same area is covered with the
  // clockwise order turned counterclockwise.
  DrawProjectedQuad(f.platform, view, 7, quad, 80, true);
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].image, 7);
  EXPECT_EQ(quads[0].alpha, 80);
  ExpectCorners(quads[0], {{640, 512}, {690, 512}, {690, 562}, {640, 562}}, "forward");
  ExpectCorners(quads[1], {{690, 512}, {640, 512}, {640, 562}, {690, 562}}, "reversed 2,1,4,3");
}

TEST(DrawThickLine, DrawsABandOfTheWidthRoundedUpReachingHalfItBeyondBothEnds) {
  struct Case {
    float width;
    double half;
  };
  // The width goes up to a whole pixel before it is halved: 4.2 becomes 5 and gives 2.5, and 0.5
  // still gives a band one pixel wide.
  const Case cases[] = {{4.2f, 2.5}, {3.0f, 1.5}, {5.0f, 2.5}, {0.5f, 0.5}, {1.0f, 0.5}};
  for (const Case& c : cases) {
    RenderFixture f;
    DrawThickLine(f.platform, 10, 20, 110, 20, c.width, 9, 200);
    const auto quads = f.Quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].image, 9);
    EXPECT_EQ(quads[0].alpha, 200);
    const double h = c.half;
    ExpectCorners(quads[0],
                  {{10 - h, 20 + h}, {10 - h, 20 - h}, {110 + h, 20 - h}, {110 + h, 20 + h}},
                  std::to_string(c.width));
  }
}

TEST(DrawThickLine, TurnsWithTheLineAndCollapsesForAPoint) {
  RenderFixture f;
  // Half the width is (3, 4) along the line and (-4, 3) across it, so the first corner is (0, 0) -
  // (3, 4) + (-4, 3) = (-7, -1).
  DrawThickLine(f.platform, 0, 0, 30, 40, 10.0f, 9, 255);  // unit normal (-0.8, 0.6)
  // A line without length has no direction; its quad is still recorded, with the four corners on
  // the point.
  DrawThickLine(f.platform, 5, 5, 5, 5, 3.0f, 9, 255);
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 2u);
  ExpectCorners(quads[0], {{-7, -1}, {1, -7}, {37, 41}, {29, 47}}, "diagonal");
  ExpectCorners(quads[1], {{5, 5}, {5, 5}, {5, 5}, {5, 5}}, "point");
}

TEST(DrawJaggedLine, DrawsPointsMinusOneSegmentsWanderingUpToFivePixels) {
  RenderFixture f;
  for (int call = 0; call < 20; ++call) {
    f.platform.calls.clear();
    // Wander and brightening are random, so the call is repeated and held to bounds instead of
    // exact values.
    DrawJaggedLine(f.platform, f.game.sim.world.random, 100.0, 200.0, 400.0, 200.0, 4, 100, 100,
                   255);
    const auto lines = f.platform.CallsOf("line");
    ASSERT_EQ(lines.size(), 3u);
    const int b = lines[0].color.r - 50;  // one brightening for the whole line
    EXPECT_GE(b, 0);
    EXPECT_LE(b, 125);
    for (int i = 0; i < 3; ++i) {
      const auto& l = lines[i];
      EXPECT_EQ(l.color.g, 50 + b);
      EXPECT_EQ(l.color.b, 127 + b);
      // line records keep the end point in width/height
      const double x1 = 100 + 100.0 * i, x2 = 100 + 100.0 * (i + 1);
      EXPECT_LE(std::abs(l.x - x1), 5) << i;
      EXPECT_LE(std::abs(l.y - 200), 5) << i;
      EXPECT_LE(std::abs(l.width - x2), 5) << i;
      EXPECT_LE(std::abs(l.height - 200), 5) << i;
      // A joint is displaced once and shared by the two segments that meet there; separate offsets
      // would leave gaps in the line.
      if (i > 0) {
        EXPECT_EQ(l.x, lines[i - 1].width);
        EXPECT_EQ(l.y, lines[i - 1].height);
      }
    }
  }
}

TEST(DrawCursor, DrawsTwoOutlinedBoxesAroundTheMouse) {
  RenderFixture f;
  f.platform.mouseX = 300;
  f.platform.mouseY = 200;
  DrawCursor(f.platform);
  const auto boxes = f.platform.CallsOf("box");
  ASSERT_EQ(boxes.size(), 2u);
  // 5 pixels from 298 end at 302 and 7 from 297 end at 303, so both outlines have the mouse pixel
  // in the middle.
  EXPECT_EQ(boxes[0].x, 298);
  EXPECT_EQ(boxes[0].width, 5);
  EXPECT_EQ(boxes[1].x, 297);
  EXPECT_EQ(boxes[1].y, 197);
  EXPECT_EQ(boxes[1].height, 7);
  EXPECT_FALSE(boxes[0].filled);
  EXPECT_EQ(boxes[0].color.r, 255);
  EXPECT_EQ(boxes[0].color.g, 100);
}

}  // namespace
}  // namespace tandem
