/*
 * Checks that removing a liquid box from the middle of the world's table, whose slots start at 1,
 * closes the gap with its particles intact, and that removal at count zero is harmless.
 */
#include <gtest/gtest.h>

#include "physics/construction.h"
#include "physics/liquid_box_removal.h"

namespace tandem {
namespace {

TEST(RemoveLiquidBox, TheBoxesAfterTheRemovedOneMoveDownOneSlot) {
  World world;
  ClearWorldTables(world);
  Entity* containers[3];
  for (int k = 0; k < 3; ++k) {
    containers[k] = CreateBox(world, 100 * k, 0, 100 * k + 50, 50, 1, 1.0, 1.0, 1);
    // The last box (k = 2) gets radius 3 + 2 = 5 and count 4 + 2 = 6, which identify it after the
    // move.
    ASSERT_NE(CreateLiquidBox(world, containers[k], 3 + k, k == 2 ? "poison" : "water", 4 + k),
              nullptr);
  }
  // A copy, because the removal changes the table that a reference would read.
  const LiquidBox third = world.liquidBoxes[3];

  RemoveLiquidBox(world, 2);

  ASSERT_EQ(world.liquidBoxCount, 2);
  EXPECT_EQ(world.liquidBoxes[1].container, containers[0]);
  const LiquidBox& moved = world.liquidBoxes[2];
  EXPECT_EQ(moved.container, containers[2]);
  EXPECT_EQ(moved.count, 6);
  EXPECT_EQ(moved.radius, 5.0);
  for (int j = 1; j <= third.count; ++j) {
    EXPECT_EQ(moved.particles[j].p, third.particles[j].p);
    EXPECT_EQ(moved.particles[j].oldp, third.particles[j].oldp);
    EXPECT_EQ(moved.particles[j].a, third.particles[j].a);
    EXPECT_EQ(moved.particles[j].type, "poison");
  }

  // The L key removes the last box until none is left, and then nothing.
  for (int expected : {1, 0, 0}) {
    // The third call passes 0, and the count must stay at 0.
    RemoveLiquidBox(world, world.liquidBoxCount);
    EXPECT_EQ(world.liquidBoxCount, expected);
  }
  // Slot 1 keeps its old container, so only the count tells which slots are live.
  EXPECT_EQ(world.liquidBoxes[1].container, containers[0]);
}

}  // namespace
}  // namespace tandem
