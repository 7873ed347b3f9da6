#include <gtest/gtest.h>

#include "gameplay/effects_fixture.h"
#include "gameplay/world_effects.h"
#include "physics/construction.h"

namespace tandem {
namespace {

using testing::EffectsFixture;

// One contact of the frame whose vertex is the box's first corner.
void OneContact(World& world, Particle* vertex, float speed, float impact) {
  world.contacts[1] = Contact{};
  world.contacts[1].vertex = vertex;
  world.contacts[1].speed = speed;
  world.contacts[1].impact = impact;
  world.contactCount = 1;
}

TEST(WorldEffects, FastContactsRaiseDustAndHardOnesThrowMetal) {
  const struct {
    float speed, impact;
    int32_t dust;   // duration of the dust buff on the vertex, 0 = none
    int32_t metal;  // particles thrown
  } cases[] = {{9.0f, 450.0f, 3, 4}, {6.0f, 300.0f, 0, 0}, {6.5f, 350.0f, 2, 4},
               {7.5f, 550.0f, 2, 6}, {30.0f, 2000.0f, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", impact " << c.impact);
    EffectsFixture f;
    Entity& box = f.Box("box", 100, 100, 150, 150);
    Particle* vertex = box.P(1);
    vertex->p = {100.4, 149.6};
    OneContact(f.game.sim.world, vertex, c.speed, c.impact);
    UpdateWorldEffects(f.game.sim.world, f.game.sim.camera, f.fx, f.game.sim.world.random);
    size_t next = 0;
    if (c.dust > 0) {
      ASSERT_GE(f.fx.buffs.Size(), 1u);
      const Buff& dust = f.fx.buffs[0];
      EXPECT_EQ(dust.name, "dust");
      EXPECT_EQ(dust.duration, c.dust);
      EXPECT_EQ(dust.target.owner, PositionOwner::kParticle);
      EXPECT_EQ(dust.pos, vertex->p);
      next = 1;
    }
    ASSERT_EQ(f.fx.particles.count, c.metal);
    ASSERT_EQ(f.fx.buffs.Size(), next + static_cast<size_t>(c.metal));
    for (int32_t slot = 1; slot <= c.metal; ++slot) {
      EXPECT_EQ(f.fx.particles.slots[slot].image, 9);
      EXPECT_EQ(f.fx.particles.slots[slot].x, 100.0);
      EXPECT_EQ(f.fx.particles.slots[slot].y, 150.0);
    }
    // The dust follows the vertex while the body moves.
    vertex->p = {120.0, 130.0};
    f.Update();
    if (c.dust > 0) {
      EXPECT_EQ(f.fx.buffs[0].pos, (Vec2{120.0, 130.0}));
    }
  }
}

// Every wet particle of the frame starts a stream of bubbles with a chance of 1 in 1001 (Random(1000)
// = 1): a bubble buff of 10 frames on the particle. A particle at rest under the water throws no
// drop, so the wet list below draws one number per entry and one more per bubble buff.
TEST(WorldEffects, WetParticlesStartBubblesNowAndThen) {
  EffectsFixture f;
  WaterSpace* water = CreateWaterSpace(f.game.sim.world, 0, 0, 1.0f, 0.0f, 0.0f);
  Particle* particle = f.Box("box", 100, 100, 150, 150).P(1);
  constexpr int kEntries = 5000;
  f.game.sim.world.wetParticles.assign(kEntries, WetParticle{particle, water});
  Random replay = f.game.sim.world.random;
  int expected = 0;
  for (int k = 0; k < kEntries; ++k) {
    if (replay(1000) != 1) continue;
    ++expected;
    replay(5);  // the bubble buff's first countdown
  }
  ASSERT_GT(expected, 0);
  UpdateWorldEffects(f.game.sim.world, f.game.sim.camera, f.fx, f.game.sim.world.random);
  ASSERT_EQ(f.fx.buffs.Size(), static_cast<size_t>(expected));
  for (const Buff& buff : f.fx.buffs) {
    EXPECT_EQ(buff.name, "bubble");
    EXPECT_EQ(buff.duration, 10);
    EXPECT_EQ(buff.period, 5);
    EXPECT_EQ(buff.target.owner, PositionOwner::kParticle);
    EXPECT_EQ(buff.pos, particle->p);
  }
  EXPECT_EQ(f.fx.weatherParticles.Count(), 0);
}

TEST(WorldEffects, AContactWithoutAVertexIsSkipped) {
  EffectsFixture f;
  OneContact(f.game.sim.world, nullptr, 50.0f, 5000.0f);
  UpdateWorldEffects(f.game.sim.world, f.game.sim.camera, f.fx, f.game.sim.world.random);
  EXPECT_EQ(f.fx.buffs.Size(), 0u);
  EXPECT_EQ(f.fx.particles.count, 0);
}

}  // namespace
}  // namespace tandem
