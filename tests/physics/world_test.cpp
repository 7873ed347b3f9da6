#include <gtest/gtest.h>

#include "physics/world.h"

namespace tandem {
namespace {

TEST(World, StartsEmptyWithWorldEntity) {
  World world;
  InitWorldEntity(world);
  EXPECT_EQ(world.entities[0].id, 1);
  EXPECT_EQ(world.nextEntityId, 2);
  EXPECT_EQ(FindEntityById(world, 1), &world.entities[0]);
}

}  // namespace
}  // namespace tandem
