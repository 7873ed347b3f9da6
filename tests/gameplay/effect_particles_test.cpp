#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "gameplay/debris.h"
#include "gameplay/effects_fixture.h"
#include "physics/rotate_point.h"

namespace tandem {
namespace {

using testing::EffectsFixture;

TEST(EffectParticles, ABuffRidingAParticleFollowsItWhileItFlies) {
  EffectsFixture f;
  const int32_t slot = CreateEffectParticle(f.fx.particles, 100, 50, 3, -10, 3);
  ASSERT_EQ(slot, 1);
  AddFireBuff(f.fx.buffs, f.game.sim.world.random, FollowEffectParticle(f.fx.particles, slot), 40);
  for (int frame = 1; frame <= 39; ++frame) {
    const EffectParticle& p = f.fx.particles.slots[slot];
    const Vec2 before{p.x, p.y};
    f.Update();
    ASSERT_EQ(f.fx.buffs.Size(), 1u);
    // The buff takes the particle's position before the particle's own move of the frame.
    EXPECT_EQ(f.fx.buffs[0].pos, before) << "frame " << frame;
    EXPECT_EQ(f.fx.particles.count, 1);
  }
  const EffectParticle& p = f.fx.particles.slots[slot];
  EXPECT_EQ(p.x, 100.0 + 3 * 39);
  EXPECT_EQ(p.vy, -10.0 + 39);
  EXPECT_EQ(p.y, 50.0 + (-10 * 39) + 38 * 39 / 2);
}

TEST(EffectParticles, ABuffLessParticleRetiresTheLastSlotAndItsIdsMoveDown) {
  EffectsFixture f;
  EffectParticleTable& table = f.fx.particles;
  const int32_t a = CreateEffectParticle(table, 0, 0, 1, 0, 3);
  const int32_t b = CreateEffectParticle(table, 100, 0, 2, 0, 3);
  const int32_t c = CreateEffectParticle(table, 200, 0, 3, 0, 9);
  AddFireBuff(f.fx.buffs, f.game.sim.world.random, FollowEffectParticle(table, a), -1);
  AddDustBuff(f.fx.buffs, f.game.sim.world.random, FollowEffectParticle(table, c), -1);
  f.Update();
  // b had no buff: slot 2 keeps b's position and takes c's id, slot 3 is freed.
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(table.slots[b].id, 3);
  EXPECT_EQ(table.slots[b].x, 102.0);
  EXPECT_EQ(table.slots[c].id, 0);
  // The dust buff rode the freed slot: it has nothing to follow any more and ends.
  EXPECT_FALSE(ResolvePosition(f.Sources(), f.fx.buffs[1].target).has_value());
  f.Update();
  ASSERT_EQ(f.fx.buffs.Size(), 1u);
  EXPECT_EQ(f.fx.buffs[0].name, "fire");
  // Slot 2 is still buff-less and leaves in this update; slot 1 keeps its fire.
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(table.slots[a].id, 1);
  EXPECT_EQ(table.slots[a].x, 2.0);
}

TEST(EffectParticles, AFullTableRefusesANewParticle) {
  EffectsFixture f;
  EffectParticleTable& table = f.fx.particles;
  for (int32_t k = 1; k <= kMaxEffectParticles; ++k) {
    ASSERT_EQ(CreateEffectParticle(table, k, 0, 0, 0, 3), k);
  }
  EXPECT_EQ(CreateEffectParticle(table, 5, 5, 0, 0, 9), 0);
  EXPECT_EQ(table.count, kMaxEffectParticles);
  EXPECT_EQ(table.nextId, kMaxEffectParticles + 1);
  EXPECT_EQ(table.slots[kMaxEffectParticles].image, 3);
  // An explosion with a full table still shows its sprite but throws no rock.
  EXPECT_TRUE(AddExplosionBuff(f.fx, f.game.sim.world.random, 0, 0, 5));
  EXPECT_EQ(f.fx.buffs.Size(), 1u);
  EXPECT_EQ(table.count, kMaxEffectParticles);
}

TEST(EffectParticles, DebrisIsMetalThatRidesDustAndStopsPast200Effects) {
  const struct {
    size_t effects;
    int32_t count;
    int32_t thrown;
  } cases[] = {{0, 4, 4}, {200, 4, 4}, {201, 4, 0}, {0, 25, 10}, {0, 0, 0}, {0, -3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.effects << " effects, count " << c.count);
    EffectsFixture f;
    for (size_t k = 0; k < c.effects; ++k) f.fx.effects.Append(Effect{0, 0, 0, 0, 20, 0, 0, 1});
    Random replay = f.game.sim.world.random;
    ThrowDebris(f.fx, f.game.sim.world.random, 300, 400, c.count);
    ASSERT_EQ(f.fx.particles.count, c.thrown);
    ASSERT_EQ(f.fx.buffs.Size(), static_cast<size_t>(c.thrown));
    for (int32_t slot = 1; slot <= c.thrown; ++slot) {
      const EffectParticle& shard = f.fx.particles.slots[slot];
      const int32_t n = std::min(c.count, 10);
      const double degrees = replay(360);
      const double rx = replay(2 * n);
      const double ry = replay(2 * n);
      replay(10);  // the dust countdown
      const Vec2 d = RotatePoint(1.0, 0.0, 0.0, 0.0, degrees);
      EXPECT_EQ(shard.image, 9);
      EXPECT_EQ(shard.x, 300.0);
      EXPECT_EQ(shard.y, 400.0);
      EXPECT_EQ(shard.vx, RoundEven(d.x * rx));
      EXPECT_EQ(shard.vy, RoundEven(d.y * ry - 2 * n));
      const Buff& dust = f.fx.buffs[static_cast<size_t>(slot - 1)];
      EXPECT_EQ(dust.name, "dust");
      EXPECT_EQ(dust.duration, 30);
      EXPECT_EQ(dust.target.slot, slot);
    }
  }
}

TEST(PositionHandles, AHandleReadsAsGoneOnceItsOwnerHasGone) {
  EffectsFixture f;
  Entity& box = f.Box("box", 0, 0, 50, 50);
  const PositionHandle entity = FollowEntityCenter(f.game.sim.world, box).handle;
  const PositionHandle particle = FollowParticle(f.game.sim.world, *box.P(1)).handle;
  const PositionHandle mouse = FollowMouse(f.game.sim.camera.mouseWorld).handle;
  EXPECT_EQ(ResolvePosition(f.Sources(), entity), std::optional<Vec2>(Vec2{25, 25}));
  EXPECT_TRUE(ResolvePosition(f.Sources(), particle).has_value());

  // The same level again: same ids in the same slots, but the handles were taken before.
  ClearScene(f.game.sim);
  Entity& again = f.Box("box", 0, 0, 50, 50);
  ASSERT_EQ(&again, &box);
  EXPECT_FALSE(ResolvePosition(f.Sources(), entity).has_value());
  EXPECT_FALSE(ResolvePosition(f.Sources(), particle).has_value());
  f.game.sim.camera.mouseWorld = {3, 4};
  EXPECT_EQ(ResolvePosition(f.Sources(), mouse), std::optional<Vec2>(Vec2{3, 4}));

  // An effect particle's slot freed and filled again by another particle.
  const int32_t slot = CreateEffectParticle(f.fx.particles, 1, 2, 0, 0, 3);
  const PositionHandle rock = FollowEffectParticle(f.fx.particles, slot).handle;
  EXPECT_TRUE(ResolvePosition(f.Sources(), rock).has_value());
  f.Update();  // no buff rides it: retired
  EXPECT_FALSE(ResolvePosition(f.Sources(), rock).has_value());
  ASSERT_EQ(CreateEffectParticle(f.fx.particles, 1, 2, 0, 0, 3), slot);
  EXPECT_FALSE(ResolvePosition(f.Sources(), rock).has_value());
  EXPECT_FALSE(FollowEffectParticle(f.fx.particles, 2).handle.owner != PositionOwner::kNone);
}

// Debris keeps being thrown while older shards lose their dust: a buff whose particle left the
// table ends in the next update, and the table stays a run of live slots from slot 1.
TEST(EffectParticles, DebrisWhoseBuffsEndNeverLeavesABuffOnAGoneParticle) {
  EffectsFixture f;
  std::vector<PositionHandle> stale;
  int staleSeen = 0;
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 3 == 0) ThrowDebris(f.fx, f.game.sim.world.random, frame, 100, 1 + frame % 10);
    if (frame % 7 == 0) AddExplosionBuff(f.fx, f.game.sim.world.random, 50, 50, frame % 40);
    f.Update();
    for (const Buff& buff : f.fx.buffs) {
      for (const PositionHandle& gone : stale) {
        ASSERT_FALSE(buff.target.owner == gone.owner && buff.target.slot == gone.slot &&
                     buff.target.serial == gone.serial)
            << "a buff outlived its particle, frame " << frame;
      }
    }
    stale.clear();
    const EffectParticleTable& table = f.fx.particles;
    ASSERT_LE(table.count, kMaxEffectParticles);
    for (int32_t slot = 1; slot <= table.count; ++slot) ASSERT_NE(table.slots[slot].id, 0);
    if (table.count < kMaxEffectParticles) {
      ASSERT_EQ(table.slots[table.count + 1].id, 0);
    }
    for (const Buff& buff : f.fx.buffs) {
      if (buff.target.owner != PositionOwner::kEffectParticle) continue;
      if (!ResolvePosition(f.Sources(), buff.target)) stale.push_back(buff.target);
    }
    staleSeen += static_cast<int>(stale.size());
  }
  EXPECT_GT(staleSeen, 0) << "the run never freed a ridden slot";
  // Nothing new: every buff ends, then every particle leaves.
  f.Update(200);
  EXPECT_EQ(f.fx.buffs.Size(), 0u);
  EXPECT_EQ(f.fx.particles.count, 0);
}

}  // namespace
}  // namespace tandem
