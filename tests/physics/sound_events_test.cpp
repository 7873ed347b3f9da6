/*
 * Checks which sounds a frame's events leave in the sound table and with what strength, place and
 * source. The first tests fill a table directly to pin its merging, its limit per kind and its
 * refusal of numbers that are not finite. The later ones set up particles with a chosen last
 * movement, run the water or portal pass once and read what it raised in the world's table. That
 * table outlives a scene reset, so a test that reuses its world must clear it.
 */
#include "physics/sound_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "physics/construction.h"
#include "physics/portal_pass.h"
#include "physics/water_pass.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// Kind and source together decide what merges. Strengths 10, 30 and 20 from body 7 leave one wood
// sound of 30, at the place of the strongest and not of the first or last.
TEST(SoundEvents, OneBodysSoundsOfAKindMergeIntoTheStrongest) {
  SoundEvents events;
  events.Raise(SoundKind::kImpactWood, {1.0, 2.0}, 10.0f, 7);
  events.Raise(SoundKind::kImpactWood, {3.0, 4.0}, 30.0f, 7);
  events.Raise(SoundKind::kImpactWood, {5.0, 6.0}, 20.0f, 7);
  events.Raise(SoundKind::kImpactMetal, {5.0, 6.0}, 5.0f, 7);  // another kind stays apart
  events.Raise(SoundKind::kImpactWood, {9.0, 9.0}, 1.0f, 8);   // another body too
  ASSERT_EQ(events.Count(), 3);
  EXPECT_EQ(events[0].strength, 30.0f);
  EXPECT_EQ(events[0].pos.x, 3.0);
  EXPECT_EQ(events.CountOf(SoundKind::kImpactWood), 2);
  events.Clear();
  EXPECT_EQ(events.Count(), 0);
  EXPECT_EQ(events.CountOf(SoundKind::kImpactWood), 0);
}

// Sounds raised without a source do not merge with each other, which is what lets this loop fill
// the kind. The five extra ones are only as strong as those held, so they are dropped.
TEST(SoundEvents, AFullKindTakesOnlyStrongerSoundsInPlaceOfItsWeakest) {
  SoundEvents events;
  for (int k = 0; k < kMaxSoundsPerKind + 5; ++k) {
    events.Raise(SoundKind::kFire, {static_cast<double>(k), 0.0}, 1.0f);
  }
  EXPECT_EQ(events.CountOf(SoundKind::kFire), kMaxSoundsPerKind);
  // The first ones raised keep their places when nothing stronger comes.
  EXPECT_EQ(events[kMaxSoundsPerKind - 1].pos.x, kMaxSoundsPerKind - 1.0);
  // 5.0 beats the held 1.0s and takes the place of one; 0.5 beats none and is dropped. The count
  // stays the same either way.
  events.Raise(SoundKind::kFire, {100.0, 0.0}, 5.0f);
  events.Raise(SoundKind::kFire, {200.0, 0.0}, 0.5f);
  EXPECT_EQ(events.CountOf(SoundKind::kFire), kMaxSoundsPerKind);
  // The two are looked for by position because the test does not fix which slot the stronger sound
  // takes.
  int strong = 0, weak = 0;
  for (const SoundEvent& e : events) {
    strong += e.pos.x == 100.0 ? 1 : 0;
    weak += e.pos.x == 200.0 ? 1 : 0;
  }
  EXPECT_EQ(strong, 1);
  EXPECT_EQ(weak, 0);
}

TEST(SoundEvents, TheTableRefusesPastItsCapacityAndUnreadableNumbers) {
  SoundEvents events;
  for (int k = 0; k < kSoundKindCount; ++k) {
    for (int n = 0; n < kMaxSoundsPerKind; ++n) {
      events.Raise(static_cast<SoundKind>(k), {0.0, 0.0}, 1.0f);
    }
  }
  // Filling each kind to its own limit fills the whole table exactly, so no kind can take room
  // from another.
  EXPECT_EQ(events.Count(), kMaxSoundEvents);
  SoundEvents other;
  // A position or a strength that is not finite is enough to drop the sound, also for one raised
  // without a position.
  other.Raise(SoundKind::kJump, {NAN, 0.0}, 1.0f);
  other.Raise(SoundKind::kJump, {0.0, 0.0}, INFINITY);
  other.RaiseOnScreen(SoundKind::kTip, NAN);
  EXPECT_EQ(other.Count(), 0);
}

TEST(SoundEvents, EveryKindHasANameAndTwoToFourVariants) {
  for (int k = 0; k < kSoundKindCount; ++k) {
    const SoundKind kind = static_cast<SoundKind>(k);
    EXPECT_GT(std::strlen(SoundKindName(kind)), 0u) << k;
    EXPECT_GE(SoundVariants(kind), 2) << SoundKindName(kind);
    EXPECT_LE(SoundVariants(kind), kMaxSoundVariants) << SoundKindName(kind);
  }
}

// A water surface at y = 300 without gravity; the water lies below it.
struct WaterSounds : ::testing::Test {
  World world;
  void SetUp() override {
    ResetWorld(world);
    InitWorldEntity(world);
    world.gravity = {0.0, 0.0};
    CreateWaterSpace(world, 100, 300, 1.0f, 0.0f, 0.0f);
  }
  // A particle alone in its body that ends the step at (x, y) after moving by v, so it came from
  // (x, y) - v.
  Particle& Loose(double x, double y, Vec2 v) {
    Entity* e = CreateEntity(world, 1.0f, 1.0f);
    Particle* p = CreateParticle(world, e, static_cast<float>(x), static_cast<float>(y));
    p->oldp = p->p - v;
    return *p;
  }
};

// A sound needs both a change of side and enough speed. "falls in" goes from 295 to 305 across the
// surface at 300; "creeps in" also crosses, from 299.5 to 301, but 1.5 is too slow.
TEST_F(WaterSounds, CrossingTheSurfaceFastIsHeardOnceEachWay) {
  struct Case {
    const char* name;
    double y;
    Vec2 v;
    int enter, leave;
  } cases[] = {
      {"falls in", 305.0, {0.0, 10.0}, 1, 0},    {"jumps out", 295.0, {0.0, -10.0}, 0, 1},
      {"swims below", 350.0, {0.0, 10.0}, 0, 0}, {"flies above", 200.0, {0.0, 10.0}, 0, 0},
      {"creeps in", 301.0, {0.0, 1.5}, 0, 0},  // slower than a splash
  };
  for (const Case& c : cases) {
    SetUp();
    // SetUp empties the world but keeps its sounds, so without this the counts would add up from
    // case to case.
    world.sounds.Clear();
    Loose(200.0, c.y, c.v);
    ApplyWater(world);
    EXPECT_EQ(world.sounds.CountOf(SoundKind::kWaterEnter), c.enter) << c.name;
    EXPECT_EQ(world.sounds.CountOf(SoundKind::kWaterLeave), c.leave) << c.name;
  }
}

TEST_F(WaterSounds, ABodyFallingInIsOneSplashAtItsFastestParticle) {
  Entity* box = CreateBox(world, 180, 280, 220, 320, 1, 1.0, 1.0, 1);
  ASSERT_NE(box, nullptr);
  // The lower corners go from 295 to 320 and cross the surface; the upper ones go from 255 to 280
  // and stay above it. The crossings share a source, so they merge into one sound.
  for (int k = 1; k <= box->particleCount; ++k) box->P(k)->oldp = box->P(k)->p - Vec2{0.0, 25.0};
  box->P(3)->oldp = box->P(3)->p - Vec2{0.0, 30.0};
  ApplyWater(world);
  ASSERT_EQ(world.sounds.Count(), 1);
  EXPECT_EQ(world.sounds[0].kind, SoundKind::kWaterEnter);
  EXPECT_EQ(world.sounds[0].source, box->id);
  EXPECT_FLOAT_EQ(world.sounds[0].strength, 30.0f);
}

TEST(PortalSounds, ABodyPassingIsHeardWhereItWentIn) {
  World world;
  ResetWorld(world);
  InitWorldEntity(world);
  world.gravity = {0.0, 0.0};
  Portal* entry = CreatePortal(world, 100, 0, 100, 200);
  Portal* exit = CreatePortal(world, 500, 0, 500, 200);
  entry->connected = exit;
  Entity* passing = CreateBox(world, 93, 95, 103, 105, 1, 1.0, 1.0, 1);
  Entity* standing = CreateBox(world, 200, 95, 210, 105, 1, 1.0, 1.0, 1);
  for (int k = 1; k <= passing->particleCount; ++k) {
    // The centre moves from x = 102 to 98, across the entry at 100.
    passing->P(k)->oldp = passing->P(k)->p + Vec2{4.0, 0.0};
  }
  PassPortals(world);
  ASSERT_EQ(world.sounds.Count(), 1);
  EXPECT_EQ(world.sounds[0].kind, SoundKind::kPortal);
  EXPECT_EQ(world.sounds[0].source, passing->id);
  EXPECT_NE(world.sounds[0].source, standing->id);
  // 98 is the centre before the body is sent on; near the partner it would be above 500. The
  // strength is the distance moved across the portal.
  EXPECT_NEAR(world.sounds[0].pos.x, 98.0, 1e-9);
  EXPECT_NEAR(world.sounds[0].strength, 4.0f, 1e-5);
}

TEST(WorldSounds, ACopyHoldsTheFramesSoundsAndClearingTheSceneKeepsThem) {
  World world;
  ResetWorld(world);
  world.sounds.RaiseOnScreen(SoundKind::kLevelFinished);
  World copy = world;
  EXPECT_EQ(copy.sounds.Count(), 1);
  ClearWorldTables(world);  // a level finished and the next one loads in the same frame
  EXPECT_EQ(world.sounds.Count(), 1);
}

}  // namespace
}  // namespace tandem
