#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics/construction.h"
#include "render/image_registry.h"
#include "render/view.h"
#include "shell/game.h"
#include "support/fake_platform.h"

namespace tandem::testing {

// A game on the recording platform with the world images registered, and helpers to place bodies
// whose centre is known without running the physics.
struct RenderFixture {
  support::TempDir dir;
  support::FakePlatform platform{dir.Path()};
  Game game{platform, 1};

  RenderFixture() {
    InitWorldEntity(game.sim.world);
    LoadImages(platform, game.images);
  }

  // An axis-aligned box body of the given type, corners in CreateBox order, centre in the middle.
  Entity& Box(const std::string& type, int x1, int y1, int x2, int y2) {
    Entity* e = CreateBox(game.sim.world, x1, y1, x2, y2, 1, 1.0, 1.0, 1);
    e->type = type;
    e->center = {(x1 + x2) / 2.0, (y1 + y2) / 2.0};
    return *e;
  }

  // A body of loose particles at the given points, without constraints.
  Entity& Body(const std::string& type, const std::vector<Vec2>& points, Vec2 center) {
    Entity* e = CreateEntity(game.sim.world, 1.0f, 1.0f);
    for (const Vec2& p : points) {
      CreateParticle(game.sim.world, e, static_cast<float>(p.x), static_cast<float>(p.y));
    }
    e->type = type;
    e->center = center;
    return *e;
  }

  // A view with the camera at (camX, camY) on a 1280 x 1024 screen.
  View MakeTestView(int camX, int camY, double z) {
    game.sim.camera.cameraPos = {static_cast<double>(camX), static_cast<double>(camY)};
    return MakeView(game.sim.camera, camX, camY, z);
  }

  std::vector<support::FakePlatform::DrawCall> Quads() const { return platform.CallsOf("quad"); }
};

// Compares the four corners of a recorded quad with expected screen points.
inline void ExpectCorners(const support::FakePlatform::DrawCall& call,
                          const std::vector<Vec2>& expected, const std::string& label = "") {
  ASSERT_EQ(expected.size(), 4u) << label;
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(call.corners[k].x, static_cast<float>(expected[k].x))
        << label << " corner " << k;
    EXPECT_FLOAT_EQ(call.corners[k].y, static_cast<float>(expected[k].y))
        << label << " corner " << k;
  }
}

// Twice the signed area of a recorded quad in screen coordinates (y down): positive when the
// corners run clockwise on screen, which is the order the 3D device draws.
inline double ScreenTurn(const support::FakePlatform::DrawCall& call) {
  double sum = 0.0;
  for (int k = 0; k < 4; ++k) {
    const ScreenPoint a = call.corners[k], b = call.corners[(k + 1) % 4];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum;
}

}  // namespace tandem::testing
