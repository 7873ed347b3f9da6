/*
 * Feeds key presses to the per-frame update of the two players and checks what it leaves behind:
 * spin speeds, side lengths, stiffness, corner positions, camera settings and liquid boxes. Most
 * tests set held and released keys on the fake platform, call UpdatePlayer1 or UpdatePlayer2 once,
 * and compare with positions copied beforehand. The jump and roll tests also run body repair and
 * physics, because a jump gives an impulse only when an earlier physics step has left contacts. A
 * last test works on level text instead and checks which bodies are refused as players.
 */
#include "gameplay/player_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include "gameplay/player_fixture.h"
#include "physics/construction.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

using testing::kA;
using testing::kD;
using testing::kDown;
using testing::kLeft;
using testing::kRight;
using testing::kS;
using testing::kUp;
using testing::kW;
using testing::BoxLines;
using testing::PlayerFixture;

// A failed load stops a test before its body runs, so the tests can use both players' bodies
// without checking them first.
class PlayerControl : public ::testing::Test, public PlayerFixture {
 protected:
  void SetUp() override { ASSERT_TRUE(Start()); }

  // The index counts from the start of the spin list and has to lie inside it, so this must not be
  // called once a test has emptied the list.
  Spin& SpinOf(int player) {
    return *std::next(game.sim.world.spins.begin(), game.sim.players[player].spinIndex);
  }

  // Corners are numbered from 1 but the result from 0, so element 0 is corner 1. The values are
  // copies and stay as they were when the body moves later.
  std::vector<Vec2> Points(const Entity& body, bool old = false) const {
    std::vector<Vec2> points;
    for (int k = 1; k <= body.particleCount; ++k) {
      points.push_back(old ? body.P(k)->oldp : body.P(k)->p);
    }
    return points;
  }

  // Stiffness of every constraint starting at the body, the grab left out.
  std::set<float> BodyStiffness(int player) {
    // A set folds equal values together, so comparing it with a single number says that all
    // collected constraints share that stiffness.
    std::set<float> values;
    const Entity& body = Body(player);
    for (int k = 1; k <= game.sim.world.constraintCount; ++k) {
      const Constraint& c = game.sim.world.constraints[k];
      // Matching on the first particle's parent also takes in the two diagonals, which BoxLines
      // writes with the world entity as their owner.
      if (&c == game.sim.players[player].grab || c.p1->parent->id != body.id) continue;
      values.insert(c.e);
    }
    return values;
  }
};

// Between 64 and 128 neighbouring floats lie about 0.0000076 apart, so a constant typed with seven
// digits could land one float away from the true root. Comparing as floats rules that out.
TEST(BodyShapeConstants, DiagonalsAreTheNearestFloatsOfTheirExactLengths) {
  EXPECT_EQ(70.71068f, static_cast<float>(50.0 * std::sqrt(2.0)));
  EXPECT_EQ(79.05694f, static_cast<float>(std::sqrt(6250.0)));
}

// The steering keys of player 1 for one frame: roll, shape, stiffness and the jump latch.
TEST_F(PlayerControl, SteeringKeysSetRollShapeAndStiffness) {
  struct Case {
    const char* name;
    std::vector<int> held;
    float speed;
    double push;
    bool sliding;
    float stiffness;
    uint8_t latch;
  };
  // The rows fix which key wins: slide beats both rolling and jumping, and right beats left. A
  // held slide therefore gives speed 0, no push and stiffness 0.1 whatever else is down.
  const Case cases[] = {
      {"nothing", {}, 0.0f, 0.0, false, 0.01f, 0},
      {"right", {kRight}, 0.5f, 0.05, false, 0.01f, 0},
      {"left", {kLeft}, -0.5f, -0.05, false, 0.01f, 0},
      {"left and right roll right", {kLeft, kRight}, 0.5f, 0.05, false, 0.01f, 0},
      {"left while sliding", {kLeft, kDown}, 0.0f, 0.0, true, 0.1f, 0},
      {"right while sliding", {kRight, kDown}, 0.0f, 0.0, true, 0.1f, 0},
      {"jump", {kUp}, 0.0f, 0.0, false, 0.5f, 1},
      {"jump while sliding does nothing", {kUp, kDown}, 0.0f, 0.0, true, 0.1f, 0},
      {"jump while rolling", {kUp, kRight}, 0.5f, 0.05, false, 0.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start());
    // Each row starts with a jump available, whatever the row before left in the latch.
    game.sim.players[0].jumpLatch = 0;
    // No row expects 3, so the rows that expect 0 pass only if the update really writes the zero.
    SpinOf(0).speed = 3.0f;
    Entity& body = Body(0);
    const auto before = Points(body);
    const auto oldBefore = Points(body, true);
    platform.heldKeys = std::set<int>(c.held.begin(), c.held.end());
    platform.releasedKeys.clear();

    UpdatePlayer1(PlayersOf(game));

    EXPECT_EQ(SpinOf(0).speed, c.speed);
    const auto after = Points(body);
    for (size_t k = 0; k < after.size(); ++k) {
      // The expected value repeats the same double addition, so an exact comparison holds without
      // a tolerance.
      EXPECT_EQ(after[k].x, before[k].x + c.push);
      EXPECT_EQ(after[k].y, before[k].y);
    }
    EXPECT_EQ(Points(body, true), oldBefore) << "no ground, so the jump gives no impulse";
    // Sliding flattens the box: one pair of opposite sides grows from 50 to 70 while the other
    // shrinks to 25, and both diagonals change with them.
    const float sides13 = c.sliding ? 70.0f : 50.0f;
    const float sides24 = c.sliding ? 25.0f : 50.0f;
    const float diagonal = c.sliding ? 79.05694f : 70.71068f;
    EXPECT_EQ(body.C(1)->length, sides13);
    EXPECT_EQ(body.C(3)->length, sides13);
    EXPECT_EQ(body.C(2)->length, sides24);
    EXPECT_EQ(body.C(4)->length, sides24);
    EXPECT_EQ(game.sim.players[0].diagonal1->length, diagonal);
    EXPECT_EQ(game.sim.players[0].diagonal2->length, diagonal);
    EXPECT_EQ(body.f, c.sliding ? 0.0f : 3.0f);
    EXPECT_EQ(BodyStiffness(0), std::set<float>{c.stiffness});
    EXPECT_EQ(game.sim.players[0].grab->e, 0.0f);
    EXPECT_EQ(game.sim.players[0].jumpLatch, c.latch);
    // Player 1's keys leave player 2 alone.
    EXPECT_EQ(SpinOf(1).speed, 0.0f);
  }
}

// With the list empty a player's spinIndex refers to nothing. The update must then leave out the
// sideways push as well as the spin, even with a roll key held.
TEST_F(PlayerControl, WithoutSpinsNobodyRolls) {
  game.sim.world.spins.clear();
  const auto before = Points(Body(0));
  const auto before2 = Points(Body(1));
  Keys({kRight, kA});
  UpdatePlayer1(PlayersOf(game));
  UpdatePlayer2(PlayersOf(game));
  EXPECT_EQ(Points(Body(0)), before);
  EXPECT_EQ(Points(Body(1)), before2);
}

// Runs frames with the keys given per frame and counts the frames in which player 1's steering
// changed the body's previous positions (a jump impulse).
int CountImpulses(PlayerFixture& f, int frames, std::initializer_list<int> held,
                  std::initializer_list<int> releasedOnFirst = {}) {
  int impulses = 0;
  for (int i = 0; i < frames; ++i) {
    f.Keys(held, i == 0 ? releasedOnFirst : std::initializer_list<int>{});
    // The steps keep the order of PlayerFixture::Frame, written out here so that the comparison
    // encloses UpdatePlayer1 alone. Repair and physics may move the corners too and must not be
    // counted.
    RepairPlayerBody(f.game.sim.world, f.game.sim.players[0], f.game.sim.world.random);
    Entity& body = f.Body(0);
    const Vec2 old = body.P(1)->oldp;
    UpdatePlayer1(PlayersOf(f.game));
    // Rolling shifts only the current positions, so a changed previous position means a jump.
    // Corner 1 stands for the whole body, since a jump shifts all corners.
    if (!(body.P(1)->oldp == old)) ++impulses;
    UpdatePlayer2(PlayersOf(f.game));
    RepairPlayerBody(f.game.sim.world, f.game.sim.players[1], f.game.sim.world.random);
    StepPhysics(f.game.sim.world);
  }
  return impulses;
}

TEST_F(PlayerControl, HoldingJumpOnTheGroundGivesOneImpulsePerPress) {
  // The update looks for ground before the frame's physics runs, so the contacts have to come from
  // earlier frames.
  for (int i = 0; i < 30; ++i) Frame();
  ASSERT_GT(game.sim.world.contactCount, 0) << "the body rests on the floor";
  Entity& body = Body(0);
  const auto old = Points(body, true);

  Keys({kUp});
  UpdatePlayer1(PlayersOf(game));
  // Only floor contacts: the impulse is straight up, strength 7.
  const auto kicked = Points(body, true);
  for (size_t k = 0; k < old.size(); ++k) {
    EXPECT_EQ(kicked[k].x, old[k].x);
    // Y grows downwards and motion is the current position minus the previous one. Moving the
    // previous position 7 down thus sends the body 7 up in the next step.
    EXPECT_EQ(kicked[k].y, old[k].y + 7.0);
  }
  StepPhysics(game.sim.world);

  // Held through the flight and the landing: no second jump, stiff all along.
  EXPECT_EQ(CountImpulses(*this, 120, {kUp}), 0);
  EXPECT_EQ(BodyStiffness(0), std::set<float>{0.5f});
  EXPECT_EQ(game.sim.players[0].jumpLatch, 1);
  EXPECT_GT(game.sim.world.contactCount, 0) << "landed again";

  // Released and pressed again: one more jump.
  EXPECT_EQ(CountImpulses(*this, 1, {}, {kUp}), 0);
  EXPECT_EQ(game.sim.players[0].jumpLatch, 0);
  EXPECT_EQ(BodyStiffness(0), std::set<float>{0.01f});
  // The body stands on the floor again, so the jump comes at once and the remaining frames show
  // that the latch blocks a second one.
  EXPECT_EQ(CountImpulses(*this, 60, {kUp}), 1);
}

TEST_F(PlayerControl, JumpPressedInTheAirSetsTheLatchWithoutAnImpulse) {
  // Lift both players 300 pixels: nothing touches in the first frame.
  for (int k = 1; k <= game.sim.world.particleCount; ++k) {
    // Both positions move by the same amount, because shifting p alone would count as a speed of
    // 300 pixels a frame.
    game.sim.world.particles[k].p.y -= 300;
    game.sim.world.particles[k].oldp.y -= 300;
  }
  EXPECT_EQ(CountImpulses(*this, 1, {kUp}), 0);
  EXPECT_EQ(game.sim.players[0].jumpLatch, 1);
  // Still held after landing: the press was used up in the air.
  EXPECT_EQ(CountImpulses(*this, 100, {kUp}), 0);
  EXPECT_GT(game.sim.world.contactCount, 0);
  EXPECT_EQ(CountImpulses(*this, 1, {}, {kUp}), 0);
  EXPECT_EQ(CountImpulses(*this, 1, {kUp}), 1);
}

TEST_F(PlayerControl, RollingMovesTheBodyAlongTheFloor) {
  for (int i = 0; i < 10; ++i) Frame();
  const double startX = Body(0).center.x;
  const double start2 = Body(1).center.x;
  // The direct push adds up to only 120 * 0.05 = 6 units, so passing the limit of 10 needs motion
  // that builds up from frame to frame.
  for (int i = 0; i < 120; ++i) Frame({kLeft, kD});
  EXPECT_LT(Body(0).center.x, startX - 10.0);
  EXPECT_GT(Body(1).center.x, start2 + 10.0);
  EXPECT_EQ(SpinOf(0).speed, -0.5f);
  EXPECT_EQ(SpinOf(1).speed, 0.5f);
}

TEST_F(PlayerControl, PlayerTwoSteersItsOwnBodyWithItsOwnKeys) {
  const auto before = Points(Body(1));
  const auto before1 = Points(Body(0));
  Keys({kA, kS, kW});
  UpdatePlayer2(PlayersOf(game));
  EXPECT_EQ(Points(Body(0)), before1);
  EXPECT_EQ(SpinOf(1).speed, 0.0f) << "slide held";
  EXPECT_EQ(Body(1).C(1)->length, 70.0f);
  EXPECT_EQ(BodyStiffness(1), std::set<float>{0.1f});

  // The earlier copy still serves as the starting point because the slide changed lengths and
  // stiffness but moved no corner.
  Keys({kA});
  UpdatePlayer2(PlayersOf(game));
  const auto after = Points(Body(1));
  for (size_t k = 0; k < after.size(); ++k) EXPECT_EQ(after[k].x, before[k].x - 0.05);
  EXPECT_EQ(SpinOf(1).speed, -0.5f);
}

TEST_F(PlayerControl, PlayerTwoKeyOneReversesAllMotionAndKeyTwoSwitchesGravity) {
  World& world = game.sim.world;
  // BoxLines gives each particle equal current and previous positions, so without some frames of
  // motion a swap of the two would not show.
  for (int i = 0; i < 3; ++i) Frame();
  std::vector<std::pair<Vec2, Vec2>> before;
  for (int k = 1; k <= world.particleCount; ++k) {
    before.push_back({world.particles[k].p, world.particles[k].oldp});
  }
  // The odd x value shows that the switch touches only the vertical part.
  world.gravity = {0.25, 1.0};
  // Code 3 acts while held and takes gravity away; code 2 acts on release and swaps the positions.
  // Letting go of 3 brings gravity back in the next update.
  Keys({3}, {2});
  UpdatePlayer2(PlayersOf(game));
  for (int k = 1; k <= world.particleCount; ++k) {
    EXPECT_EQ(world.particles[k].p, before[k - 1].second);
    EXPECT_EQ(world.particles[k].oldp, before[k - 1].first);
  }
  EXPECT_EQ(world.gravity.x, 0.25);
  EXPECT_EQ(world.gravity.y, 0.0);
  Keys({});
  UpdatePlayer2(PlayersOf(game));
  EXPECT_EQ(world.gravity.y, 1.0);
}

TEST_F(PlayerControl, CameraKeysStepTheModeOnRelease) {
  Camera& camera = game.sim.camera;
  Keys({25});  // held only: nothing happens
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(camera.cameraMode, 1);

  // P and C each step the mode 1 -> 2 -> 3 -> 1.
  const int expectedModes[] = {3, 2, 3, 2};
  // Two keys released in one frame make two steps. From mode 1 the first pair gives 3, the next
  // wraps through 1 to 2, code 46 alone gives 3, and the last pair wraps to 2 again.
  const std::initializer_list<int> presses[] = {{25, 46}, {25, 46}, {46}, {25, 46}};
  for (int i = 0; i < 4; ++i) {
    Keys({}, presses[i]);
    UpdatePlayer1(PlayersOf(game));
    EXPECT_EQ(camera.cameraMode, expectedModes[i]) << i;
  }
}

TEST_F(PlayerControl, ZoomKeysChangeTheSettingByAHundredthOfTheScaleWithinItsLimits) {
  Camera& camera = game.sim.camera;
  struct Case {
    std::initializer_list<int> held;
    double zoom, setting, expected;
  };
  // The step is (1 - zoom) * 0.01, taken from the current zoom and not from the setting. At zoom
  // -4 it is 0.05, so -4.96 would become -5.01 and is held at -5. With both keys down the addition
  // comes first, and the expected value keeps that order for the sake of rounding.
  const Case cases[] = {
      {{78}, 0.0, 0.0, 0.0 + 1.0 * 0.01},
      {{74}, 0.5, 0.5, 0.5 - (1.0 - 0.5) * 0.01},
      {{78}, 0.0, 0.795, 0.8},
      {{74}, -4.0, -4.96, -5.0},
      {{}, 0.0, 2.0, 0.8},  // the clamp applies every frame
      {{78, 74}, 0.0, 0.25, 0.25 + 0.01 - 0.01},
  };
  for (const Case& c : cases) {
    camera.zoom = c.zoom;
    camera.zoomSetting = c.setting;
    Keys(c.held);
    UpdatePlayer1(PlayersOf(game));
    EXPECT_EQ(camera.zoomSetting, c.expected) << c.setting;
  }
}

TEST_F(PlayerControl, TheMousePositionIsTurnedIntoAWorldPointEveryFrame) {
  platform.mouseX = 100;
  platform.mouseY = 50;
  game.sim.camera.cameraPos = {10.0, 20.0};
  game.sim.camera.zoom = 0.0;
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(game.sim.camera.mouseWorld, (Vec2{110.0, 70.0}));
  // Zoomed out to half scale about the view centre (650, 532).
  game.sim.camera.zoom = 0.5;
  // For x, 100 + 10 - 325 = -215, and dividing by 0.5 gives -430; for y, 70 - 266 = -196 gives
  // -392.
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(game.sim.camera.mouseWorld,
            (Vec2{(100 + 10 - 0.5 * 650) / 0.5, (50 + 20 - 0.5 * 532) / 0.5}));
}

TEST_F(PlayerControl, KeyLRemovesTheLastLiquidBox) {
  Keys({}, {38});
  // With no box to remove, the count must stay at 0 and not go below it.
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(game.sim.world.liquidBoxCount, 0);
  ASSERT_NE(CreateLiquidBox(game.sim.world, &EntityWithId(4), 3, "water", 5), nullptr);
  ASSERT_NE(CreateLiquidBox(game.sim.world, &EntityWithId(4), 3, "poison", 5), nullptr);
  // The key still counts as released, since the fake platform keeps its sets until they are
  // replaced. One update removes one box, the newest, so the water stays in slot 1.
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(game.sim.world.liquidBoxCount, 1);
  EXPECT_EQ(game.sim.world.liquidBoxes[1].particles[1].type, "water");
}

// Bodies the steering cannot hold (it writes sides 1 to 4; the repair reads corners 1 to 4) are not
// players: the start of play reports them missing and a reload ends the game.
TEST(PlayerBodyCheck, BodiesWithFewerThanFourCornersOrSidesAreNotPlayers) {
  std::string threeSides = BoxLines("player", 2, 1, 1, 100, 850);
  // This cuts the fourth outline side together with its line ending, leaving four corners but
  // three sides.
  threeSides.erase(threeSides.find("Constraint(1,4,"),
                   threeSides.find("\r\n", threeSides.find("Constraint(1,4,")) + 2 -
                       threeSides.find("Constraint(1,4,"));
  // Five constraints belong to this body, so it has sides enough and can be refused only for its
  // three corners.
  const std::string threeCorners =
      "Entity(1.000000,1.000000,2,player)\r\n"
      "Particle(100,850,100,850,0,1,1,2,0)\r\nParticle(150,850,150,850,0,1,2,2,0)\r\n"
      "Particle(150,900,150,900,0,1,3,2,0)\r\n"
      "Constraint(1,2,1,50,0,2)\r\nConstraint(2,3,1,50,0,2)\r\nConstraint(3,1,1,50,0,2)\r\n"
      "Constraint(1,3,1,50,0,2)\r\nConstraint(2,1,1,50,0,2)\r\nConstraint(1,2,1,50,0,1)\r\n"
      "Constraint(2,3,1,50,0,1)\r\n";
  const std::string player2 = BoxLines("player2", 3, 5, 7, 600, 850);
  for (const std::string& level : {threeSides + player2, threeCorners + player2}) {
    PlayerFixture f;
    f.WriteFile("levels\\test.lvl", level);
    EXPECT_EQ(LoadPlayableLevel(f.game, "levels\\test.lvl"), "player 1 Not found !");
    // RestartLevel is given no path, so the level to reload has to be named in the progress first.
    f.game.sim.progress.levelPath = "levels\\test.lvl";
    EXPECT_THROW(RestartLevel(f.game), GameExit);
    ASSERT_EQ(f.platform.boxes.size(), 1u);
    EXPECT_EQ(f.platform.boxes[0].text, "no player found !");
  }
}

}  // namespace
}  // namespace tandem
