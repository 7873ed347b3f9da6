#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/memory_transport.h"
#include "shell/game.h"
#include "shell/online_game.h"
#include "support/build_paths.h"
#include "support/fake_platform.h"

namespace tandem::support {

// Random input for one player: the six actions change now and then and stay held a while, and
// rarely a key of the game (the camera mode, zoom, no gravity, the restart) comes with them.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint16_t Next();

 private:
  uint32_t Draw(uint32_t below);
  uint64_t state_;
  uint16_t held_ = 0;
};

// One side of an online game in this process: a game on a platform that draws nothing, over
// its own copy of the game data, with the inputs it played and the hashes it confirmed.
struct OnlineSide {
  OnlineSide(const std::filesystem::path& data, uint64_t seed);

  FakePlatform platform;
  Game game;
  RandomPlayer player;
  std::vector<uint16_t> played;  // this side's input of every frame, from frame 0
  std::vector<std::pair<int64_t, uint64_t>> hashes;  // confirmed hashes in order
  std::unique_ptr<OnlineGame> online;
};

// Two games joined through an in-memory link with faults, the host on levelPath.
class OnlineMatch {
 public:
  OnlineMatch(const std::filesystem::path& hostData, const std::filesystem::path& guestData,
              const std::string& levelPath, const LinkFaults& faults, OnlineRequest request);

  // One pass of both sides and 16 or 17 ms of the link's clock (sixty passes a second); false
  // once both online games are over.
  bool Pass();
  // Passes until both are over or count passes went by.
  void Run(int64_t count);

  OnlineSide& Host() { return *sides_[0]; }
  OnlineSide& Guest() { return *sides_[1]; }
  MemoryLink& Link() { return link_; }

 private:
  void Collect(OnlineSide& side);

  MemoryLink link_;
  std::unique_ptr<OnlineSide> sides_[2];
  int64_t passes_ = 0;
};

// The confirmed hashes a local game plays from the setup the host sent with the two input
// streams, every interval frames from frame 0, up to frames.
std::vector<uint64_t> LocalReferenceHashes(const std::filesystem::path& data, const SetupMessage& setup,
                                           int64_t frameLimit, const std::vector<uint16_t>& player1,
                                           const std::vector<uint16_t>& player2, int64_t frames,
                                           int interval);

// A copy of the shipped game data under dir.
void CopyGameData(const std::filesystem::path& dir,
                  const std::filesystem::path& from = SourceDir() / "data");

}  // namespace tandem::support
