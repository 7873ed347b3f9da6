#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "physics/step_physics.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "support/fake_platform.h"
#include "support/peer_pile.h"

namespace tandem {
namespace {

// FNV-1a over the bit patterns of every particle's p and oldp: any change of any result shows.
uint64_t PositionHash(const World& world) {
  uint64_t hash = 14695981039346656037ULL;
  auto mix = [&hash](double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int byte = 0; byte < 8; ++byte) {
      hash ^= (bits >> (8 * byte)) & 0xff;
      hash *= 1099511628211ULL;
    }
  };
  for (int k = 1; k <= world.particleCount; ++k) {
    const Particle& particle = world.particles[k];
    mix(particle.p.x);
    mix(particle.p.y);
    mix(particle.oldp.x);
    mix(particle.oldp.y);
  }
  return hash;
}

std::string Hex(uint64_t value) {
  char text[19];
  std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
  return text;
}

// Recorded from the physics step as it stands; a change here needs a reason in the commit.
struct LevelHash {
  const char* path;
  uint64_t hash;
  const char* root = "/data";  // below the source directory
};

constexpr LevelHash kLevelHashes[] = {
    {"levels\\world_1.lvl", 0xbad74808880e0fb6},
    {"levels\\world_2.lvl", 0x76ed90e5810b94d3},
    {"levels\\world_3.lvl", 0xbd10a9db404c063a},
    {"levels\\world_4.lvl", 0x51066e08e636ca6a},
    {"levels\\world_5.lvl", 0xf8d90be6a993e65c},
    {"levels\\world_6.lvl", 0x38ef806062e7e460},
    {"levels\\world_7.lvl", 0xde06a618a0515b36},
    {"levels\\world_8.lvl", 0xbf41db33712c3619},
    {"levels\\world_9.lvl", 0x23020f8857ce3c8f},
    {"levels\\world_10.lvl", 0x0},
    {"levels\\world_11.lvl", 0x0},
    {"levels\\world_12.lvl", 0x0},
    {"levels\\test\\flat.lvl", 0xca7946063ad6fa83, "/tests/data"},
};

TEST(Determinism, ShippedLevelsAfterSixHundredFrames) {
  for (const LevelHash& level : kLevelHashes) {
    support::FakePlatform platform(std::string(TANDEM_SOURCE_DIR) + level.root);
    Game game(platform, 1);
    ASSERT_TRUE(LoadLevel(game, level.path)) << level.path;
    for (int frame = 0; frame < 600; ++frame) StepPhysics(game.sim.world);
    EXPECT_EQ(Hex(PositionHash(game.sim.world)), Hex(level.hash)) << level.path;
  }
}

TEST(Determinism, PeerPileOfThreeHundredBoxesAfterSixHundredFrames) {
  auto world = std::make_unique<World>();
  ClearWorldTables(*world);
  ASSERT_EQ(support::PeerPile::Build(*world, 300), 300);
  for (int frame = 0; frame < 600; ++frame) StepPhysics(*world);
  EXPECT_EQ(Hex(PositionHash(*world)), Hex(0x9f0732a6391d6c22));
}

}  // namespace
}  // namespace tandem
