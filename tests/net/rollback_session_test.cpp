/*
 * Plays two rollback sessions against each other over a simulated slow link, then drives a single
 * session by hand for waiting, refusals and the frame limit. In the paired test, each side's turn
 * delivers the packets that are due, queues the local input, advances and collects confirmed
 * hashes, in that order. The two sides share no game state, so they can agree only through the
 * inputs they exchange. A plain run over the recorded inputs gives the expected hashes, which
 * exposes a bad replay even if both sides made the same mistake.
 */
#include "net/rollback_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "net/toy_game.h"

namespace tandem {
namespace {

// Two sessions joined by a queue that hands each side's inputs over `latency` frames late.
struct Scenario {
  int delay;
  int latency;  // frames an input takes to reach the partner
};

// The game is declared before the session because members are built in declaration order and the
// session's constructor is given the game.
struct Side {
  ToyGame game;
  RollbackSession session;
  KeyPresser keys;
  std::vector<uint16_t> played;  // the local inputs, by frame
  // Equals the size of played: both grow together in TakeInput.
  int64_t sent = 0;
  std::vector<std::pair<int64_t, uint64_t>> hashes;

  Side(int player, int delay, uint64_t seed)
      : session(game, RollbackConfig{player, delay, 1, 0}), keys(seed) {}

  // Queues the local input and whatever inputs are new for the partner.
  void TakeInput(std::deque<std::pair<int64_t, std::vector<uint16_t>>>& wire, int64_t now) {
    // What is sent is read back from the session rather than taken from the key presser, so frame
    // numbering with an input delay follows the session's own count.
    session.AddLocalInput(keys.Next());
    std::vector<uint16_t> fresh;
    for (; sent < session.LocalInputCount(); ++sent) {
      fresh.push_back(session.LocalInput(sent));
      played.push_back(session.LocalInput(sent));
    }
    // A packet is queued even when it is empty, so every pass leaves one entry stamped with its
    // time.
    wire.emplace_back(now, fresh);
  }
};

TEST(RollbackSession, ConfirmedFramesHashLikeALocalRunAtEveryDelayAndLatency) {
  const Scenario scenarios[] = {{0, 0}, {2, 0}, {0, 3}, {2, 5}, {3, 7}, {1, 9}, {0, 12}};
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(::testing::Message() << "delay " << scenario.delay << " latency " << scenario.latency);
    Side host(0, scenario.delay, 1), guest(1, scenario.delay, 2);
    std::deque<std::pair<int64_t, std::vector<uint16_t>>> toGuest, toHost;
    // Frame number of the first input in the next packet from each side. Packets carry no frame
    // number, so this must grow by the size of every packet delivered.
    int64_t firstSent[2] = {0, 0};
    int maxRollback = 0;
    for (int64_t pass = 0; pass < 1500; ++pass) {
      for (int s = 0; s < 2; ++s) {
        Side& side = s == 0 ? host : guest;
        auto& inbox = s == 0 ? toHost : toGuest;
        // The host moves first in a pass. At latency 0 the guest therefore sees the host's input
        // in the same pass, while the host sees the guest's one pass later.
        while (!inbox.empty() && inbox.front().first + scenario.latency <= pass) {
          const int other = 1 - s;
          ASSERT_TRUE(side.session.AddRemoteInputs(firstSent[other], inbox.front().second));
          firstSent[other] += static_cast<int64_t>(inbox.front().second.size());
          inbox.pop_front();
        }
        side.TakeInput(s == 0 ? toGuest : toHost, pass);
        const RollbackSession::Advanced advanced = side.session.Advance();
        maxRollback = std::max(maxRollback, advanced.resimulated);
        EXPECT_LE(side.session.Frame() - side.session.RemoteInputCount(),
                  RollbackSession::kMaxRollback);
        // Takes hashes until none is left, since one delivery can confirm several frames.
        int64_t frame = 0;
        uint64_t hash = 0;
        while (side.session.TakeConfirmedHash(frame, hash)) side.hashes.emplace_back(frame, hash);
      }
    }
    EXPECT_LE(maxRollback, RollbackSession::kMaxRollback);
    // Inputs that arrive before their delayed frame is played leave nothing to predict. Latencies
    // from delay to delay + 1 are left unchecked: {0, 0} falls there, while {2, 0} must never roll
    // back and {0, 3} must.
    if (scenario.latency < scenario.delay) {
      EXPECT_EQ(maxRollback, 0);
    }
    if (scenario.latency > scenario.delay + 1) {
      EXPECT_GT(maxRollback, 0);
    }
    const std::vector<uint64_t> reference =
        ToyReference(host.played, guest.played, std::min(host.played.size(), guest.played.size()));
    for (const Side* side : {&host, &guest}) {
      // Guards against a session that confirms almost nothing and would pass the loop below with
      // few comparisons.
      ASSERT_GT(side->hashes.size(), 500u);
      for (size_t k = 0; k < side->hashes.size(); ++k) {
        ASSERT_EQ(side->hashes[k].first, static_cast<int64_t>(k));
        ASSERT_EQ(side->hashes[k].second, reference.at(k)) << "frame " << k;
      }
    }
  }
}

TEST(RollbackSession, WaitsWhenThePartnerIsTheWholeWindowBehind) {
  ToyGame game;
  RollbackSession session(game, RollbackConfig{0, 0, 30, 0});
  for (int pass = 0; pass < 20; ++pass) {
    session.AddLocalInput(1);
    session.Advance();
  }
  // Twenty passes without partner inputs stop at the window, because going further would leave a
  // frame that could no longer be rolled back.
  EXPECT_EQ(session.Frame(), RollbackSession::kMaxRollback);
  EXPECT_EQ(session.ConfirmedFrame(), 0);
  // The partner's inputs arrive, the last of them differing from the prediction (none held).
  const std::vector<uint16_t> partner(8, 0);
  std::vector<uint16_t> late = partner;
  late.back() = 5;
  ASSERT_TRUE(session.AddRemoteInputs(0, late));
  const RollbackSession::Advanced advanced = session.Advance();
  // The eighth input belongs to frame 7, and the seven before it matched the prediction, so one
  // frame is replayed.
  EXPECT_EQ(advanced.resimulated, 1);
  // The same call that repairs the past also moves on, as the wait is over once the inputs are in.
  EXPECT_TRUE(advanced.stepped);
  EXPECT_EQ(session.ConfirmedFrame(), 8);
}

TEST(RollbackSession, RefusesAPartnerThatContradictsItselfOrRunsFarAhead) {
  ToyGame game;
  RollbackSession session(game, RollbackConfig{1, 2, 30, 0});
  const std::vector<uint16_t> inputs = {1, 2, 3};
  ASSERT_TRUE(session.AddRemoteInputs(0, inputs));
  // Starts at frame 1: 2 and 3 match frames 1 and 2, and 4 is new for frame 3, which makes the
  // count 4.
  ASSERT_TRUE(session.AddRemoteInputs(1, std::vector<uint16_t>{2, 3, 4}));  // repeats, then new
  EXPECT_EQ(session.RemoteInputCount(), 4);
  // Frame 0 already holds 1, so 9 contradicts it.
  EXPECT_FALSE(session.AddRemoteInputs(0, std::vector<uint16_t>{9}));
  EXPECT_TRUE(session.AddRemoteInputs(10, std::vector<uint16_t>{1}));  // a gap waits
  EXPECT_EQ(session.RemoteInputCount(), 4);
  std::vector<uint16_t> far(RollbackSession::kInputWindow, 0);
  EXPECT_FALSE(session.AddRemoteInputs(4, far));
  EXPECT_FALSE(session.AddRemoteInputs(-1, inputs));
}

TEST(RollbackSession, StopsAtTheFrameLimitAndFinishesOnceConfirmed) {
  ToyGame game;
  RollbackSession session(game, RollbackConfig{0, 2, 30, 5});
  for (int pass = 0; pass < 10; ++pass) {
    session.AddLocalInput(3);
    session.Advance();
  }
  EXPECT_EQ(session.Frame(), 5);
  // All five frames are played but rest on predictions, which is not enough to finish.
  EXPECT_FALSE(session.Finished());
  ASSERT_TRUE(session.AddRemoteInputs(0, std::vector<uint16_t>{0, 0, 4, 4, 4}));
  session.Advance();
  EXPECT_TRUE(session.Finished());
  // The frame counter is part of the snapshot, so a rollback rewinds it and replayed frames are
  // not counted twice.
  EXPECT_EQ(game.state.frames, 5);
  EXPECT_EQ(session.ConfirmedFrame(), 5);
}

}  // namespace
}  // namespace tandem
