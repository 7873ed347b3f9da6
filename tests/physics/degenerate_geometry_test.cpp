/*
 * Steps small scenes with zero lengths, zero areas and missing particles, where a careless
 * division would turn positions into NaN or infinity. Each case adds its bodies to the same floor
 * and two walls, then runs 600 frames with a check after every step. Only finiteness is tested,
 * not where the bodies end up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics/construction.h"
#include "physics/step_physics.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

// Each scene is run for many frames; no position may lose its value.
TEST(DegenerateGeometry, PositionsStayFinite) {
  struct Case {
    const char* name;
    std::function<void(World&)> build;
  };
  const Case cases[] = {
      {"zero-length constraint",
       [](World& w) {
         // Both particles share one spot, so the constraint has length 0 and no direction to push
         // along.
         Entity* e = CreateEntity(w, 1.0f, 1.0f);
         Particle* a = CreateParticle(w, e, 10.0f, 10.0f);
         Particle* b = CreateParticle(w, e, 10.0f, 10.0f);
         CreateConstraint(w, e, a, b, 1.0f);
       }},
      {"box collapsed to a point on a box",
       [](World& w) {
         // All four corners coincide, which makes every edge and diagonal zero long.
         CreateBox(w, 60, 10, 60, 10, 1, 1.0, 1.0, 0);
         CreateBox(w, 40, 40, 90, 90, 1, 1.0, 1.0, 1);
       }},
      {"box of zero width (coinciding edge ends) on a box",
       [](World& w) {
         // The left and right corners coincide, so two edges have length 0 while the sides keep
         // 50.
         CreateBox(w, 60, 0, 60, 50, 1, 1.0, 1.0, 1);
         CreateBox(w, 40, 48, 90, 98, 1, 1.0, 1.0, 1);
         CreateBox(w, 50, 45, 70, 65, 1, 1.0, 1.0, 1);
       }},
      {"bodies stacked on one spot",
       [](World& w) {
         // Five identical boxes have equal centres, which leaves no direction between them.
         for (int k = 0; k < 5; ++k) CreateBox(w, 30, 30, 80, 80, 1, 1.0, 1.0, 1);
       }},
      {"half-space without direction",
       [](World& w) {
         // A zero direction yields a zero normal.
         CreateHalfSpace(w, 0, 150, 0.0f, 0.0f);
         CreateBox(w, 30, 160, 80, 190, 1, 1.0, 1.0, 1);
       }},
      {"entities without particles among boxes",
       [](World& w) {
         CreateEntity(w, 1.0f, 1.0f);
         CreateBox(w, 30, 30, 80, 80, 1, 1.0, 1.0, 1);
         // Owns a constraint but no particles, because both ends belong to the world entity.
         Entity* outlineOnly = CreateEntity(w, 1.0f, 1.0f);
         Particle* a = CreateParticle(w, &w.WorldEntity(), 40.0f, 40.0f);
         Particle* b = CreateParticle(w, &w.WorldEntity(), 70.0f, 40.0f);
         CreateConstraint(w, outlineOnly, a, b, 1.0f);
         CreateEntity(w, 0.0f, 1.0f);
       }},
      {"wheel of radius zero",
       [](World& w) { CreateWheel(w, 50, 50, 0, 12, 1.0, 1.0); }},
  };
  // One world serves all cases, so each must begin with a reset.
  World world;
  for (const Case& c : cases) {
    ResetWorld(world);
    // The floor is at y = 200, with walls at x = 0 and x = 300.
    CreateHalfSpace(world, 0, 200, 1.0f, 0.0f);
    CreateHalfSpace(world, 0, 0, 0.0f, 1.0f);
    CreateHalfSpace(world, 300, 0, 0.0f, -1.0f);
    c.build(world);
    for (int frame = 0; frame < 600; ++frame) {
      StepPhysics(world);
      ASSERT_TRUE(AllPositionsFinite(world)) << c.name << " frame " << frame;
    }
  }
}

}  // namespace
}  // namespace tandem
