/*
 * Checks what RenderFrame draws, and in which order, by reading the calls that a fake platform
 * records instead of drawing them. A test sets up the game state, renders a frame and then picks
 * out calls by kind, image, position or colour. SceneFixture supplies a scene with something in
 * each layer for the tests on order and switches; the others build just what they need on
 * RenderFixture. The record has to be cleared between two frames wherever a test counts calls of
 * both.
 */
#include "shell/render_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "level/level_objects.h"
#include "render/render_fixture.h"
#include "script/messages.h"

namespace tandem {
namespace {

using support::FakePlatform;
using testing::RenderFixture;

// Lies apart from the other image numbers looked for here, which end at 67, so a light's calls
// can't be mistaken for another layer's.
constexpr int kLightBase = 100;

// A scene with one object of every drawn layer: a region, a lamp with its light, a box in range,
// a trail, a water space, a half-space, an effect with a piece of debris, a snowflake, a marker,
// and both players.
struct SceneFixture : RenderFixture {
  SceneFixture() {
    game.sim.level.regions.push_back({100, 100, 200, 200, 0, 1, ""});
    Entity& lamp = Box("latern", 490, 490, 510, 510);
    // Its centre (610, 490) is about 110 from the lamp's (500, 500), inside the light's range of
    // 400, so the light has a body to draw a shaft for.
    Entity& box = Box("box", 590, 470, 630, 510);
    Entity& p1 = Box("player", 300, 300, 350, 350);
    Entity& p2 = Box("player2", 400, 300, 450, 350);
    // Entity numbers start at 1 and the players are the last two boxes made, so of four they are 3
    // and 4. A box added after them would shift these numbers.
    game.sim.players[0].entity = game.sim.world.entityCount - 1;
    game.sim.players[1].entity = game.sim.world.entityCount;
    (void)p1;
    (void)p2;
    Light light;
    light.image = kLightBase;
    // The light and the marker keep pointers into the world's entities, so they are made after the
    // last box and must not outlive the world.
    light.pos = &lamp.center;
    light.range = 400;
    light.parent = &lamp;
    game.sim.level.lights.push_back(light);
    WaterSpace w;
    w.p = {0, 800};
    w.v = {1, 0};
    // Y grows downwards on the screen, so this normal points up, out of the water.
    w.n = {0, -1};
    w.type = "blue";
    game.sim.world.waterSpaces.push_back(w);
    HalfSpace h;
    h.p = {0, 900};
    h.v = {1, 0};
    h.n = {0, -1};
    h.type = "grass";
    game.sim.world.halfSpaces.push_back(h);
    game.sim.level.markers.push_back({&box, 67});
    // The trail follows mouseWorld, so a test can move its target by setting that field. 62 is the
    // image its quads are found by.
    CreateTrail(game.sim.effectState.trails, FollowMouse(game.sim.camera.mouseWorld), 5, 2, 62);
    Effect flame;
    flame.life = 20;
    game.sim.effectState.effects.Append(flame);
    CreateEffectParticle(game.sim.effectState.particles, 10, 10, 0, 0, 3);
    WeatherParticle flake;
    flake.image = 65;
    game.sim.effectState.weatherParticles.Append(flake);
  }

  void Render(double z = 0.0) {
    // With the camera at the origin, and no zoom by default, the scene is drawn where its
    // coordinates say.
    game.sim.camera.cameraPos = {0, 0};
    RenderFrame(game, 0, 0, z);
  }

  // Index of the first call matching, or -1.
  int IndexOf(const std::string& kind, int image) const {
    for (size_t k = 0; k < platform.calls.size(); ++k) {
      const auto& call = platform.calls[k];
      if (call.kind == kind && (image < 0 || call.image == image)) return static_cast<int>(k);
    }
    return -1;
  }
  // As in IndexOf, a negative image matches any image.
  int CountOf(const std::string& kind, int image) const {
    return static_cast<int>(std::count_if(
        platform.calls.begin(), platform.calls.end(), [&](const FakePlatform::DrawCall& c) {
          return c.kind == kind && (image < 0 || c.image == image);
        }));
  }
};

TEST(RenderFrame, DrawsTheLayersInTheirFixedOrder) {
  SceneFixture f;
  f.Render();
  const auto& calls = f.platform.calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, "clear");
  EXPECT_EQ(calls.back().kind, "flip");
  // Each entry is the index of the layer's first call. Strictly rising indices mean that a later
  // layer is painted over an earlier one.
  const int order[] = {
      f.IndexOf("quad", 21),               // region
      f.IndexOf("image", kLightBase + 4),  // light glow
      f.IndexOf("quad", kLightBase),       // shaft
      f.IndexOf("quad", 19),               // lamp body
      f.IndexOf("quad", 1),                // box body
      f.IndexOf("quad", 0),                // player 1
      f.IndexOf("quad", 62),               // trail
      f.IndexOf("quad", 30),               // water space
      f.IndexOf("quad", 40),               // half-space fill
      f.IndexOf("quad", 9),                // half-space band
      f.IndexOf("image", 50),              // effect
      f.IndexOf("image", 53),              // debris
      f.IndexOf("image", 65),              // weather particle
      f.IndexOf("image", 67),              // marker
      f.IndexOf("text", -1),               // status text
  };
  for (size_t k = 0; k < std::size(order); ++k) {
    // Without this check a missing layer could go unnoticed: its -1 is less than the index of the
    // layer after it.
    EXPECT_GE(order[k], 0) << "layer " << k << " missing";
    if (k > 0) {
      EXPECT_LT(order[k - 1], order[k]) << "layer " << k;
    }
  }
}

// Trails age in the simulation's step, so drawing leaves them as they are, weather shown or not.
TEST(RenderFrame, WithoutWeatherTrailsAndWeatherParticlesAreNotDrawnButEffectsAre) {
  SceneFixture f;
  f.game.display.showWeather = 0;
  // The target moves away from where the trail was made, so a step of aging would pull its points
  // along and show in the last check.
  f.game.sim.camera.mouseWorld = {70, 80};
  f.Render();
  EXPECT_EQ(f.CountOf("quad", 62), 0);
  EXPECT_EQ(f.CountOf("image", 50), 1);
  EXPECT_EQ(f.CountOf("image", 65), 0);
  f.game.display.showWeather = 1;
  // The record needs no clearing here: the first frame added no call with image 62 or 65, so both
  // counts below belong to this frame.
  f.Render();
  EXPECT_EQ(f.CountOf("quad", 62), 2);
  EXPECT_EQ(f.CountOf("image", 65), 1);
  EXPECT_EQ(f.game.sim.effectState.trails[0].Point(2).x, 0.0f) << "drawing aged a trail";
}

TEST(RenderFrame, TheSwitchesHideTheirLayersOnly) {
  struct Case {
    const char* label;
    int8_t textures, weather, water, wireframe;
    bool bodies, lights, water_drawn, constraintLines;
  };
  // The first four numbers are the switches, the four flags what should be seen. Lights go out
  // together with the bodies when textures are off, and constraint lines appear with the wireframe
  // alone.
  const Case cases[] = {
      {"all on", 1, 1, 1, 0, true, true, true, false},
      {"no textures, wireframe", 0, 1, 1, 1, false, false, true, true},
      {"no water", 1, 1, 0, 0, true, true, false, false},
      {"no weather", 1, 0, 1, 0, true, true, true, false},
  };
  for (const Case& c : cases) {
    SceneFixture f;
    // Must differ from black, or the clear colour could not show whether the weather's background
    // was used.
    f.game.sim.weather.background = {40, 30, 0};
    f.game.display.showTextures = c.textures;
    f.game.display.showWeather = c.weather;
    f.game.display.showWater = c.water;
    f.game.display.showWireframe = c.wireframe;
    f.Render();
    EXPECT_EQ(f.IndexOf("quad", 1) >= 0, c.bodies) << c.label;
    EXPECT_EQ(f.IndexOf("image", kLightBase + 4) >= 0, c.lights) << c.label;
    EXPECT_EQ(f.IndexOf("quad", 30) >= 0, c.water_drawn) << c.label;
    EXPECT_EQ(f.CountOf("line", -1) > 0, c.constraintLines) << c.label;
    // Regions, half-spaces and markers are drawn whatever the switches say.
    EXPECT_GE(f.IndexOf("quad", 21), 0) << c.label;
    EXPECT_GE(f.IndexOf("quad", 40), 0) << c.label;
    EXPECT_GE(f.IndexOf("image", 67), 0) << c.label;
    // The clear comes first in a frame, so its colour is the background: black when weather is
    // hidden.
    const Color clear = f.platform.calls.front().color;
    const Color expected = c.weather ? Color{40, 30, 0} : Color{0, 0, 0};
    EXPECT_EQ(clear.r, expected.r) << c.label;
    EXPECT_EQ(clear.g, expected.g) << c.label;
  }
}

TEST(RenderFrame, WireframeColoursWorldOwnedTouchingAndOtherConstraints) {
  RenderFixture f;
  Entity& box = f.Box("box", 100, 100, 150, 150);  // 4 outline edges, 2 world-owned braces
  box.P(1)->touching = 1;
  box.P(2)->touching = 1;  // the edge P2-P1 touches on both ends
  f.game.display.showWireframe = 1;
  RenderFrame(f.game, 0, 0, 0.0);
  // The three colours exclude one another and cover the box's six constraints: 2 braces, 1 edge
  // touching at both ends and 3 other edges. An edge with one touching end stays white.
  int blue = 0, red = 0, white = 0;
  for (const auto& line : f.platform.CallsOf("line")) {
    if (line.color.b == 255 && line.color.r == 0) ++blue;
    if (line.color.r == 255 && line.color.g == 0) ++red;
    if (line.color.r == 255 && line.color.g == 255 && line.color.b == 255) ++white;
  }
  EXPECT_EQ(blue, 2);
  EXPECT_EQ(red, 1);
  EXPECT_EQ(white, 3);
}

TEST(RenderFrame, AWorldOwnedLinkBetweenTwoBodiesIsAlwaysDrawnButABraceIsNot) {
  RenderFixture f;
  Entity& a = f.Box("box", 100, 100, 150, 150);
  Entity& b = f.Box("box", 300, 100, 350, 150);
  // The world owns this link as it owns the braces, but its ends lie on different bodies, and that
  // is what gets it drawn.
  CreateConstraint(f.game.sim.world, &f.game.sim.world.WorldEntity(), a.P(2), b.P(1), 1.0f);
  f.game.display.showTextures = 0;
  RenderFrame(f.game, 0, 0, 0.0);
  const auto lines = f.platform.CallsOf("line");
  // The two boxes also have four braces between them, so a single line shows that those were left
  // out.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].color.r, 209);
  EXPECT_EQ(lines[0].color.g, 134);
  EXPECT_EQ(lines[0].color.b, 78);
  // For a line the width field holds the x of its far end: from 150 to 300, where a length would
  // be 150.
  EXPECT_EQ(lines[0].x, 150);
  EXPECT_EQ(lines[0].width, 300);
}

TEST(RenderFrame, StatusTextShowsFpsLevelAndPlayerOnesRoundedCentre) {
  RenderFixture f;
  Entity& p1 = f.Box("player", 0, 0, 10, 10);
  // Set by hand to values unlike the box's own middle, so the text must come from the stored
  // centre.
  p1.center = {-12.4, 340.5};
  f.game.sim.players[0].entity = 1;
  f.game.shell.fps = 59;
  f.game.sim.progress.levelPath = "levels\\world_1.lvl";
  RenderFrame(f.game, 0, 0, 0.0);
  // Status lines start at x = 0, one at each height, so y is enough to tell them apart.
  std::map<int, std::string> byY;
  for (const auto& text : f.platform.CallsOf("text")) {
    if (text.x == 0) byY[text.y] = text.text;
  }
  EXPECT_EQ(byY[0], "fps : 59");
  EXPECT_EQ(byY[25], "levels\\world_1.lvl");
  EXPECT_EQ(byY[50], "-12/340");  // halves go to the even neighbour
}

// Text sits on black boxes until a tip is on screen; from the tips on, the rest of the 2D pass
// draws its text transparent (the trigger debug view keeps its black background).
TEST(RenderFrame, ATipOnScreenMakesTheRestOfTheTextTransparent) {
  for (bool tip : {false, true}) {
    SCOPED_TRACE(tip ? "with a tip" : "without a tip");
    RenderFixture f;
    f.game.display.showTriggerDebug = 1;
    AddMessage(f.game.sim.board, "note", 100, 255, 255, 255);
    if (tip) CreateTip(f.game.sim.board, "hint", 100, 255, 255, 255);
    RenderFrame(f.game, 0, 0, 0.0);
    int status = 0, debug = 0;
    for (const auto& text : f.platform.CallsOf("text")) {
      if (text.text == "hint") {
        EXPECT_TRUE(text.transparent);
      } else if (text.text == "vars" || text.text == "events" || text.text == "triggers") {
        EXPECT_FALSE(text.transparent) << text.text;
        ++debug;
      } else {
        EXPECT_EQ(text.transparent, tip) << text.text;
        if (text.x == 0 && text.y <= 50) ++status;
      }
    }
    // The counts make sure the loop met the three status lines and the three debug headings; with
    // no text drawn its checks would pass unseen.
    EXPECT_EQ(status, 3);
    EXPECT_EQ(debug, 3);
  }
}

TEST(RenderFrame, ShowsTheNewestTwentyFiveMessagesFromLine450) {
  RenderFixture f;
  for (int k = 0; k < 30; ++k)
    AddMessage(f.game.sim.board, "m" + std::to_string(k), 100, 255, 0, 0);
  RenderFrame(f.game, 0, 0, 0.0);
  std::vector<FakePlatform::DrawCall> messages;
  for (const auto& text : f.platform.CallsOf("text")) {
    // Picks the messages by their first letter, so no other text in this frame may begin with m.
    if (text.text[0] == 'm') messages.push_back(text);
  }
  ASSERT_EQ(messages.size(), 25u);
  EXPECT_EQ(messages.front().text, "m5");
  EXPECT_EQ(messages.front().y, 450);
  EXPECT_EQ(messages.back().text, "m29");
  // Lines are 18 apart: 450 + 24 * 18 = 882 for the 25th.
  EXPECT_EQ(messages.back().y, 882);
  EXPECT_EQ(messages.back().color.r, 255);
}

TEST(RenderFrame, TheParticleViewAndTheCursorFollowTheirSwitches) {
  RenderFixture f;
  f.Box("box", 100, 200, 150, 250);
  f.platform.mouseX = 40;
  f.platform.mouseY = 60;
  f.game.sim.camera.cameraPos = {0, 0};
  f.game.display.showCursor = 0;
  RenderFrame(f.game, 10, 20, 0.5);
  EXPECT_TRUE(f.platform.CallsOf("box").empty());
  // Starts a new record, so that the boxes counted below belong to the second frame.
  f.platform.calls.clear();
  f.game.display.showParticles = 1;
  f.game.display.showCursor = 1;
  RenderFrame(f.game, 10, 20, 0.5);
  const auto boxes = f.platform.CallsOf("box");
  // Two boxes for the cursor and one for each of the four corners, which is why the corners begin
  // at index 2.
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_EQ(boxes[0].x, 38);  // cursor first
  // The particle squares ignore the zoom: (100 - 10 - 1, 200 - 20 - 1).
  EXPECT_EQ(boxes[2].x, 89);
  EXPECT_EQ(boxes[2].y, 179);
  // Three wide from 89, so the square is centred on 90, the corner's x less the camera's 10.
  EXPECT_EQ(boxes[2].width, 3);
  EXPECT_EQ(boxes[2].color.g, 0);
}

TEST(RenderFrame, ShockLightningForAPlayerHoldingTheShockKeyUnlessDisabled) {
  RenderFixture f;
  f.Box("player", 100, 100, 150, 150);
  f.game.sim.players[0].entity = 1;
  f.game.keyMap.Set("shock", 54);
  f.platform.heldKeys = {54};
  RenderFrame(f.game, 0, 0, 0.0);
  EXPECT_EQ(f.platform.CallsOf("line").size(), 12u);
  // Without this the 12 lines of the first frame would still be there. The key stays held, so
  // shockDisabled alone makes the difference.
  f.platform.calls.clear();
  f.game.sim.players[0].shockDisabled = 1;
  RenderFrame(f.game, 0, 0, 0.0);
  EXPECT_TRUE(f.platform.CallsOf("line").empty());
}

TEST(RenderFrame, ARefusedImagePassEndsTheGameWithAMessage) {
  RenderFixture f;
  f.platform.imagePassOk = false;
  EXPECT_THROW(RenderFrame(f.game, 0, 0, 0.0), GameExit);
  // These are message boxes, not the box draw calls of the tests above. The player is told and the
  // platform released before GameExit leaves RenderFrame.
  ASSERT_EQ(f.platform.boxes.size(), 1u);
  EXPECT_EQ(f.platform.boxes[0].title, "Error");
  EXPECT_EQ(f.platform.boxes[0].text, "command error : Start3D() !");
  EXPECT_TRUE(f.platform.released);
}

}  // namespace
}  // namespace tandem

namespace tandem {
namespace {

// A watched solution is labelled "replay" at the top of the screen, with the way out below it.
TEST(RenderFrame, AWatchedSolutionIsLabelledReplay) {
  for (bool watching : {false, true}) {
    testing::RenderFixture f;
    f.game.shell.watching = watching;
    RenderFrame(f.game, 0, 0, 0.0);
    std::vector<std::string> texts;
    for (const auto& text : f.platform.CallsOf("text")) {
      // Leaves out the status lines, which lie at the same height but start at x = 0.
      if (text.y < 80 && text.x > 0) texts.push_back(text.text);
    }
    if (watching) {
      // Comparing whole lists also checks the order and that nothing else is drawn up there.
      EXPECT_EQ(texts, (std::vector<std::string>{"replay", "Escape: back to the menu"}));
    } else {
      EXPECT_TRUE(texts.empty());
    }
  }
}

}  // namespace
}  // namespace tandem
