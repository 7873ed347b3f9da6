/*
 * Checks the buffs that script actions create, and what becomes of them when a level is loaded.
 * Explosions draw their durations from the world's random generator, so the first test copies the
 * generator beforehand and repeats the draws in the same order to predict each value. Buffs are
 * compared by their place in the list, which makes the order of creation part of what is checked.
 */
#include <gtest/gtest.h>

#include "gameplay/effect_state.h"
#include "script/script_fixture.h"

namespace tandem {
namespace {

class BuffActions : public ::testing::Test, public testing::ScriptFixture {};

TEST_F(BuffActions, ExplodeBurnsTheBodiesItReachesAndThrowsBurningRocks) {
  ASSERT_TRUE(LoadText(testing::kBlastLevel));
  MakeRunningTrigger();
  World& world = game.sim.world;
  // The explosion below sits at the whole coordinates (0, -1). Cutting off the fractions would
  // give (0, 0).
  world.entities[1].center = {0.4, -0.6};
  world.entities[2].center = {40, 50};
  // Must be copied before the blast. From here on it yields the same numbers as the game, as long
  // as each draw is repeated with the same limit and in the same order.
  Random replay = game.sim.world.random;
  Act("explode(5,100)");
  const BuffList& buffs = game.sim.effectState.buffs;
  // Three particles of body 6 in reach (the one on the centre too), then the explosion with
  // 100 / 20 rocks, each burning, then the bomb's own fire.
  ASSERT_EQ(buffs.Size(), 3u + 1u + 5u + 1u);
  for (size_t k = 0; k < 3; ++k) {
    const int32_t duration = replay(450) - 100;
    // The result is not needed, but the game makes this draw for each fire too. Leaving it out
    // would shift the later durations.
    replay(4);
    EXPECT_EQ(buffs[k].name, "fire");
    EXPECT_EQ(buffs[k].duration, duration);
    EXPECT_EQ(buffs[k].pos, (Vec2{40, 50}));
    EXPECT_EQ(buffs[k].target.slot, 2);
  }
  EXPECT_EQ(buffs[3].name, "explosion");
  EXPECT_EQ(buffs[3].pos, (Vec2{0, -1}));
  EXPECT_EQ(buffs[3].target.owner, PositionOwner::kNone);
  EXPECT_EQ(game.sim.effectState.particles.count, 5);
  for (size_t k = 4; k < 9; ++k) {
    EXPECT_EQ(buffs[k].name, "fire");
    EXPECT_EQ(buffs[k].duration, 30);
    EXPECT_EQ(buffs[k].target.owner, PositionOwner::kEffectParticle);
    // Three draws per rock that do not affect its fixed duration of 30. They are consumed so that
    // the bomb's fire below meets the right number.
    replay(20);
    replay(10);
    replay(4);
  }
  // The bomb's own fire is drawn last, after the rocks.
  const int32_t bombFire = replay(500);
  EXPECT_EQ(buffs[9].target.slot, 1);
  EXPECT_EQ(buffs[9].duration, bombFire);
  EXPECT_EQ(game.sim.camera.shake, 25);

  // A strength that cannot be multiplied in 32 bits stops at a full table of rocks.
  Act("explode(5,2147483647)");
  EXPECT_EQ(game.sim.effectState.particles.count, kMaxEffectParticles);
  EXPECT_LE(game.sim.effectState.buffs.Size(), kMaxBuffs);
}

TEST_F(BuffActions, AddBuffPutsANamedBuffOnTheEntityCentre) {
  ASSERT_TRUE(LoadText(testing::kBlastLevel));
  MakeRunningTrigger();
  game.sim.world.entities[2].center = {40, 50};
  // The action name may be in any case, but the buff name must match exactly: ADDBUFF works, Fire
  // does not. Explosion is a buff that explode creates, yet addbuff refuses it.
  const struct {
    const char* action;
    const char* name;  // nullptr: no buff
    int32_t period;
  } cases[] = {{"addbuff(6,fire,100)", "fire", 4},     {"addbuff(6,water,100)", "water", 20},
               {"addbuff(6,shock,100)", "shock", 20},   {"addbuff(6,blink,100)", "blink", 2},
               {"addbuff(6,dust,100)", "dust", 10},     {"addbuff(6,bubble,100)", "bubble", 5},
               {"addbuff(6,Fire,100)", nullptr, 0},     {"addbuff(6,explosion,100)", nullptr, 0},
               {"addbuff(6,lightning,100)", nullptr, 0}, {"addbuff(99,fire,100)", nullptr, 0},
               {"ADDBUFF(6,fire,-1)", "fire", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    // Each case starts from an empty list, so buffs[0] is the buff of this case.
    game.sim.effectState.buffs.Clear();
    EXPECT_EQ(Act(c.action), ActionResult::kContinue);
    if (c.name == nullptr) {
      EXPECT_EQ(game.sim.effectState.buffs.Size(), 0u);
      continue;
    }
    ASSERT_EQ(game.sim.effectState.buffs.Size(), 1u);
    const Buff& buff = game.sim.effectState.buffs[0];
    EXPECT_EQ(buff.name, c.name);
    EXPECT_EQ(buff.period, c.period);
    EXPECT_EQ(buff.pos, (Vec2{40, 50}));
    EXPECT_EQ(buff.target.owner, PositionOwner::kEntityCenter);
    // The expected duration is read from the action text: -1 is stored as it is, and the other
    // cases use 100.
    EXPECT_EQ(buff.duration, std::string(c.action).find("-1") != std::string::npos ? -1 : 100);
  }
  // Refused buff names and the unknown entity 99 are skipped without a message.
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(BuffActions, LoadingALevelEndsItsBuffsAndTrailsButKeepsEffectsAndDebris) {
  ASSERT_TRUE(LoadText(testing::kBlastLevel));
  MakeRunningTrigger();
  Act("addbuff(6,fire,-1)");
  Act("explode(5,100)");
  // One update lets the buffs produce effects. Without any, the check that a load keeps them would
  // prove nothing.
  UpdateBuffs(game.sim.effectState, game.sim.world, game.sim.camera, game.sim.world.random);
  ASSERT_GT(game.sim.effectState.effects.Size(), 0u);
  const size_t effects = game.sim.effectState.effects.Size();
  CreateTrail(game.sim.effectState.trails, FollowMouse(game.sim.camera.mouseWorld), 10, 2, 3);
  ASSERT_TRUE(LoadText(testing::kBlastLevel));
  EXPECT_EQ(game.sim.effectState.buffs.Size(), 0u);
  EXPECT_EQ(game.sim.effectState.trails.Size(), 0u);
  EXPECT_EQ(game.sim.effectState.effects.Size(), effects);
  // The 100 / 20 = 5 rocks of the explosion outlive the load, although the fires that followed
  // them are gone.
  EXPECT_EQ(game.sim.effectState.particles.count, 5);
}

}  // namespace
}  // namespace tandem
