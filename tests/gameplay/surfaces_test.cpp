#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/camera.h"
#include "gameplay/effect_state.h"
#include "gameplay/surfaces.h"
#include "gameplay/world_effects.h"
#include "physics/construction.h"
#include "physics/integration.h"
#include "physics/step_physics.h"

namespace tandem {
namespace {

struct Surfaces : ::testing::Test {
  World world;
  Camera camera;
  Random random{7};

  void SetUp() override {
    ClearWorldTables(world);
    InitWorldEntity(world);
    camera.cameraPos = {0.0, 0.0};
    camera.zoom = 0.0;
  }

  // The water line through (px, py) along (1, 0) and its first surface node, as a level makes it.
  SurfaceNode& Water(int px, int py) {
    CreateWaterSpace(world, px, py, 1.0f, 0.0f, 0.1f)->type = "water";
    return *CreateSurfaceNode(world, px, py, 0.0, 1.0, "water", nullptr, nullptr);
  }

  int Count(const char* name) const {
    int n = 0;
    for (const SurfaceNode& node : world.surfaceNodes) n += node.name == name ? 1 : 0;
    return n;
  }
};

// The chain grows by one node per end and pass (two passes a frame) until it spans the view and
// its 300-pixel margin, then stops.
TEST_F(Surfaces, AWaterChainGrowsToCoverTheView) {
  Water(640, 500);
  // A visit grows one end only: the first pass adds the right neighbour, the second the left one
  // (right after the first node) and the next right one (after the right neighbour).
  Grow(world, camera);
  ASSERT_EQ(world.surfaceNodes.size(), 2u);
  Grow(world, camera);
  ASSERT_EQ(world.surfaceNodes.size(), 4u);
  auto it = world.surfaceNodes.begin();
  const SurfaceNode& first = *it++;
  const SurfaceNode& left = *it++;
  const SurfaceNode& right = *it++;
  EXPECT_EQ(it->rest, (Vec2{690.0, 500.0}));
  EXPECT_EQ(right.rest, (Vec2{665.0, 500.0}));
  EXPECT_EQ(left.rest, (Vec2{615.0, 500.0}));
  EXPECT_EQ(first.next, &right);
  EXPECT_EQ(first.prev, &left);
  EXPECT_EQ(right.prev, &first);
  EXPECT_EQ(left.next, &first);

  for (int frame = 0; frame < 100; ++frame) UpdateSurfaces(world, camera, random);
  // From x = -300 to 1580, strictly inside: 640 - 25k > -300 and 640 + 25k < 1580.
  double minX = 1e9, maxX = -1e9;
  for (const SurfaceNode& node : world.surfaceNodes) {
    minX = std::min(minX, node.rest.x);
    maxX = std::max(maxX, node.rest.x);
  }
  EXPECT_EQ(minX, 640.0 - 25.0 * 37);
  EXPECT_EQ(maxX, 640.0 + 25.0 * 37);
  EXPECT_EQ(world.surfaceNodes.size(), 75u);
  // Every link is mutual and neighbours are 25 pixels apart.
  for (const SurfaceNode& node : world.surfaceNodes) {
    if (node.next == nullptr) continue;
    EXPECT_EQ(node.next->prev, &node);
    EXPECT_EQ(node.next->rest.x - node.rest.x, 25.0);
  }
}

// A frame grows each end of a chain by one node per Grow, and a frame grows twice: from a single
// node the chain gains four nodes a frame until it spans the view.
TEST_F(Surfaces, AChainGainsFourNodesAFrame) {
  Water(640, 500);
  for (const size_t expected : {4u, 8u, 12u, 16u}) {
    UpdateSurfaces(world, camera, random);
    EXPECT_EQ(world.surfaceNodes.size(), expected);
  }
}

// A body in a surface drags the node it covers by a tenth of its motion across the surface, then
// raises a bulge of a twentieth of its remaining sideways motion (into the water, along the node's
// swing direction, whichever way the body moves). The box covers one node at (640, 500).
TEST_F(Surfaces, ABodyDragsTheSurfaceAcrossAndBulgesItWhenMovingAlongIt) {
  const struct {
    Vec2 v;     // the box's motion in the last step
    double y;   // the node afterwards
  } cases[] = {
      {{0.0, 6.0}, 500.6},   // down: dragged down by 0.6
      {{0.0, -6.0}, 499.4},  // up: dragged up
      {{6.0, 0.0}, 500.3},   // to the right: a bulge of 0.3
      {{-6.0, 0.0}, 500.3},  // to the left: the same bulge
      {{6.0, 6.0}, 500.9},   // both
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v.x << "," << c.v.y);
    SetUp();
    world.surfaceNodes.clear();
    SurfaceNode& node = Water(640, 500);
    Entity* box = CreateBox(world, 600, 470, 680, 530, 1, 1.0, 1.0, 1);
    for (int k = 1; k <= box->particleCount; ++k) box->P(k)->oldp = box->P(k)->p - c.v;
    UpdateBounds(world);
    Couple(world);
    EXPECT_NEAR(node.pos.y, c.y, 1e-12);
    EXPECT_EQ(node.pos.x, 640.0);
  }
}

// Moving the view away drops the chain's ends one by one; the last node slides along its line.
TEST_F(Surfaces, AFarWaterKeepsOneNodeThatFollowsTheView) {
  Water(640, 500);
  for (int frame = 0; frame < 60; ++frame) UpdateSurfaces(world, camera, random);
  camera.cameraPos = {20000.0, -5000.0};  // the water is far below and to the left
  for (int frame = 0; frame < 200; ++frame) UpdateSurfaces(world, camera, random);
  ASSERT_EQ(world.surfaceNodes.size(), 1u);
  const SurfaceNode& lone = world.surfaceNodes.front();
  EXPECT_EQ(lone.prev, nullptr);
  EXPECT_EQ(lone.next, nullptr);
  // On its line, below the view's far corner (camera + screen size).
  EXPECT_NEAR(lone.rest.y, 500.0, 1e-3);
  EXPECT_NEAR(lone.rest.x, 20000.0 + 1280.0, 1e-2);
  camera.cameraPos = {0.0, 0.0};
  for (int frame = 0; frame < 60; ++frame) UpdateSurfaces(world, camera, random);
  EXPECT_GT(world.surfaceNodes.size(), 40u);
}

// The two ends of a portal never move; the seven inner nodes shimmer and stay near their rest.
TEST_F(Surfaces, PortalEndsStayPutAndInnerNodesShimmer) {
  CreatePortal(world, 400, 100, 400, 300);
  camera.cameraPos = {5000.0, 5000.0};  // portal chains ignore the view
  // A body falls through the strand, dragging it.
  world.gravity = {0.0, 1.0};
  CreateBox(world, 380, 0, 420, 40, 1, 1.0, 1.0, 1);
  double largest = 0.0;
  bool moved = false;
  for (int frame = 0; frame < 300; ++frame) {
    StepPhysics(world);
    UpdateSurfaces(world, camera, random);
    ASSERT_EQ(world.surfaceNodes.size(), 9u);
    int index = 0;
    for (const SurfaceNode& node : world.surfaceNodes) {
      const double off = Length(node.pos - node.rest);
      if (index == 0 || index == 8) {
        EXPECT_EQ(node.pos, node.rest) << "frame " << frame << " node " << index;
      } else {
        moved = moved || off > 0.0;
        largest = std::max(largest, off);
      }
      ++index;
    }
  }
  EXPECT_TRUE(moved);
  EXPECT_LT(largest, 25.0);
}

// A body moving down through a water surface drags the nodes it covers down with it.
TEST_F(Surfaces, ABodyDragsTheSurfaceAlong) {
  Water(640, 500);
  for (int frame = 0; frame < 40; ++frame) UpdateSurfaces(world, camera, random);
  Entity* box = CreateBox(world, 600, 470, 680, 530, 1, 1.0, 1.0, 1);
  for (int k = 1; k <= box->particleCount; ++k) box->P(k)->oldp.y -= 6.0;  // falling 6 a frame
  UpdateBounds(world);
  UpdateSurfaces(world, camera, random);
  double inside = 0.0, outside = 0.0;
  for (const SurfaceNode& node : world.surfaceNodes) {
    if (node.rest.x > 610.0 && node.rest.x < 670.0) inside = std::max(inside, node.pos.y - 500.0);
    if (node.rest.x < 500.0 || node.rest.x > 800.0) {
      outside = std::max(outside, std::fabs(node.pos.y - 500.0));
    }
  }
  EXPECT_GT(inside, 0.5);
  EXPECT_LT(outside, 1e-9);
}

// A ripple spreads to the neighbours, dies down and stays finite.
TEST_F(Surfaces, ARippleSpreadsAndSettles) {
  Water(640, 500);
  for (int frame = 0; frame < 40; ++frame) UpdateSurfaces(world, camera, random);
  SurfaceNode& first = world.surfaceNodes.front();
  first.pos.y += 30.0;
  for (int frame = 0; frame < 20; ++frame) UpdateSurfaces(world, camera, random);
  EXPECT_GT(std::fabs(first.next->next->pos.y - 500.0), 0.01);
  for (int frame = 0; frame < 6000; ++frame) UpdateSurfaces(world, camera, random);
  for (const SurfaceNode& node : world.surfaceNodes) {
    ASSERT_TRUE(std::isfinite(node.pos.x) && std::isfinite(node.pos.y));
    EXPECT_LT(std::fabs(node.pos.y - 500.0), 3.0);
  }
}

TEST_F(Surfaces, ChainsStopGrowingAtTheirCapacity) {
  Water(0, 0);
  camera.zoom = 0.999;  // a view 1000 times the screen
  for (int frame = 0; frame < 6000; ++frame) Grow(world, camera);
  EXPECT_EQ(world.surfaceNodes.size(), 10000u);
}

TEST_F(Surfaces, WorldEffectsRunTheSurfacesAndSurviveDegenerateNodes) {
  Water(640, 500);
  CreateSurfaceNode(world, 0.0, 0.0, 0.0, 0.0, "water", nullptr, nullptr);  // no direction
  CreatePortal(world, 10, 10, 10, 10);                                       // no length
  CreateWaterSpace(world, 0, 0, 0.0f, 0.0f, 0.5f);
  world.gravity = {0.0, 1.0};
  CreateBox(world, 600, 300, 650, 350, 1, 1.0, 1.0, 1);
  CreateEntity(world, 1.0f, 1.0f);  // no particles
  EffectState effects;
  for (int frame = 0; frame < 300; ++frame) {
    StepPhysics(world);
    UpdateWorldEffects(world, camera, effects, random);
  }
  EXPECT_GT(world.surfaceNodes.size(), 60u);
  EXPECT_LT(world.surfaceNodes.size(), 100u);  // the node without direction did not grow
  for (const SurfaceNode& node : world.surfaceNodes) {
    ASSERT_TRUE(std::isfinite(node.pos.x) && std::isfinite(node.pos.y)) << node.name;
  }
}

}  // namespace
}  // namespace tandem
