/*
 * Checks which image calls a body turns into, with their image numbers, opacities and corners. A
 * test puts a body into a RenderFixture, draws it through the shared Draw helper and reads back
 * what the fake platform recorded. Image numbers are written out, so they must change together
 * with the numbering in the image registry. Calls pile up in the platform, so tests that draw many
 * frames clear them before each one. The shock lightning at the end is drawn directly and also
 * depends on the world's wet particles.
 */
#include "render/body_drawing.h"

#include <set>

#include <gtest/gtest.h>

#include "render/render_fixture.h"

namespace tandem {
namespace {

using support::FakePlatform;
using testing::ExpectCorners;
using testing::ScreenTurn;
using testing::RenderFixture;

// One expected quad; the layers of a case are compared in the order in which they were drawn.
struct Layer {
  int image;
  int alpha;
};

// With the default camera and z, screen and world coordinates are the same. At z = 0.5 distances
// from the view centre (640, 512) are halved. Random colours come from the fixture's own world, so
// repeated calls continue one random sequence.
void Draw(RenderFixture& f, const Entity& e, int camX = 0, int camY = 0, double z = 0.0) {
  DrawEntity(f.platform, f.MakeTestView(camX, camY, z), f.game.images, f.game.sim.world.random, e);
}

// The camera at (20, 10) moves the box corner (100, 200) to (80, 190), which shows that the camera
// is subtracted.
TEST(DrawEntity, TheTypeChoosesTheImagesAndTheirOpacity) {
  struct Case {
    const char* type;
    std::vector<Layer> layers;
  };
  // A coloured wall or quad has two layers: the colour image, then 48 for walls or 49 for quads.
  // Blue is at place 2 of the colours that start at 28, hence 30. A colour that is not known gives
  // light blue, 33.
  const Case cases[] = {
      {"box", {{1, 255}}},
      {"box2", {{6, 255}}},
      {"wall", {{4, 255}}},
      {"aquarium", {{13, 50}}},
      {"latern", {{19, 100}}},
      {"quad", {{20, 255}}},
      {"start", {{10, 255}}},
      {"settings", {{11, 255}}},
      {"quit", {{12, 255}}},
      {"credits", {{200, 255}}},
      {"player", {{0, 255}, {0, 255}}},
      {"player2", {{5, 255}, {5, 255}}},
      {"poisonbox", {{13, 50}, {16, 150}}},
      {"wall_blue", {{30, 255}, {48, 255}}},
      {"mywall_red", {{33, 255}, {48, 255}}},  // colour from "ll_red": not a colour name
      {"quad_green", {{29, 255}, {49, 255}}},
      {"xquad_", {{33, 255}, {49, 255}}},
      {"warning", {{23, 255}}},
  };
  for (const Case& c : cases) {
    RenderFixture f;
    Draw(f, f.Box(c.type, 100, 200, 150, 250), 20, 10);
    const auto quads = f.Quads();
    // Must stop on a mismatch, since the loop indexes the layers by the number of quads.
    ASSERT_EQ(quads.size(), c.layers.size()) << c.type;
    for (size_t k = 0; k < quads.size(); ++k) {
      EXPECT_EQ(quads[k].image, c.layers[k].image) << c.type << " layer " << k;
      EXPECT_EQ(quads[k].alpha, c.layers[k].alpha) << c.type << " layer " << k;
    }
    const std::string type = c.type;
    // A warning has three corners, and the four-cornered quad is filled up by repeating the third.
    if (type == "warning") {
      ExpectCorners(quads[0], {{80, 190}, {130, 190}, {130, 240}, {130, 240}}, "triangle");
    } else {
      ExpectCorners(quads[0], {{80, 190}, {130, 190}, {130, 240}, {80, 240}}, type);
    }
  }
}

TEST(DrawEntity, APlayerShowsWhicheverWayItsCornersRun) {
  for (bool mirrored : {false, true}) {
    RenderFixture f;
    Entity& e = f.Box("player", 100, 200, 150, 250);
    // Swapping both pairs mirrors the box left to right and so reverses the direction its corners
    // run in. The comma keeps both swaps under the one condition.
    if (mirrored) std::swap(e.P(1)->p, e.P(2)->p), std::swap(e.P(3)->p, e.P(4)->p);
    Draw(f, e);
    const auto quads = f.Quads();
    ASSERT_EQ(quads.size(), 2u);
    // Exactly one of the two passes runs clockwise on screen and survives culling.
    EXPECT_NE(ScreenTurn(quads[0]) > 0.0, ScreenTurn(quads[1]) > 0.0) << mirrored;
  }
}

TEST(DrawEntity, ACustomImageNamedPlayerNeverReplacesThePlayersImage) {
  RenderFixture f;
  // Puts an entry named "player" with image 300 into the registry, where a lookup by name could
  // find it; the drawing must still use image 0.
  RegisterImage(f.platform, f.game.images, "bmps\\custom\\player.bmp", 300, 255, "player");
  Draw(f, f.Box("player", 100, 200, 150, 250));
  for (const auto& quad : f.Quads()) EXPECT_EQ(quad.image, 0);
}

// The size is 32 * 0.5 = 16, and half of that is taken off the projected centre, giving the corner
// (682, 554). A pin is drawn as an image with a size, not as a quad between particles.
TEST(DrawEntity, APinIsItsImageScaledAndCentredOnTheFirstParticle) {
  RenderFixture f;
  Entity& pin = f.Body("pin", {{740, 612}}, {740, 612});
  Draw(f, pin, 0, 0, 0.5);  // projects to (690, 562); the fake images are 32 x 32
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, 2);
  EXPECT_EQ(images[0].alpha, 250);
  EXPECT_EQ(images[0].width, 16);
  EXPECT_EQ(images[0].height, 16);
  EXPECT_EQ(images[0].x, 690 - 8);
  EXPECT_EQ(images[0].y, 562 - 8);
}

// Each quad covers two steps of the outline, so eight particles give three quads plus a closing
// one. The closing quad starts at P7, not P8, and so overlaps the one before. Image 3 at alpha 90
// stands in for the unknown type.
TEST(DrawEntity, AnUnregisteredTypeIsFannedAroundItsCentre) {
  RenderFixture f;
  std::vector<Vec2> points;
  for (int k = 1; k <= 8; ++k) points.push_back({100.0 * k, 10.0 * k});
  Entity& e = f.Body("strange", points, {450, 45});
  Draw(f, e);
  const auto quads = f.Quads();
  ASSERT_EQ(quads.size(), 4u);
  const Vec2 c{450, 45};
  // Counts from 1, like Entity::P, while the vector counts from 0.
  auto p = [&](int k) { return points[k - 1]; };
  ExpectCorners(quads[0], {c, p(2), p(3), p(4)}, "(c, P2, P3, P4)");
  ExpectCorners(quads[1], {c, p(4), p(5), p(6)}, "(c, P4, P5, P6)");
  ExpectCorners(quads[2], {c, p(6), p(7), p(8)}, "(c, P6, P7, P8)");
  ExpectCorners(quads[3], {c, p(7), p(1), p(2)}, "closing (c, P7, P1, P2)");
  for (const auto& quad : quads) {
    EXPECT_EQ(quad.image, 3);
    EXPECT_EQ(quad.alpha, 90);
  }
}

// The minimum is four particles for box shapes, three for a warning and two for a type without a
// name. The check counts calls of every kind, so a body that is too small must leave no trace at
// all.
TEST(DrawEntity, ABodyWithTooFewParticlesForItsShapeIsNotDrawn) {
  struct Case {
    const char* type;
    int particles;
    size_t calls;
  };
  const Case cases[] = {{"box", 3, 0},      {"box", 4, 1},     {"player", 3, 0},
                        {"wall_red", 3, 0}, {"warning", 2, 0}, {"warning", 3, 1},
                        {"pin", 0, 0},      {"", 1, 0},        {"", 2, 1},
                        {"poisonbox", 3, 0}};
  for (const Case& c : cases) {
    RenderFixture f;
    std::vector<Vec2> points;
    for (int k = 0; k < c.particles; ++k) points.push_back({10.0 * k, 5.0 * k});
    Draw(f, f.Body(c.type, points, {0, 0}));
    EXPECT_EQ(f.platform.calls.size(), c.calls) << c.type << " " << c.particles;
  }
}

TEST(DrawEntity, ARandomColouredWallTakesANewColourEveryFrame) {
  RenderFixture f;
  Entity& e = f.Box("wall_random", 100, 200, 150, 250);
  std::set<int> colours;
  for (int frame = 0; frame < 40; ++frame) {
    // Without this, at(0) below would keep returning the first frame's colour.
    f.platform.calls.clear();
    Draw(f, e);
    const int image = f.Quads().at(0).image;
    EXPECT_GE(image, 28);
    EXPECT_LE(image, 42);
    colours.insert(image);
  }
  // Kept far below the 15 possible colours, because the choice is random and repeats are normal.
  EXPECT_GT(colours.size(), 3u);
}

// Each of the four edges gets three lines, so a dry frame has 12; a bolt adds three more, which
// makes 15.
TEST(DrawShockLightning, LightsEveryOutlineEdgeAndThrowsBoltsOnlyInWater) {
  RenderFixture f;
  Entity& e = f.Box("player", 100, 200, 150, 250);  // four outline edges
  const View view = f.MakeTestView(0, 0, 0.0);
  int bolts = 0;
  for (int frame = 0; frame < 200; ++frame) {
    f.platform.calls.clear();
    DrawShockLightning(f.platform, view, f.game.sim.world, f.game.sim.world.random, e);
    EXPECT_EQ(f.platform.CallsOf("line").size(), 12u);  // dry: never a bolt
  }
  // Marks the third corner as wet; from here on bolts are possible.
  f.game.sim.world.wetParticles.push_back({e.P(3), nullptr});
  for (int frame = 0; frame < 200; ++frame) {
    f.platform.calls.clear();
    DrawShockLightning(f.platform, view, f.game.sim.world, f.game.sim.world.random, e);
    const auto lines = f.platform.CallsOf("line");
    ASSERT_TRUE(lines.size() == 12u || lines.size() == 15u);
    if (lines.size() == 15u) {
      // The bolt's lines come after the 12 edge lines, so index 12 is its first.
      ++bolts;
      // The bolt starts at the centre (125, 225), give or take the jag.
      EXPECT_LE(std::abs(lines[12].x - 125), 5);
      EXPECT_LE(std::abs(lines[12].y - 225), 5);
    }
    // Brightness may vary from line to line, but blue stays 77 above red, for edges and bolts
    // alike.
    for (const auto& line : lines) EXPECT_EQ(line.color.b - line.color.r, 77);
  }
  // One in eight of 200 frames is about 25 bolts; the limits are wide so that chance alone does
  // not fail the test.
  EXPECT_GT(bolts, 5);   // about one frame in eight
  EXPECT_LT(bolts, 60);
}

}  // namespace
}  // namespace tandem
