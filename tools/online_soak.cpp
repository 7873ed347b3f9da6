// The online soak: two games joined in this process through an in-memory link at a 150 ms round
// trip with 5 % loss, duplicates and reordering each way, play the shipped levels in turn with
// random input for both players. Every frame's confirmed hash of both sides is compared with a
// local game fed the same two input streams. tools/online_soak.sh builds and runs it.
//
//   tandem_online_soak --data DIR [--frames N] [--seed S]
//
// DIR is the game data to copy for each side (each side gets its own copy). N frames in all
// (36000, ten minutes of game time, by default) are shared out over the shipped levels.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/online_match.h"

namespace tandem {
namespace {

namespace fs = std::filesystem;

struct LevelResult {
  bool pass = false;
  std::string why;
};

LevelResult SoakLevel(const fs::path& data, const std::string& level, int64_t frames, uint64_t seed,
                      double& msPerFrame, int& maxRollback, int64_t& rollbacks) {
  support::TempDir host, guest;
  support::CopyGameData(host.Path(), data);
  support::CopyGameData(guest.Path(), data);
  OnlineRequest request;
  request.frameLimit = frames;
  request.hashInterval = 1;
  support::OnlineMatch match(host.Path(), guest.Path(), level, LinkFaults{75, 10, 5, 3, seed},
                             request);
  const auto start = std::chrono::steady_clock::now();
  match.Run(frames * 4 + 2000);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  msPerFrame = ms / static_cast<double>(frames);
  maxRollback = std::max(match.Host().game.online.maxRollback, match.Guest().game.online.maxRollback);
  rollbacks = match.Host().game.online.rollbacks + match.Guest().game.online.rollbacks;
  for (support::OnlineSide* side : {&match.Host(), &match.Guest()}) {
    if (!side->game.online.finished) return {false, side->game.online.role + ": " + side->game.online.endText};
    if (side->game.online.outOfStepFrame >= 0) return {false, "out of step"};
  }
  const std::vector<uint64_t> reference = support::LocalReferenceHashes(
      host.Path(), match.Host().online->Peer().Setup(), frames, match.Host().played,
      match.Guest().played, frames, 1);
  for (support::OnlineSide* side : {&match.Host(), &match.Guest()}) {
    if (static_cast<int64_t>(side->hashes.size()) != frames) {
      return {false, side->game.online.role + " confirmed " + std::to_string(side->hashes.size()) + " frames"};
    }
    for (int64_t k = 0; k < frames; ++k) {
      if (side->hashes[static_cast<size_t>(k)].second != reference.at(static_cast<size_t>(k))) {
        return {false, side->game.online.role + " differs from the local run at frame " + std::to_string(k)};
      }
    }
  }
  return {true, ""};
}

int Main(int argc, char** argv) {
  fs::path data;
  int64_t frames = 36000;
  uint64_t seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--data") data = argv[i + 1];
    else if (arg == "--frames") frames = std::atoll(argv[i + 1]);
    else if (arg == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
  }
  if (data.empty() || frames <= 0) {
    std::fprintf(stderr, "usage: tandem_online_soak --data DIR [--frames N] [--seed S]\n");
    return 2;
  }
  std::vector<std::string> levels;
  for (int k = 1; fs::exists(data / "levels" / ("world_" + std::to_string(k) + ".lvl")); ++k) {
    levels.push_back("levels\\world_" + std::to_string(k) + ".lvl");
  }
  if (levels.empty()) levels.push_back("levels\\test\\flat.lvl");
  const int64_t each = (frames + static_cast<int64_t>(levels.size()) - 1) / static_cast<int64_t>(levels.size());
  bool pass = true;
  int64_t played = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    double ms = 0.0;
    int maxRollback = 0;
    int64_t rollbacks = 0;
    const LevelResult result = SoakLevel(data, levels[k], each, seed + k, ms, maxRollback, rollbacks);
    played += each;
    std::printf("%-24s %6lld frames  %6.3f ms/frame (both sides)  rollbacks %6lld  deepest %d  %s %s\n",
                levels[k].c_str(), static_cast<long long>(each), ms, static_cast<long long>(rollbacks),
                maxRollback, result.pass ? "ok" : "FAIL", result.why.c_str());
    std::fflush(stdout);
    pass = pass && result.pass;
  }
  std::printf("%s: %lld frames online, every frame's hash on both sides equal to the local run's\n",
              pass ? "PASS" : "FAIL", static_cast<long long>(played));
  return pass ? 0 : 1;
}

}  // namespace
}  // namespace tandem

int main(int argc, char** argv) { return tandem::Main(argc, argv); }
