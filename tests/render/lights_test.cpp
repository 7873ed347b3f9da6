/*
 * Checks the glow drawn at each light and the shafts it casts on nearby bodies. The tests place a
 * lamp and a receiving body, attach a light to the lamp and sort the recorded calls: the glow is
 * an image call, the shafts are quads with the light's own image number. Lights point at their
 * parent entity, so the parent must exist for as long as the light is in the level. The last tests
 * call ShadowSilhouette directly, which picks the two outline particles that bound a shadow.
 */
#include "render/lights.h"

#include <gtest/gtest.h>

#include "level/level_objects.h"
#include "render/render_fixture.h"

namespace tandem {
namespace {

using support::FakePlatform;
using testing::RenderFixture;

// Images count from here: the lights use 100 and 101 for their shafts, and the glow is 104.
constexpr int kLightBase = 100;

// A light of the given range whose position follows its parent's centre.
Light& AddLight(RenderFixture& f, Entity& parent, double range, int image = kLightBase + 1) {
  Light light;
  light.image = image;
  // Points at the parent's centre and does not copy it, so the parent must outlive the light.
  light.pos = &parent.center;
  light.rad = 100;
  light.range = range;
  light.parent = &parent;
  f.game.sim.level.lights.push_back(light);
  // Returns the element in the list, not the local light, which was copied into it.
  return f.game.sim.level.lights.back();
}

// Filters by image because the same frame may hold quads of other lights.
std::vector<FakePlatform::DrawCall> ShaftQuads(const RenderFixture& f, int image) {
  std::vector<FakePlatform::DrawCall> result;
  for (const auto& call : f.Quads()) {
    if (call.image == image) result.push_back(call);
  }
  return result;
}

void Draw(RenderFixture& f, double z = 0.0) {
  DrawLights(f.platform, f.MakeTestView(0, 0, z), f.game.sim.world, f.game.sim.level.lights,
             kLightBase);
}

// The box centre lies 300 to the right of the lamp's. At range 300 that is not enough, while a
// distance of 299 or a range of 301 is. Two quads make one shaft, as it is drawn in both
// directions.
TEST(DrawLights, ABodyGetsAShaftOnlyWhenStrictlyInsideTheRange) {
  struct Case {
    int boxCentreX;
    double range;
    size_t quads;
  };
  const Case cases[] = {{800, 300.0, 0}, {799, 300.0, 2}, {800, 301.0, 2}, {1200, 300.0, 0}};
  for (const Case& c : cases) {
    RenderFixture f;
    Entity& lamp = f.Box("latern", 490, 490, 510, 510);  // centre (500, 500)
    f.Box("box", c.boxCentreX - 10, 490, c.boxCentreX + 10, 510);
    AddLight(f, lamp, c.range);
    Draw(f);
    EXPECT_EQ(ShaftQuads(f, kLightBase + 1).size(), c.quads) << c.boxCentreX << " " << c.range;
  }
}

// The type must match exactly, so "Box" gets nothing. The lamp here is itself a box, a type that
// does receive shafts, so the count also proves that a light skips its parent.
TEST(DrawLights, OnlySolidBodyTypesOtherThanTheParentReceiveShafts) {
  struct Case {
    const char* type;
    bool shaft;
  };
  const Case cases[] = {{"barrel", true},  {"box", true},     {"icebox", true}, {"poisonbox", true},
                        {"player", true},  {"player2", true}, {"box2", true},   {"warning", true},
                        {"quad", false},   {"wall", false},   {"Box", false},   {"", false},
                        {"latern", false}, {"wall_red", false}};
  for (const Case& c : cases) {
    RenderFixture f;
    Entity& lamp = f.Box("box", 490, 490, 510, 510);
    f.Box(c.type, 590, 470, 630, 510);
    AddLight(f, lamp, 400.0);
    Draw(f);
    // The parent box itself never throws a shaft.
    EXPECT_EQ(ShaftQuads(f, kLightBase + 1).size(), c.shaft ? 2u : 0u) << c.type;
  }
}

TEST(DrawLights, GlowAndShaftsAreAdditiveAndTheShaftIsDrawnBothWays) {
  RenderFixture f;
  Entity& lamp = f.Box("latern", 490, 490, 510, 510);
  f.Box("box", 590, 470, 630, 510);
  AddLight(f, lamp, 400.0);
  Draw(f);
  const auto glow = f.platform.CallsOf("image");
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_EQ(glow[0].image, kLightBase + 4);
  EXPECT_EQ(glow[0].width, 100);
  // With a radius of 100 the glow is centred sideways, 500 - 50, but starts only 40 above the
  // light, 500 - 40, so it hangs 10 lower than centred.
  EXPECT_EQ(glow[0].x, 450);
  EXPECT_EQ(glow[0].y, 460);
  EXPECT_EQ(glow[0].blend, BlendMode::kAdditive);
  const auto shafts = ShaftQuads(f, kLightBase + 1);
  ASSERT_EQ(shafts.size(), 2u);
  for (const auto& s : shafts) {
    EXPECT_EQ(s.alpha, 100);
    EXPECT_EQ(s.blend, BlendMode::kAdditive);
  }
  for (int k = 0; k < 4; ++k) {
    // Exchanging corners 0 with 1 and 2 with 3 gives the same area with the opposite turn, so one
    // of the two quads faces the viewer whichever side the light is on.
    static constexpr int kSwap[4] = {1, 0, 3, 2};
    EXPECT_EQ(shafts[1].corners[k].x, shafts[0].corners[kSwap[k]].x);
    EXPECT_EQ(shafts[1].corners[k].y, shafts[0].corners[kSwap[k]].y);
  }
  // The blend mode stays set until it is changed, so it has to be put back or whatever is drawn
  // next would be additive too.
  EXPECT_EQ(f.platform.blendMode, BlendMode::kNormal);
}

// Size and offsets shrink together: 100 becomes 50, the half width 25 and the upward offset of 40
// becomes 20. The lamp sits at the view centre so that the zoom does not move it.
TEST(DrawLights, TheGlowScalesWithTheZoom) {
  RenderFixture f;
  Entity& lamp = f.Box("latern", 630, 502, 650, 522);  // centre (640, 512), the view centre
  AddLight(f, lamp, 100.0);
  Draw(f, 0.5);
  const auto glow = f.platform.CallsOf("image");
  ASSERT_EQ(glow.size(), 1u);
  EXPECT_EQ(glow[0].width, 50);
  EXPECT_EQ(glow[0].height, 50);
  EXPECT_EQ(glow[0].x, 640 - 25);
  EXPECT_EQ(glow[0].y, 512 - 20);
}

// Corner 0 meets corner 3 and corner 1 meets corner 2, so the shaft has no area; it is still sent
// as two quads and not skipped.
TEST(DrawLights, ALightStraightAboveABodyCollapsesItsShaftToALine) {
  RenderFixture f;
  Entity& lamp = f.Box("latern", 590, 290, 610, 310);  // centre (600, 300)
  f.Box("box", 580, 480, 620, 520);                    // centre (600, 500)
  AddLight(f, lamp, 400.0);
  Draw(f);
  const auto shafts = ShaftQuads(f, kLightBase + 1);
  ASSERT_EQ(shafts.size(), 2u);
  const auto& q = shafts[0];
  EXPECT_EQ(q.corners[0].x, q.corners[3].x);
  EXPECT_EQ(q.corners[0].y, q.corners[3].y);
  EXPECT_EQ(q.corners[1].x, q.corners[2].x);
  EXPECT_EQ(q.corners[1].y, q.corners[2].y);
}

// The box lies about 110 from one lamp and 127 from the other, inside both ranges. Each light
// brings its own glow and shaft pair, and neither replaces the other.
TEST(DrawLights, TwoLightsOverOneBodyBothAdd) {
  RenderFixture f;
  Entity& green = f.Box("latern", 490, 490, 510, 510);
  Entity& red = f.Box("latern", 690, 390, 710, 410);
  f.Box("box", 590, 470, 630, 510);
  AddLight(f, green, 400.0, kLightBase + 0);
  AddLight(f, red, 400.0, kLightBase + 1);
  Draw(f);
  EXPECT_EQ(ShaftQuads(f, kLightBase + 0).size(), 2u);
  EXPECT_EQ(ShaftQuads(f, kLightBase + 1).size(), 2u);
  EXPECT_EQ(f.platform.CallsOf("image").size(), 2u);
}

TEST(ShadowSilhouette, PicksTheOutlineParticlesWhoseRaysMeetTheFarLineHighestAndLowest) {
  RenderFixture f;
  Entity& box = f.Box("box", 590, 490, 610, 510);
  // Far line x = 740; rays from (500, 500) through the corners meet it at y = 500 -+ 240/90*10
  // (near corners) and 500 -+ 240/110*10 (far corners).
  const auto s = ShadowSilhouette({740, 500}, {740, 400}, box, {500, 500});
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->smin, box.P(1));
  EXPECT_EQ(s->smax, box.P(4));
  EXPECT_NEAR(s->fmin.x, 740.0, 1e-9);
  EXPECT_NEAR(s->fmin.y, 500.0 - 240.0 / 9.0, 1e-9);
  EXPECT_NEAR(s->fmax.y, 500.0 + 240.0 / 9.0, 1e-9);
}

TEST(ShadowSilhouette, FindsNothingWhenTheFirstParticleIsLevelWithOrPlumbToTheLight) {
  RenderFixture f;
  Entity& box = f.Box("box", 590, 490, 610, 510);
  // The light has the same y as the first particle, 490, and in the next check the same x, 590.
  // Either one ends the search without a result, though other corners are still in reach.
  EXPECT_FALSE(ShadowSilhouette({740, 500}, {740, 400}, box, {500, 490}));
  EXPECT_FALSE(ShadowSilhouette({740, 500}, {740, 400}, box, {590, 300}));
  // A body without particles has no first particle to test and must also give an empty result.
  Entity& empty = f.Body("box", {}, {0, 0});
  EXPECT_FALSE(ShadowSilhouette({740, 500}, {740, 400}, empty, {500, 500}));
}

}  // namespace
}  // namespace tandem
