/*
 * Plays a whole online match in one process: two games, each with its own data and random player,
 * joined by a link with faults. Each Pass steps both sides, collects the inputs their sessions
 * took, and then moves the link's clock on. LocalReferenceHashes replays two input lists in a
 * single game without a link, giving hashes to compare with those the sides confirmed.
 */
#include "support/online_match.h"

#include "shell/frame_loop.h"
#include "shell/online_frame.h"
#include "shell/online_input.h"

namespace tandem::support {

uint32_t RandomPlayer::Draw(uint32_t below) {
  // Each number follows from the one before, so a seed repeats its whole run of key presses. A
  // state of 0 would stay 0 for ever.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return static_cast<uint32_t>(state_ % below);
}

uint16_t RandomPlayer::Next() {
  // The six lowest bits are held keys in any combination. They are redrawn in one frame of ten on
  // average, so keys stay down for a while as a person's would.
  if (Draw(10) == 0) held_ = static_cast<uint16_t>(Draw(64));
  uint16_t bits = held_;
  // The rarer keys go into bits and not into held_, so each lasts a single frame.
  if (Draw(400) == 0) bits |= kOnlineCameraMode;
  if (Draw(300) == 0) bits |= Draw(2) ? kOnlineZoomIn : kOnlineZoomOut;
  if (Draw(500) == 0) bits |= kOnlineNoGravity;
  if (Draw(3000) == 0) bits |= kOnlineRestart;
  return bits;
}

void CopyGameData(const std::filesystem::path& dir, const std::filesystem::path& from) {
  std::filesystem::copy(from, dir, std::filesystem::copy_options::recursive);
}

namespace {

// A game as start-up leaves it, without a screen of its own yet.
void StartGame(Game& game) { InitSimulation(game.sim); }

}  // namespace

OnlineSide::OnlineSide(const std::filesystem::path& data, uint64_t seed)
    : platform(data), game(platform, seed), player(seed) {
  StartGame(game);
}

OnlineMatch::OnlineMatch(const std::filesystem::path& hostData,
                         const std::filesystem::path& guestData, const std::string& levelPath,
                         const LinkFaults& faults, OnlineRequest request)
    : link_(faults) {
  request.draw = false;
  request.keepState = true;
  for (int side = 0; side < 2; ++side) {
    const bool host = side == 0;
    // Seeds 11 and 12: the two sides press different keys and start from different random states.
    sides_[side] = std::make_unique<OnlineSide>(host ? hostData : guestData, 11 + side);
    OnlineSide& s = *sides_[side];
    // Only the host is given the level here; the guest's own game is left without it.
    if (host) s.game.sim.progress.levelPath = levelPath;
    OnlineRequest own = request;
    own.host = host;
    // The reference to s stays good because the side lives behind a unique_ptr and does not move.
    own.confirmedHash = [&s](int64_t frame, uint64_t hash) { s.hashes.emplace_back(frame, hash); };
    s.online = std::make_unique<OnlineGame>(s.game, link_.End(side), own);
  }
}

void OnlineMatch::Collect(OnlineSide& side) {
  const RollbackSession* session = side.online->Peer().Session();
  if (session == nullptr) return;
  // The length of played is also the next frame to fetch, so each input is taken once and in
  // order, however many a pass added.
  while (static_cast<int64_t>(side.played.size()) < session->LocalInputCount()) {
    side.played.push_back(session->LocalInput(static_cast<int64_t>(side.played.size())));
  }
}

bool OnlineMatch::Pass() {
  bool going = false;
  for (auto& side : sides_) {
    if (side->online->Over()) continue;
    // The side's Pass stands before the || so that it runs even when the other side has already
    // returned true.
    going = side->online->Pass(side->player.Next()) || going;
    Collect(*side);
  }
  // Three passes move the link on by 17 + 16 + 16 = 49, so the steps are slightly uneven.
  link_.Advance(passes_ % 3 == 0 ? 17 : 16);
  passes_ += 1;
  return going;
}

void OnlineMatch::Run(int64_t count) {
  // Pass does the work in the condition itself; the run ends early once neither side goes on.
  for (int64_t k = 0; k < count && Pass(); ++k) {
  }
}

std::vector<uint64_t> LocalReferenceHashes(const std::filesystem::path& data,
                                           const SetupMessage& setup, int64_t frameLimit,
                                           const std::vector<uint16_t>& player1,
                                           const std::vector<uint16_t>& player2, int64_t frames,
                                           int interval) {
  FakePlatform platform(data);
  Game game(platform, 99);
  StartGame(game);
  std::string failure;
  std::vector<uint64_t> hashes;
  // A failed start gives an empty list, which a caller can tell from a replay because frame 0 is
  // always hashed.
  if (!StartOnlineSimulation(game, setup, frameLimit, failure)) return hashes;
  OnlineFrameState state;
  for (int64_t frame = 0; frame < frames; ++frame) {
    // Hashed before the step, so an entry is the state at the start of its frame: an interval of
    // 30 gives frames 0, 30, 60. The interval must not be 0.
    if (frame % interval == 0) hashes.push_back(HashOnlineState(game.sim, state));
    // at() throws if either list holds fewer inputs than the frames asked for.
    StepOnlineFrame(game, state, player1.at(static_cast<size_t>(frame)),
                    player2.at(static_cast<size_t>(frame)));
  }
  return hashes;
}

}  // namespace tandem::support
