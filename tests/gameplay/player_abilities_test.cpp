#include "gameplay/player_abilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gameplay/player_fixture.h"
#include "physics/construction.h"
#include "physics/integration.h"
#include "physics/step_physics.h"
#include "shell/contexts.h"

namespace tandem {
namespace {

using testing::kRCtrl;
using testing::kRShift;
using testing::BoxLines;
using testing::PlayerFixture;

// Player 1 at (100, 850) with its centre at (125, 875); entity 4 is a static box, entity 5 a
// movable box.
std::string AbilityLevel(int player2X, int staticX, int movableX) {
  return BoxLines("player", 2, 1, 1, 100, 850) + BoxLines("player2", 3, 5, 7, player2X, 850) +
         BoxLines("box", 4, 9, 13, staticX, 800) + BoxLines("box", 5, 13, 19, movableX, 850);
}

class Abilities : public ::testing::Test, public PlayerFixture {
 protected:
  void Load(int player2X, int staticX, int movableX) {
    ASSERT_TRUE(Start(AbilityLevel(player2X, staticX, movableX)));
    EntityWithId(4).m = 0.0f;
    UpdateBounds(game.sim.world);
  }

  std::vector<Vec2> Points(const Entity& body) const {
    std::vector<Vec2> points;
    for (int k = 1; k <= body.particleCount; ++k) points.push_back(body.P(k)->p);
    return points;
  }

  void AddContact(int16_t kind, Particle* edge1, Particle* edge2, Particle* vertex) {
    World& world = game.sim.world;
    Contact& c = world.contacts[++world.contactCount];
    c = Contact{};
    c.kind = kind;
    c.edge1 = edge1;
    c.edge2 = edge2;
    c.vertex = vertex;
    c.separation = {0.0, 1.0};
    c.id = world.contactCount;
  }

  // Where a body's points land after being pushed `times` times 10 units away from centre.
  static std::vector<Vec2> PushedAway(std::vector<Vec2> points, Vec2 centre, int times) {
    for (int i = 0; i < times; ++i) {
      for (Vec2& p : points) p -= Normalize(centre - p) * 10.0;
    }
    return points;
  }

  Player& One() { return game.sim.players[0]; }
};

TEST_F(Abilities, GrabTakesTheNearestParticleOfAMovableBodyThatIsNoPlayer) {
  // Player 2 and the static box are nearer than the movable box; both are skipped. The movable
  // box's corners 1 and 4 are equally near: the first one wins.
  Load(155, 160, 300);
  Entity& box = EntityWithId(5);
  Keys({kRCtrl});
  UpdatePlayer1(PlayersOf(game));
  ASSERT_EQ(One().grab->p2, box.P(1));
  EXPECT_EQ(One().grab->p1, Body(0).P(2));
  EXPECT_EQ(One().grab->length, 150.0f);
  EXPECT_EQ(One().grab->e, 0.01f);

  // Held on: nothing changes, even when another particle comes nearer.
  box.P(2)->p = {151, 851};
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(One().grab->p2, box.P(1));
  EXPECT_EQ(One().grab->e, 0.01f);

  // Released: the grab is inert again between the body's particles 1 and 2.
  Keys({}, {kRCtrl});
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(One().grab->p1, Body(0).P(1));
  EXPECT_EQ(One().grab->p2, Body(0).P(2));
  EXPECT_EQ(One().grab->length, 0.0f);
  EXPECT_EQ(One().grab->e, 0.0f);
}

TEST_F(Abilities, GrabOutOfRangeChangesNothingAndIsRetriedWhileHeld) {
  Load(1200, 1300, 700);  // the nearest candidate is 576 units away
  Constraint before = *One().grab;
  Keys({kRCtrl});
  EXPECT_FALSE(PlayerGrab(game.sim.world, Body(0), One(), 500.0));
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(One().grab->p1, before.p1);
  EXPECT_EQ(One().grab->p2, before.p2);
  EXPECT_EQ(One().grab->length, before.length);
  EXPECT_EQ(One().grab->e, 0.0f);

  // The box comes within range while the key is still held.
  for (int k = 1; k <= 4; ++k) EntityWithId(5).P(k)->p.x -= 200;
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(One().grab->p2, EntityWithId(5).P(1));
}

TEST_F(Abilities, DisabledGrabNeitherGrabsNorReleases) {
  Load(600, 1300, 300);
  One().grabDisabled = 1;
  Keys({kRCtrl});
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(One().grab->e, 0.0f);

  ASSERT_TRUE(PlayerGrab(game.sim.world, Body(0), One(), 500.0));
  Keys({}, {kRCtrl});
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(One().grab->p2, EntityWithId(5).P(1)) << "still holding";
}

TEST_F(Abilities, ShockPushesEveryTouchingMovableBodyOncePerContactAndThrowsSparks) {
  Load(600, 1300, 200);
  Entity& body = Body(0);
  Entity& box = EntityWithId(5);
  Entity& wall = EntityWithId(4);
  for (int k = 1; k <= 4; ++k) wall.P(k)->p = body.P(k)->p + Vec2{60, 0};
  const auto boxBefore = Points(box);
  const auto wallBefore = Points(wall);
  const auto selfBefore = Points(body);
  AddContact(0, box.P(1), box.P(4), body.P(2));    // the box's edge hit by our corner
  AddContact(0, body.P(2), body.P(3), box.P(4));   // our edge hit by the box's corner
  AddContact(0, wall.P(1), wall.P(4), body.P(3));  // a static body is never pushed
  AddContact(2, nullptr, nullptr, box.P(3));       // half-space contacts do not count
  body.P(2)->touching = 1;
  body.P(3)->touching = 2;
  game.sim.camera.zoom = 0.5;
  game.sim.camera.cameraPos = {0.3, 0.0};

  Keys({kRShift});
  UpdatePlayer1(PlayersOf(game));

  const auto pushed = Points(box);
  const auto expected = PushedAway(boxBefore, body.center, 2);
  for (size_t k = 0; k < pushed.size(); ++k) {
    EXPECT_DOUBLE_EQ(pushed[k].x, expected[k].x);
    EXPECT_DOUBLE_EQ(pushed[k].y, expected[k].y);
  }
  EXPECT_EQ(Points(wall), wallBefore);
  EXPECT_EQ(Points(body), selfBefore);

  // Five sparks per touching corner, at its projection: the view scales by 1 - zoom about the
  // screen centre (640, 512).
  ASSERT_EQ(game.render.sparks.size(), 10u);
  int k = 0;
  for (const Spark& s : game.render.sparks) {
    EXPECT_EQ(s.x, 395.0f);
    EXPECT_EQ(s.y, k < 5 ? 681.0f : 706.0f);
    EXPECT_EQ(s.red, 100.0f);
    EXPECT_EQ(s.blue, 255.0f);
    EXPECT_EQ(s.ay, static_cast<double>(0.2f));
    ++k;
  }
}

TEST_F(Abilities, ShockListsAtMostNineteenTouches) {
  Load(600, 1300, 200);
  Entity& box = EntityWithId(5);
  const auto boxBefore = Points(box);
  for (int i = 0; i < 25; ++i) AddContact(0, box.P(1), box.P(4), Body(0).P(2));
  PlayerShock(game.sim.world, Body(0), game.sim.camera, game.render.sparks, game.render.random,
              game.sim.effectState.buffs, game.sim.world.random);
  const auto pushed = Points(box);
  const auto expected = PushedAway(boxBefore, Body(0).center, 19);
  for (size_t k = 0; k < pushed.size(); ++k) {
    EXPECT_NEAR(pushed[k].x, expected[k].x, 1e-9);
    EXPECT_NEAR(pushed[k].y, expected[k].y, 1e-9);
  }
  // Each listed touch leaves the box crackling for up to 10 frames.
  const BuffList& buffs = game.sim.effectState.buffs;
  ASSERT_EQ(buffs.Size(), 19u);
  for (const Buff& buff : buffs) {
    EXPECT_EQ(buff.name, "shock");
    EXPECT_GE(buff.duration, 0);
    EXPECT_LE(buff.duration, 10);
    EXPECT_EQ(buff.pos, box.center);
  }
}

TEST_F(Abilities, ReleasingTheShockKeyLeavesTheShockerCracklingFor200Frames) {
  Load(600, 1300, 200);
  Keys({}, {kRShift});
  UpdatePlayer1(PlayersOf(game));
  ASSERT_EQ(game.sim.effectState.buffs.Size(), 1u);
  const Buff& buff = game.sim.effectState.buffs[0];
  EXPECT_EQ(buff.name, "shock");
  EXPECT_EQ(buff.duration, 200);
  EXPECT_EQ(buff.target.owner, PositionOwner::kEntityCenter);
  EXPECT_EQ(buff.pos, Body(0).center);
}

TEST_F(Abilities, DisabledShockDoesNothing) {
  Load(600, 1300, 200);
  Entity& box = EntityWithId(5);
  const auto boxBefore = Points(box);
  AddContact(0, box.P(1), box.P(4), Body(0).P(2));
  Body(0).P(2)->touching = 1;
  One().shockDisabled = 1;
  Keys({kRShift});
  UpdatePlayer1(PlayersOf(game));
  Keys({}, {kRShift});
  UpdatePlayer1(PlayersOf(game));
  EXPECT_EQ(Points(box), boxBefore);
  EXPECT_TRUE(game.render.sparks.empty());
  EXPECT_EQ(game.sim.effectState.buffs.Size(), 0u);
}

TEST_F(Abilities, ShockUnderWaterPushesMovableParticlesNearbyWeakerWithDistance) {
  // Static box 4 right next to us, movable box 5 with two corners in range (q < 30000) and two
  // out of it.
  Load(600, 160, 250);
  World& world = game.sim.world;
  Entity& body = Body(0);
  Entity& box = EntityWithId(5);
  const auto boxBefore = Points(box);
  const auto wallBefore = Points(EntityWithId(4));
  const auto selfBefore = Points(body);
  const auto player2Before = Points(Body(1));
  world.wetParticles.push_back({body.P(4), nullptr});

  PlayerShock(world, body, game.sim.camera, game.render.sparks, game.render.random,
              game.sim.effectState.buffs, game.sim.world.random);
  // One shock buff per particle pushed.
  EXPECT_EQ(game.sim.effectState.buffs.Size(), 2u);

  const auto after = Points(box);
  for (int k : {0, 3}) {  // corners 1 and 4: v = (-125, -+25), q = 16250, r = 127
    const Vec2 v = (body.center - boxBefore[k]) / 127.0;
    const Vec2 expected = boxBefore[k] - v * 4.0 / std::sqrt(127.0);
    EXPECT_EQ(after[k], expected) << k;
  }
  EXPECT_EQ(after[1], boxBefore[1]);
  EXPECT_EQ(after[2], boxBefore[2]);
  EXPECT_EQ(Points(EntityWithId(4)), wallBefore);
  EXPECT_EQ(Points(body), selfBefore);
  EXPECT_EQ(Points(Body(1)), player2Before);
}

// The water pass of a physics step lists the player as wet; only then does the shock push.
TEST_F(Abilities, ShockPushesThroughTheWaterOfAPhysicsStep) {
  for (const bool flooded : {false, true}) {
    SCOPED_TRACE(flooded ? "flooded" : "dry");
    Load(600, 160, 250);
    World& world = game.sim.world;
    if (flooded) CreateWaterSpace(world, 0, 700, 1.0f, 0.0f, 0.0f);
    StepPhysics(world);
    EXPECT_EQ(world.wetParticles.empty(), !flooded);
    Entity& box = EntityWithId(5);
    const auto before = Points(box);
    PlayerShock(world, Body(0), game.sim.camera, game.render.sparks, game.render.random,
                game.sim.effectState.buffs, game.sim.world.random);
    EXPECT_EQ(Points(box)[0] == before[0], !flooded);
    EXPECT_EQ(Points(box)[1], before[1]);  // out of range either way
  }
}

TEST_F(Abilities, JumpPushesAwayFromBodiesTouchedEitherWay) {
  Load(600, 1300, 200);
  Entity& body = Body(0);
  Entity& box = EntityWithId(5);
  World& world = game.sim.world;
  // Our corner in the box's edge: we move by minus the separation.
  AddContact(0, box.P(1), box.P(4), body.P(2));
  world.contacts[1].separation = {3.0, 0.0};
  // The box's corner in our edge: we move along the separation.
  AddContact(0, body.P(2), body.P(3), box.P(4));
  world.contacts[2].separation = {0.0, -4.0};
  // A half-space contact whose edge is nobody's.
  AddContact(2, nullptr, nullptr, box.P(3));
  std::vector<Vec2> old;
  for (int k = 1; k <= 4; ++k) old.push_back(body.P(k)->oldp);

  PlayerJump(world, body, 7);

  // n = -(3, 0) + (0, -4) = (-3, -4), normalised and times 7: (-4.2, -5.6), taken from oldp.
  for (int k = 1; k <= 4; ++k) {
    EXPECT_DOUBLE_EQ(body.P(k)->oldp.x, old[k - 1].x + 4.2);
    EXPECT_DOUBLE_EQ(body.P(k)->oldp.y, old[k - 1].y + 5.6);
  }
  // Contacts that cancel out give no jump.
  world.contacts[2].separation = {3.0, 0.0};
  world.contacts[2].kind = 0;
  world.contacts[2].edge1 = body.P(2);
  world.contacts[2].vertex = box.P(4);
  world.contactCount = 2;
  const Vec2 before = body.P(1)->oldp;
  PlayerJump(world, body, 7);
  EXPECT_EQ(body.P(1)->oldp, before);
}

}  // namespace
}  // namespace tandem
