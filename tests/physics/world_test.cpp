/*
 * Checks the world's tables and id counters: what a new or cleared world holds, how lookups by id
 * answer, and how counts are rebuilt from the slots. The tests fill a world through the
 * construction functions or write ids straight into its slots, then compare counts and pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics/construction.h"
#include "physics/world.h"
#include "physics_test_util.h"

namespace tandem {
namespace {

TEST(World, StartsEmptyWithWorldEntity) {
  World world;
  InitWorldEntity(world);
  EXPECT_EQ(world.entities[0].id, 1);
  EXPECT_EQ(world.nextEntityId, 2);
  EXPECT_EQ(FindEntityById(world, 1), &world.entities[0]);
}

TEST(World, FindEntityByIdOneIsTheWorldEntityEvenWhenABodyClaimsIt) {
  World world;
  ResetWorld(world);
  Entity* body = CreateEntity(world, 1.0f, 0.0f);
  body->id = 1;
  EXPECT_EQ(FindEntityById(world, 1), &world.WorldEntity());
  EXPECT_EQ(FindEntityById(world, 99), nullptr);
}

TEST(World, ClearKeepsPortalIdsRunningAndResetsCounters) {
  World world;
  ResetWorld(world);
  CreateBox(world, 0, 0, 10, 10, 1, 0.5, 1.0, 1);
  CreatePortal(world, 0, 0, 0, 80);
  CreatePortal(world, 100, 0, 100, 80);
  ClearWorldTables(world);
  EXPECT_EQ(world.particleCount, 0);
  EXPECT_EQ(world.constraintCount, 0);
  EXPECT_EQ(world.entityCount, 0);
  EXPECT_EQ(world.contactCount, 0);
  EXPECT_EQ(world.nextEntityId, 2);
  EXPECT_EQ(world.nextParticleId, 1);
  EXPECT_EQ(world.nextConstraintId, 1);
  EXPECT_EQ(world.nextContactId, 1);
  EXPECT_EQ(world.WorldEntity().id, 1);
  EXPECT_EQ(world.WorldEntity().m, 1.0f);
  EXPECT_TRUE(world.surfaceNodes.empty());
  // The two portals made before the clear took ids 1 and 2, so this one gets 3, while the other id
  // counters have started over.
  EXPECT_EQ(CreatePortal(world, 0, 0, 0, 80)->id, 3);
}

TEST(World, MissingParticleIdIsReportedInAMessageBox) {
  World world;
  ResetWorld(world);
  std::vector<std::string> shown;
  const MessageBoxReport report = [&](const std::string& title, const std::string& text) {
    shown.push_back(title + "|" + text);
  };
  CreateParticle(world, &world.WorldEntity(), 0.0f, 0.0f);
  // A lookup that succeeds must stay silent: the single message counted below comes from id 17.
  EXPECT_NE(FindParticleById(world, 1, report), nullptr);
  EXPECT_EQ(FindParticleById(world, 17, report), nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Error|particleid 17 not found.");
}

TEST(World, RecountStopsAtTheFirstFreeSlotAndCountsFullTables) {
  World world;
  ResetWorld(world);
  for (int k = 1; k <= 5; ++k) world.particles[k].id = k;
  // Slots 4 and 5 keep their ids, but the gap at 3 ends the count at 2.
  world.particles[3].id = 0;
  world.constraints[1].id = 7;
  RecountTables(world);
  EXPECT_EQ(world.particleCount, 2);
  EXPECT_EQ(world.constraintCount, 1);
  EXPECT_EQ(world.entityCount, 0);

  // With every slot up to the maximum taken, no free one ends the count, so the table size has to.
  for (int k = 1; k <= kMaxParticles; ++k) world.particles[k].id = k;
  for (int k = 1; k <= kMaxContacts; ++k) world.contacts[k].id = k;
  RecountTables(world);
  EXPECT_EQ(world.particleCount, 10000);
  EXPECT_EQ(world.contactCount, 10000);
}

}  // namespace
}  // namespace tandem
