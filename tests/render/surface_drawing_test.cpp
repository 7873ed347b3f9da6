#include "render/surface_drawing.h"

#include <gtest/gtest.h>

#include "physics/construction.h"
#include "render/liquid_drawing.h"
#include "render/render_fixture.h"
#include "shell/render_frame.h"

namespace tandem {
namespace {

using support::FakePlatform;
using testing::ExpectCorners;
using testing::ScreenTurn;
using testing::RenderFixture;

// Two linked nodes of a water surface at y = 300: q at x = 100 and e at x = 125, e lifted by a
// ripple; the water lies below (dir (0, 1)).
struct WaterSegment : RenderFixture {
  SurfaceNode* q = nullptr;
  SurfaceNode* e = nullptr;
  WaterSegment() {
    q = CreateSurfaceNode(game.sim.world, 100, 300, 0.0, 1.0, "blue", nullptr, nullptr);
    e = CreateSurfaceNode(game.sim.world, 125, 300, 0.0, 1.0, "blue", q, nullptr);
    e->pos = {125.0, 296.4};
  }
};

TEST(DrawSurfaceNode, AWaterSegmentDrawsItsBodyOrOnlyItsLine) {
  {
    WaterSegment f;
    const View view = f.MakeTestView(50, 100, 0.0);
    DrawSurfaceNode(f.platform, view, f.game.sim.world.random, f.game.images.effectBase, *f.q, 1);
    EXPECT_TRUE(f.platform.calls.empty());  // the chain's first node has no segment
    DrawSurfaceNode(f.platform, view, f.game.sim.world.random, f.game.images.effectBase, *f.e, 1);
    const auto quads = f.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // (e.rest + 200 d, q.rest + 200 d, q.pos, e.pos), rounded, less the camera; e.pos rounds to
    // 296.
    ExpectCorners(quads[0], {{75, 400}, {50, 400}, {50, 200}, {75, 196}});
    EXPECT_EQ(quads[0].image, ColorImage("blue", f.game.sim.world.random));
    EXPECT_EQ(quads[0].alpha, 100);
    EXPECT_GT(ScreenTurn(quads[0]), 0.0);  // clockwise on screen: the device draws it
  }
  {
    WaterSegment f;
    const View view = f.MakeTestView(50, 100, 0.0);
    DrawSurfaceNode(f.platform, view, f.game.sim.world.random, f.game.images.effectBase, *f.e, 0);
    const auto quads = f.Quads();
    ASSERT_EQ(quads.size(), 1u);
    // A 3-pixel line from e.pos (75, 196) to q.pos (50, 200), opaque.
    EXPECT_EQ(quads[0].alpha, 255);
    for (const ScreenPoint& corner : quads[0].corners) {
      EXPECT_GE(corner.x, 48.0f);
      EXPECT_LE(corner.x, 77.0f);
      EXPECT_GE(corner.y, 194.0f);
      EXPECT_LE(corner.y, 202.0f);
    }
  }
}

TEST(DrawSurfaceNode, PortalStrandsGlowAdditivelyOnBothSides) {
  RenderFixture f;
  CreatePortal(f.game.sim.world, 400, 100, 400, 300);  // nodes every 25 down, dir (1, 0)
  const View view = f.MakeTestView(0, 0, 0.0);
  for (const SurfaceNode& node : f.game.sim.world.surfaceNodes) {
    DrawSurfaceNode(f.platform, view, f.game.sim.world.random, f.game.images.effectBase, node, 0);
  }
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 16u);  // two veils for each of the eight segments
  const int base = f.game.images.effectBase;
  // The first segment, from node 1 (q, y 100) to node 2 (e, y 125).
  ExpectCorners(quads[0], {{500, 125}, {400, 125}, {400, 100}, {500, 100}});
  EXPECT_EQ(quads[0].image, base + 19);
  // The back veil is shifted one pixel along the direction.
  ExpectCorners(quads[1], {{301, 100}, {401, 100}, {401, 125}, {301, 125}});
  EXPECT_EQ(quads[1].image, base + 18);
  for (const auto& quad : quads) {
    EXPECT_EQ(quad.blend, BlendMode::kAdditive);
    EXPECT_EQ(quad.alpha, 100);
    EXPECT_GT(ScreenTurn(quad), 0.0);
  }
  EXPECT_EQ(f.platform.blendMode, BlendMode::kNormal);
}

TEST(DrawLiquidBoxes, GlowingLiquidsFirstThenOpaqueFish) {
  RenderFixture f;
  Entity& tank = f.Box("tank", 0, 0, 100, 100);
  World& world = f.game.sim.world;
  LiquidBox* box = CreateLiquidBox(world, &tank, 3, "fisch", 1);
  AddLiquidParticle(world, *box, "poison");
  AddLiquidParticle(world, *box, "oil");  // not drawn
  LiquidBox* blood = CreateLiquidBox(world, &tank, 2, "blood", 1);
  AddLiquidParticle(world, *blood, "water");
  box->particles[1].p = {40.4, 50.0};
  box->particles[2].p = {60.0, 50.0};
  blood->particles[1].p = {10.0, 10.0};
  blood->particles[2].p = {20.0, 30.0};
  const View view = f.MakeTestView(10, 20, 0.5);
  DrawLiquidBoxes(f.platform, view, world);
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 4u);
  EXPECT_EQ(images[0].image, 15);
  EXPECT_EQ(images[1].image, 17);
  EXPECT_EQ(images[2].image, 14);
  EXPECT_EQ(images[3].image, 18);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(images[k].blend, BlendMode::kAdditive);
    EXPECT_EQ(images[k].alpha, 100);
  }
  EXPECT_EQ(images[3].blend, BlendMode::kNormal);
  EXPECT_EQ(images[3].alpha, 255);
  // Four radii at half zoom: 6 pixels for radius 3, 4 for radius 2.
  EXPECT_EQ(images[0].width, 6);
  EXPECT_EQ(images[1].height, 4);
  // The fish at (40, 50) projected about the view centre, less the camera and 3 scaled pixels.
  const Vec2 p = ProjectPoint(view, 40, 50);
  EXPECT_EQ(images[3].x, RoundToInt(p.x - 10 - 3.0));
  EXPECT_EQ(images[3].y, RoundToInt(p.y - 20 - 3.0));
}

// With the water switched off (F5) neither the water bodies nor the deep water are drawn.
TEST(RenderFrame, TheWaterSwitchLeavesOnlyTheSurfaceLines) {
  int fills[2] = {0, 0};
  for (int show = 0; show <= 1; ++show) {
    RenderFixture f;
    CreateWaterSpace(f.game.sim.world, 0, 500, 1.0f, 0.0f, 0.1f)->type = "blue";
    SurfaceNode* a =
        CreateSurfaceNode(f.game.sim.world, 600, 500, 0.0, 1.0, "blue", nullptr, nullptr);
    CreateSurfaceNode(f.game.sim.world, 625, 500, 0.0, 1.0, "blue", a, nullptr);
    f.game.display.showWater = static_cast<int8_t>(show);
    f.game.sim.camera.cameraPos = {0.0, 0.0};
    RenderFrame(f.game, 0, 0, 0.0);
    const int blue = ColorImage("blue", f.game.sim.world.random);
    for (const auto& quad : f.Quads()) {
      if (quad.image == blue) fills[show] += quad.alpha == 100 ? 1 : 0;
      if (quad.image == blue && show == 0) {
        EXPECT_EQ(quad.alpha, 255);
      }
    }
  }
  EXPECT_EQ(fills[0], 0);
  EXPECT_EQ(fills[1], 2);  // the segment's body and the water below 200 pixels
}

}  // namespace
}  // namespace tandem
