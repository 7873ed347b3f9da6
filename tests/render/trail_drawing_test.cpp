/*
 * Runs the trail code frame by frame and checks the quads that reach the recording platform. A
 * frame sets the mouse, ages the trails, which samples their anchors, and then draws them, so a
 * picture depends on the frames before it. A trail of n points, for n from 4 up, gives n - 3
 * segments: point 1 is working space, the last point is left out, and the n - 2 between make one
 * segment fewer.
 */
#include <gtest/gtest.h>

#include "gameplay/effect_state.h"
#include "render/render_fixture.h"
#include "render/trail_drawing.h"

namespace tandem {
namespace {

using testing::RenderFixture;

struct TrailFixture : RenderFixture {
  // Both references point into this fixture's own game, so a change made through them is what the
  // gameplay and drawing functions see.
  EffectState& fx = game.sim.effectState;
  Vec2& mouse = game.sim.camera.mouseWorld;

  // One frame of the trails with the mouse at (x, y): they age, then are drawn.
  std::vector<support::FakePlatform::DrawCall> Frame(double x, double y, double z = 0.0) {
    mouse = {x, y};
    platform.calls.clear();
    const View view = MakeTestView(0, 0, z);
    const PositionSources sources{game.sim.world, fx.particles, mouse, fx.weatherParticles};
    // Ageing comes first so that the newest segment starts at this frame's mouse; drawn first, the
    // trail would lag one frame behind.
    AgeTrails(fx.trails, sources);
    DrawTrails(platform, view, fx.trails);
    return platform.CallsOf("quad");
  }
};

TEST(TrailDrawing, ATrailOf20PointsDraws17SegmentsNewestMostOpaque) {
  TrailFixture f;
  ASSERT_TRUE(CreateTrail(f.fx.trails, FollowMouse(f.mouse), 20, 15, 3));
  std::vector<support::FakePlatform::DrawCall> quads;
  for (int k = 1; k <= 20; ++k) quads = f.Frame(10.0 * k, 0.0);
  ASSERT_EQ(quads.size(), 17u);
  EXPECT_EQ(quads.front().alpha, 229);
  EXPECT_EQ(quads.back().alpha, 25);
  for (size_t k = 0; k < quads.size(); ++k) {
    EXPECT_EQ(quads[k].image, 3);
    // Segment k starts at point k + 2 and fades with that index, in integer division: 18 * 255 /
    // 20 = 229 for the newest, 2 * 255 / 20 = 25 for the oldest.
    EXPECT_EQ(quads[k].alpha, static_cast<int>(20 - (k + 2)) * 255 / 20);
  }
  // Newest segment: from the mouse (200, 0) back to (190, 0), 15 wide, reaching 7.5 past its end.
  EXPECT_EQ(quads[0].corners[0].x, 207.5f);
  EXPECT_EQ(quads[0].corners[0].y, -7.5f);
  EXPECT_EQ(quads[0].corners[2].x, 182.5f);
  EXPECT_EQ(quads[0].corners[2].y, 7.5f);
  const Trail& trail = f.fx.trails[0];
  EXPECT_EQ(trail.Point(2).x, 200.0f);
  EXPECT_EQ(trail.Point(19).x, 30.0f);
  EXPECT_EQ(trail.Point(20).x, 0.0f);  // keeps its starting value
  EXPECT_EQ(trail.Point(1).x, 0.0f);   // working space
}

TEST(TrailDrawing, WidthShrinksWithTheZoom) {
  TrailFixture f;
  CreateTrail(f.fx.trails, FollowMouse(f.mouse), 5, 15, 3);
  f.Frame(640, 512, 0.5);
  const auto quads = f.Frame(660, 512, 0.5);
  ASSERT_EQ(quads.size(), 2u);
  // 15 x 0.5 = 7.5 rounds up to a band 8 wide about the projected points (650, 512)-(640, 512).
  EXPECT_EQ(quads[0].corners[0].x, 654.0f);
  EXPECT_EQ(quads[0].corners[0].y, 508.0f);
}

TEST(TrailDrawing, PointCountsAreKeptWithinFiftyAndShortTrailsDrawNothing) {
  const struct {
    int32_t asked;
    int16_t kept;
    size_t segments;
  } cases[] = {{60, 50, 47}, {50, 50, 47}, {4, 4, 1}, {3, 3, 0}, {0, 0, 0}, {-3, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    TrailFixture f;
    f.mouse = {5, 6};
    ASSERT_TRUE(CreateTrail(f.fx.trails, FollowMouse(f.mouse), c.asked, 2, 62));
    EXPECT_EQ(f.fx.trails[0].pointCount, c.kept);
    // The points start at the anchor, so a young trail does not stretch in from the world origin.
    for (int k = 1; k <= c.kept; ++k) EXPECT_EQ(f.fx.trails[0].Point(k).x, 5.0f);
    EXPECT_EQ(f.Frame(9, 9).size(), c.segments);
  }
}

TEST(TrailDrawing, ATrailWhoseAnchorHasGoneIsRemovedUndrawn) {
  TrailFixture f;
  const int32_t slot = CreateEffectParticle(f.fx.particles, 0, 0, 1, 1, 3);
  CreateTrail(f.fx.trails, FollowEffectParticle(f.fx.particles, slot), 10, 2, 62);
  CreateTrail(f.fx.trails, FollowMouse(f.mouse), 10, 2, 62);
  EXPECT_EQ(f.Frame(1, 1).size(), 14u);
  // No buff rides the particle: it leaves the table in the next buff update.
  UpdateBuffs(f.fx, f.game.sim.world, f.game.sim.camera, f.game.sim.world.random);
  EXPECT_EQ(f.Frame(2, 2).size(), 7u);
  // The surviving trail moves up to index 0, so an index into the table does not stay with its
  // trail.
  ASSERT_EQ(f.fx.trails.Size(), 1u);
  EXPECT_EQ(f.fx.trails[0].anchor.owner, PositionOwner::kMouse);
}

}  // namespace
}  // namespace tandem
