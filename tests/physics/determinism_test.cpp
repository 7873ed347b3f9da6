#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "physics/step_physics.h"
#include "physics/step_workers.h"
#include "shell/contexts.h"
#include "shell/game.h"
#include "support/build_paths.h"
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

// Recorded from the physics step as it stands; a change here needs a reason in the commit (the
// campaign's levels were rebuilt for two players).
struct LevelHash {
  const char* path;
  uint64_t hash;
  const char* root = "/data";  // below the source directory
};

constexpr LevelHash kLevelHashes[] = {
    {"levels\\world_1.lvl", 0x158dbdd89a88120b},
    {"levels\\world_2.lvl", 0xaa3d42847f8abd32},
    {"levels\\world_3.lvl", 0xa7011919f6f2bf98},
    {"levels\\world_4.lvl", 0xbda9777c7616b6f8},
    {"levels\\world_5.lvl", 0xe4dd1ccb81e77b32},
    {"levels\\world_6.lvl", 0xd549e518a6faff17},
    {"levels\\world_7.lvl", 0xcedfaf37286a229e},
    {"levels\\world_8.lvl", 0x2c1924775c7938d0},
    {"levels\\world_9.lvl", 0x0a789fb89c3736c5},
    {"levels\\world_10.lvl", 0x028810150fa7667e},
    {"levels\\world_11.lvl", 0xdeaf0e04de9fcedc},
    {"levels\\world_12.lvl", 0x50f5e9b13194e7e3},
    {"levels\\test\\flat.lvl", 0xca7946063ad6fa83, "/tests/data"},
};

// The step gives the same bits on one thread and on two.
constexpr int kThreadCounts[] = {1, 2};

TEST(Determinism, ShippedLevelsAfterSixHundredFrames) {
  for (const int threads : kThreadCounts) {
    for (const LevelHash& level : kLevelHashes) {
      support::FakePlatform platform(support::SourceDir().string() + level.root);
      Game game(platform, 1);
      SetPhysicsThreads(game, threads);
      ASSERT_TRUE(LoadLevel(game, level.path)) << level.path;
      for (int frame = 0; frame < 600; ++frame) StepPhysics(game.sim.world);
      EXPECT_EQ(Hex(PositionHash(game.sim.world)), Hex(level.hash))
          << level.path << " on " << threads << " threads";
    }
  }
}

TEST(Determinism, PeerPileOfThreeHundredBoxesAfterSixHundredFrames) {
  for (const int threads : kThreadCounts) {
    auto world = std::make_unique<World>();
    ClearWorldTables(*world);
    StepWorkers workers(threads);
    world->workers = &workers;
    ASSERT_EQ(support::PeerPile::Build(*world, 300), 300);
    for (int frame = 0; frame < 600; ++frame) StepPhysics(*world);
    EXPECT_EQ(Hex(PositionHash(*world)), Hex(0x9f0732a6391d6c22)) << threads << " threads";
    world->workers = nullptr;
  }
}

}  // namespace
}  // namespace tandem
