/*
 * Checks how buffs emit sprites, count down and end, by adding them to a box or a point and
 * stepping an EffectsFixture update by update. An update can create effects and also moves them
 * once, so a new sprite is first seen with one life spent and one step of drift done. Cases that
 * need a sprite at a known moment set the buff's countdown to 1, which makes it emit in the next
 * update. Cases with random values copy the generator first and repeat the draws on the copy, so
 * the number and order of draws in the game code must match the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/camera.h"
#include "gameplay/effects_fixture.h"
#include "script/conditions.h"

namespace tandem {
namespace {

using testing::EffectsFixture;

// The seeds vary the first countdown. A first emission in update k, with k at most 20, is followed
// by k + 20 up to k + 180, which makes ten within 200 updates whatever k is.
TEST(Buffs, AShockBuffOf200FramesEmitsTenEffects20FramesApartAroundTheCentre) {
  for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    EffectsFixture f;
    f.game.sim.world.random.Seed(seed);
    Entity& box = f.Box("box", 100, 100, 150, 150);
    ASSERT_TRUE(AddShockBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), 200));
    std::vector<int> emittedAt;
    // Runs 20 updates past the buff's end, so that an emission by a buff that should be gone would
    // show up as an eleventh entry.
    for (int frame = 1; frame <= 220; ++frame) {
      f.Update();
      // A new effect has lived one update: life 19.
      if (f.fx.effects.Size() > 0 && f.LastEffect().life == 19) {
        emittedAt.push_back(frame);
        const Effect& e = f.LastEffect();
        EXPECT_EQ(e.image, 4);
        // The box spans 100 to 150 on both axes, so its centre is 125. With vy at 0 the first move
        // adds nothing to the random offset of up to 20.
        EXPECT_LE(std::abs(e.x - 125.0), 20.0);
        EXPECT_LE(std::abs(e.y - 125.0), 20.0);
        EXPECT_EQ(e.vy, 0.0);
      }
      // The update that uses up the last frame also removes the buff: it is there after update 199
      // and gone after update 200.
      EXPECT_EQ(f.fx.buffs.Size(), frame < 200 ? 1u : 0u) << "frame " << frame;
    }
    ASSERT_EQ(emittedAt.size(), 10u);
    for (size_t k = 1; k < emittedAt.size(); ++k) EXPECT_EQ(emittedAt[k] - emittedAt[k - 1], 20);
  }
}

TEST(Buffs, DurationsEndBuffsAfterTheirFramesAndMinusOneNever) {
  const struct {
    int32_t duration;
    // A duration of 5 survives four updates and goes in the fifth. Zero and -5 go in the first
    // update just like 1; among the negative values tried, -1 alone means endless.
    int updatesAlive;  // updates after which the buff is still there; -1 = always
  } cases[] = {{5, 4}, {1, 0}, {0, 0}, {-5, 0}, {-1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    EffectsFixture f;
    Entity& box = f.Box("box", 0, 0, 50, 50);
    AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), c.duration);
    const int frames = c.updatesAlive < 0 ? 3000 : c.updatesAlive;
    f.Update(frames);
    // With updatesAlive at 0 no update has run yet, so this also shows that a buff of duration 0
    // or -5 is accepted into the list and stays until the next update.
    ASSERT_EQ(f.fx.buffs.Size(), 1u);
    if (c.updatesAlive < 0) {
      EXPECT_EQ(f.fx.buffs[0].duration, -1);
      // An endless buff needs this call to go away; the list is checked for it after the following
      // update.
      EndAllBuffs(f.fx.buffs);
    }
    f.Update();
    EXPECT_EQ(f.fx.buffs.Size(), 0u);
  }
}

// Emission comes before removal within one update. A countdown of 0 or 1 is due at once and gives
// one sprite, while with a countdown of 2 the buff is removed before it can emit.
TEST(Buffs, ABuffOfNoFramesStillEmitsOnceWhenItsFirstCountdownIsZeroOrOne) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    EffectsFixture f;
    f.game.sim.world.random.Seed(seed);
    Entity& box = f.Box("box", 0, 0, 50, 50);
    AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), 0);
    // Read before the update, because the buff has left the list afterwards.
    const int32_t countdown = f.fx.buffs[0].countdown;
    f.Update();
    EXPECT_EQ(f.fx.effects.Size(), countdown <= 1 ? 1u : 0u) << "countdown " << countdown;
    EXPECT_EQ(f.fx.buffs.Size(), 0u);
  }
}

TEST(Buffs, TwoBuffsOfOneNameAreIndependentAndEitherIsFound) {
  EffectsFixture f;
  Entity& box = f.Box("box", 0, 0, 50, 50);
  // The conditions name a body by this id, not by its slot in the entity table.
  box.id = 7;
  Entity& other = f.Box("box", 300, 0, 350, 50);
  other.id = 8;
  AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), 10);
  AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), 30);
  // Built once and used again after later updates, so the answers must follow the current buff
  // list.
  ConditionState state{f.game.sim.world, f.game.sim.script.variables, f.game.sim.board, f.fx,
                       f.game.sim.camera.mouseWorld};
  auto holds = [&](const char* text) { return TestCondition(state, text); };
  EXPECT_TRUE(holds("entityhasbuff(7,fire)"));
  // Buff names are compared with their case.
  EXPECT_FALSE(holds("entityhasbuff(7,Fire)"));
  EXPECT_FALSE(holds("entityhasbuff(8,fire)"));
  EXPECT_TRUE(holds("entitydoesnthavebuff(8,fire)"));
  // An id that no entity has is not an error: the "has" condition is false and its opposite is
  // true.
  EXPECT_FALSE(holds("entityhasbuff(99,fire)"));
  EXPECT_TRUE(holds("entitydoesnthavebuff(99,fire)"));

  // The shorter fire ends here and the longer has 30 - 10 = 20 frames left. One more update and
  // then 19 use these up.
  f.Update(10);
  ASSERT_EQ(f.fx.buffs.Size(), 1u);
  EXPECT_EQ(f.fx.buffs[0].duration, 20);
  // The body moves; the remaining buff follows it and is still found.
  box.center = {500.0, 40.0};
  f.Update();
  EXPECT_TRUE(holds("entityhasbuff(7,fire)"));
  EXPECT_FALSE(holds("entitydoesnthavebuff(7,fire)"));
  f.Update(19);
  EXPECT_EQ(f.fx.buffs.Size(), 0u);
  EXPECT_FALSE(holds("entityhasbuff(7,fire)"));
  EXPECT_TRUE(holds("entitydoesnthavebuff(7,fire)"));
}

// Flames lean against the motion (a trail of fire behind the body), drops along it.
TEST(Buffs, FlamesPointUpAtRestAndLeanAgainstTheMotion) {
  const struct {
    const char* name;
    bool fire;
    Vec2 step;
    // 26.565 degrees is the arctangent of 0.5, the lean for a sideways step of 5. A lean to the
    // left is written as 360 - 26.565 = 333.435. Purely vertical motion gives no lean.
    double base;  // degrees, 0 = up, clockwise
  } cases[] = {
      {"fire at rest", true, {0, 0}, 0.0},
      {"fire moving right leans left", true, {5, 0}, 360.0 - 26.565051177077994},
      {"fire moving left leans right", true, {-5, 0}, 26.565051177077994},
      {"fire falling", true, {0, 10}, 0.0},
      {"water at rest", false, {0, 0}, 0.0},
      {"water moving right leans right", false, {5, 0}, 26.565051177077994},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsFixture f;
    Entity& box = f.Box("box", 0, 0, 50, 50);
    if (c.fire) {
      AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), -1);
    } else {
      AddWaterBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), -1);
    }
    // Two updates with the body moving, so that pos and lastPos differ by one step.
    box.center = box.center + c.step;
    f.Update();
    box.center = box.center + c.step;
    f.Update();
    Buff& buff = f.fx.buffs[0];
    buff.countdown = 1;  // emits in the next update
    // Copied just before the emitting update. The draws are the x offset, the y offset and the
    // rotation jitter, in this order; a change of order in the buff code breaks the comparison.
    Random replay = f.game.sim.world.random;
    const double dx = replay(40) - 20;
    const double dy = replay(40) - 20;
    const int32_t jitter = replay(40) - 20;
    const Vec2 at = buff.pos;
    // The box stands still for this third update, so the lean has to come from the pos and lastPos
    // that the second one left. Reading the new position before emitting would make the step zero
    // and the flame upright.
    f.Update();
    const Effect& e = f.LastEffect();
    EXPECT_EQ(e.image, c.fire ? 0 : 2);
    EXPECT_NEAR(e.x, at.x + dx, 1e-9);
    // The sprite has already moved once, by -3 for fire and 0.5 for water.
    EXPECT_NEAR(e.y, at.y + dy + (c.fire ? -3.0 : 0.5), 1e-9);
    // The jitter is added before rounding and the sum is not wrapped, so a flame at rest can have
    // a negative rotation.
    EXPECT_EQ(e.rotation, RoundToInt(c.base + jitter));
  }
}

// Each periodic buff's sprite: its image, its life and which way it drifts (bubbles and dust rise,
// flames rise fast, drops sink), and its scale in the first frame (0 until the next update).
TEST(Buffs, EachBuffsSpritesHaveTheirImageLifeDriftAndScale) {
  using Adder = bool (*)(BuffList&, Random&, const FollowedPosition&, int32_t);
  const struct {
    const char* name;
    Adder add;
    int32_t image, life;
    double vy;
    // Bounds for the scale after one update. Blink, bubble and dust pick a size within a range;
    // the other three still show 0.
    float scaleMin, scaleMax;
  } cases[] = {
      {"blink", AddBlinkBuff, 5, 20, 0.0, 0.5f, 1.0f},
      {"bubble", AddBubbleBuff, 11, 50, -1.0, 0.25f, 0.5f},
      {"dust", AddDustBuff, 8, 20, -1.0, 0.5f, 1.0f},
      {"fire", AddFireBuff, 0, 20, -3.0, 0.0f, 0.0f},
      {"shock", AddShockBuff, 4, 20, 0.0, 0.0f, 0.0f},
      {"water", AddWaterBuff, 2, 20, 0.5, 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EffectsFixture f;
    Entity& box = f.Box("box", 0, 0, 50, 50);
    ASSERT_TRUE(c.add(f.fx.buffs, f.game.sim.world.random, f.Center(box), -1));
    EXPECT_EQ(f.fx.buffs[0].name, c.name);
    f.fx.buffs[0].countdown = 1;
    f.Update();
    ASSERT_EQ(f.fx.effects.Size(), 1u);
    const Effect& e = f.fx.effects[0];
    EXPECT_EQ(e.image, c.image);
    EXPECT_EQ(e.life, c.life - 1);  // it has moved once already
    EXPECT_EQ(e.vx, 0.0);
    EXPECT_EQ(e.vy, c.vy);
    EXPECT_GE(e.scale, c.scaleMin);
    EXPECT_LE(e.scale, c.scaleMax);
    // The second update must move the sprite by exactly vy, which leaves blink and shock sprites
    // where they are.
    const double y = e.y;
    f.Update();
    EXPECT_EQ(f.fx.effects[0].y, y + c.vy);
  }
}

TEST(Buffs, OneExplosionSpriteAndThreeLightningSprites) {
  EffectsFixture f;
  // The last argument is the number of rocks; with 0 the explosion is a single sprite and no
  // particles.
  ASSERT_TRUE(AddExplosionBuff(f.fx, f.game.sim.world.random, 100, 200, 0));
  f.Update();
  ASSERT_EQ(f.fx.effects.Size(), 1u);
  EXPECT_EQ(f.fx.effects[0].image, 1);
  EXPECT_EQ(f.fx.effects[0].x, 100.0);
  EXPECT_EQ(f.fx.effects[0].y, 200.0);
  EXPECT_EQ(f.fx.effects[0].life, 19);
  EXPECT_EQ(f.fx.buffs.Size(), 0u);
  EXPECT_EQ(f.fx.particles.count, 0);

  EffectsFixture g;
  ASSERT_TRUE(AddLightningBuff(g.fx.buffs, 10, 20));
  g.Update();
  ASSERT_EQ(g.fx.effects.Size(), 3u);
  const struct {
    double x, y;
    int32_t rotation;
  } expected[] = {{10, 20, 0}, {210, 590, 45}, {540, 232, -45}};
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(g.fx.effects[k].image, 14);
    EXPECT_EQ(g.fx.effects[k].x, expected[k].x);
    EXPECT_EQ(g.fx.effects[k].y, expected[k].y);
    EXPECT_EQ(g.fx.effects[k].rotation, expected[k].rotation);
    // Lightning has its full scale at once, unlike fire, which shows 0 in its first frame.
    EXPECT_EQ(g.fx.effects[k].scale, 2.0f);
  }
  EXPECT_EQ(g.fx.buffs.Size(), 0u);
  // Together with the first update this makes 20, the whole life of the sprites.
  g.Update(19);
  EXPECT_EQ(g.fx.effects.Size(), 0u);
}

TEST(Buffs, AnExplosionThrowsBurningRocksThatFallOnceTheirFireIsOut) {
  EffectsFixture f;
  f.game.sim.world.random.Seed(11);
  Random replay = f.game.sim.world.random;
  ASSERT_TRUE(AddExplosionBuff(f.fx, f.game.sim.world.random, 100, 200, 3));
  ASSERT_EQ(f.fx.particles.count, 3);
  // The explosion itself is buff 0 and the rocks' fires follow as 1 to 3. Particle slots also
  // count from 1, so a rock and its fire share the same index below.
  ASSERT_EQ(f.fx.buffs.Size(), 4u);
  for (int32_t slot = 1; slot <= 3; ++slot) {
    const EffectParticle& rock = f.fx.particles.slots[slot];
    const int32_t vx = replay(12) - 6;
    // Never positive, so a rock starts upwards or level, as y grows downwards.
    const int32_t vy = -replay(6);
    // The value is not needed, but the draw must be made to keep the copy in step for the next
    // rock.
    replay(4);  // the rock's fire countdown
    EXPECT_EQ(rock.image, 3);
    EXPECT_EQ(rock.x, 100.0);
    EXPECT_EQ(rock.y, 200.0);
    EXPECT_EQ(rock.vx, vx);
    EXPECT_EQ(rock.vy, vy);
    const Buff& fire = f.fx.buffs[static_cast<size_t>(slot)];
    EXPECT_EQ(fire.name, "fire");
    EXPECT_EQ(fire.duration, 30);
    EXPECT_EQ(fire.target.owner, PositionOwner::kEffectParticle);
    EXPECT_EQ(fire.target.slot, slot);
  }
  f.Update(29);
  EXPECT_EQ(f.fx.particles.count, 3);
  // The fires end in update 30; the rocks leave from the end of the table, one per buff-less one.
  f.Update();
  EXPECT_EQ(f.fx.buffs.Size(), 0u);
  // All three fires end together, yet one rock outlasts this update and leaves in the next.
  EXPECT_EQ(f.fx.particles.count, 1);
  f.Update();
  EXPECT_EQ(f.fx.particles.count, 0);
}

TEST(Buffs, DustSpreadsByItsRemainingFramesAndEndlessDustByAFixedSpread) {
  for (int32_t duration : {5, 0, -1}) {
    SCOPED_TRACE(duration);
    EffectsFixture f;
    Entity& box = f.Box("box", 0, 0, 50, 50);
    AddDustBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), duration);
    f.fx.buffs[0].countdown = 1;
    // The spread uses the duration before this update counts it down. A duration of 5 gives x = 25
    // - 15 + replay(30), a square around the centre of the box.
    const int32_t spread = duration >= 0 ? duration : kEndlessDustSpread;
    Random replay = f.game.sim.world.random;
    const int32_t rx = replay(6 * spread);
    const int32_t ry = replay(6 * spread);
    f.Update();
    const Effect& e = f.LastEffect();
    EXPECT_EQ(e.image, 8);
    EXPECT_EQ(e.x, 25.0 - 3 * spread + rx);
    // The last -1 is the rise of the dust in its first move.
    EXPECT_EQ(e.y, 25.0 - 3 * spread + ry - 1.0);
  }
}

TEST(Buffs, TheCameraShakeDecaysByOnePerFrameAndStopsAtZero) {
  const struct {
    int32_t shake;
    int frames;
    int32_t left;
  } cases[] = {{25, 24, 1}, {25, 25, 0}, {25, 40, 0}, {-7, 1, 0}, {0, 3, 0}};
  for (const auto& c : cases) {
    EffectsFixture f;
    SetShake(f.game.sim.camera, c.shake);
    f.Update(c.frames);
    EXPECT_EQ(f.game.sim.camera.shake, c.left) << c.shake << " after " << c.frames;
  }
}

TEST(Buffs, EffectsFadeAndMoveAndTakeScaleOneAfterTheirFirstUpdate) {
  EffectsFixture f;
  Entity& box = f.Box("box", 0, 0, 50, 50);
  AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), -1);
  f.fx.buffs[0].countdown = 1;
  f.Update();
  ASSERT_EQ(f.fx.effects.Size(), 1u);
  EXPECT_EQ(f.fx.effects[0].scale, 0.0f);  // settled at the start of the next update
  const double y = f.fx.effects[0].y;
  f.Update();
  EXPECT_EQ(f.fx.effects[0].scale, 1.0f);
  EXPECT_EQ(f.fx.effects[0].y, y - 3.0);
  // Two updates have been taken from a life of 20.
  EXPECT_EQ(f.fx.effects[0].life, 18);
}

TEST(Buffs, AFullBuffListRefusesNewBuffs) {
  EffectsFixture f;
  Entity& box = f.Box("box", 0, 0, 50, 50);
  for (size_t k = 0; k < kMaxBuffs; ++k) {
    ASSERT_TRUE(AddBlinkBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), -1));
  }
  // Periodic and one-shot buffs share the limit; a refused one returns false and leaves the list
  // as it was.
  EXPECT_FALSE(AddFireBuff(f.fx.buffs, f.game.sim.world.random, f.Center(box), 10));
  EXPECT_FALSE(AddLightningBuff(f.fx.buffs, 0, 0));
  EXPECT_EQ(f.fx.buffs.Size(), kMaxBuffs);
  // Thousands of blinking buffs fill the effect list up to its capacity and no further.
  f.Update(10);
  EXPECT_LE(f.fx.effects.Size(), kMaxEffects);
  // Blink sprites live 20 updates, so none has expired after 10. More effects than buffs means
  // that some buffs have emitted more than once.
  EXPECT_GT(f.fx.effects.Size(), kMaxBuffs);
}

}  // namespace
}  // namespace tandem
