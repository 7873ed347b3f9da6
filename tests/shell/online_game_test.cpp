/*
 * Checks the online mode by running games in one process over a simulated link and reading the
 * outcome from each side's game.online. Tests of a whole game build an OnlineMatch, which holds a
 * host and a guest, and step both with Run. Tests of refusals, floods and unanswered joins build a
 * single guest OnlineGame instead and play its partner by hand, sending encoded messages into the
 * other end of the link or reporting a disconnect. The two sides have separate data folders, so
 * files found in the guest's folder show what it made of the host's data.
 */
#include "shell/online_game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/net_messages.h"
#include "shell/online_input.h"
#include "shell/online_status.h"
#include "shell/state_dump.h"
#include "support/online_match.h"
#include "support/read_dump.h"

namespace tandem {
namespace {

using support::OnlineMatch;
using support::OnlineSide;

class OnlineGameTest : public ::testing::Test {
 protected:
  // Both folders start from the same game data, so a later difference between them comes from the
  // test or from the games it runs. The file checks below rely on this.
  OnlineGameTest() {
    support::CopyGameData(hostData_.Path());
    support::CopyGameData(guestData_.Path());
  }

  // Every confirmed hash of both sides equals the local run's of the same two input streams.
  static void ExpectSameAsLocalRun(OnlineMatch& match, const std::filesystem::path& data,
                                   int64_t frameLimit) {
    OnlineSide& host = match.Host();
    OnlineSide& guest = match.Guest();
    // One side may have kept more inputs than the other, so the replay covers the shorter stream:
    // with 3000 and 2990 inputs, 2990 frames.
    const size_t frames = std::min(host.played.size(), guest.played.size());
    // The last argument is the spacing of the hashes: entry k belongs to frame 30 * k, so
    // reference[2] is frame 60. It must agree with the spacing asserted in the loop below.
    const std::vector<uint64_t> reference =
        support::LocalReferenceHashes(data, host.online->Peer().Setup(), frameLimit, host.played,
                                      guest.played, static_cast<int64_t>(frames), 30);
    // With an empty reference the loop would break at k = 0 before comparing a hash, and the check
    // would pass without proof. A failed ASSERT returns from this helper only; the calling test
    // goes on.
    ASSERT_FALSE(reference.empty());
    for (const OnlineSide* side : {&host, &guest}) {
      ASSERT_FALSE(side->hashes.empty());
      for (size_t k = 0; k < side->hashes.size(); ++k) {
        const auto [frame, hash] = side->hashes[k];
        ASSERT_EQ(frame, static_cast<int64_t>(k) * 30);
        if (k >= reference.size()) break;  // played past the inputs both sides kept
        ASSERT_EQ(hash, reference[k]) << side->game.online.role << " at frame " << frame;
      }
    }
  }

  support::TempDir hostData_;
  support::TempDir guestData_;
};

// Two games over a link with a 150 ms round trip, 5 % loss, duplicates and packets that
// overtake each other, random input on both sides: they stay in step, every confirmed frame
// hashes as a local game fed the same inputs does, and rollback never goes past 8 frames.
TEST_F(OnlineGameTest, ALossyLinkKeepsBothSidesInStepWithALocalRun) {
  OnlineRequest request;
  request.frameLimit = 3000;
  // 75 ms in each direction give the 150 ms round trip.
  OnlineMatch match(hostData_.Path(), guestData_.Path(), "levels\\world_2.lvl",
                    LinkFaults{75, 10, 5, 3, 17}, request);
  match.Run(8000);
  for (OnlineSide* side : {&match.Host(), &match.Guest()}) {
    SCOPED_TRACE(side->game.online.role);
    EXPECT_TRUE(side->game.online.finished) << side->game.online.endText;
    // -1 means that no frame was found out of step.
    EXPECT_EQ(side->game.online.outOfStepFrame, -1);
    // Shows that the faults had an effect: without a rollback, equal hashes would say nothing
    // about how late input is repaired.
    EXPECT_GT(side->game.online.rollbacks, 0);
    EXPECT_GT(side->game.online.maxRollback, 0);
    EXPECT_LE(side->game.online.maxRollback, RollbackSession::kMaxRollback);
  }
  ExpectSameAsLocalRun(match, hostData_.Path(), request.frameLimit);
  // The guest played the level the host sent, kept in its cache folder only.
  EXPECT_TRUE(guestData_.Exists("online-cache/levels/world_2.lvl"));
  // Both ends of a bounded run hold the same simulation.
  EXPECT_EQ(HashOnlineState(match.Host().game.sim, match.Host().online->Target().State()),
            HashOnlineState(match.Guest().game.sim, match.Guest().online->Target().State()));
}

// A level edited on the host alone, with a trigger file, plays on the guest as sent.
TEST_F(OnlineGameTest, TheGuestPlaysTheHostsOwnLevelAndTriggerFile) {
  // Written before the match is built, so that the host finds both files when it opens the level.
  // The guest's folder has neither, so snow on the guest can come only from what was sent.
  hostData_.Write("levels/mine.lvl", hostData_.Read("levels/world_1.lvl") +
                                         "LoadTrigger(levels\\mine.trg)\r\n");
  hostData_.Write("levels/mine.trg",
                  "NewTrigger\r\nEvent(leveltime(20))\r\nAction(weather(snow))\r\n\r\n");
  OnlineRequest request;
  // The trigger fires at level time 20, well inside these 120 frames.
  request.frameLimit = 120;
  OnlineMatch match(hostData_.Path(), guestData_.Path(), "levels\\mine.lvl",
                    LinkFaults{20, 0, 0, 0, 3}, request);
  match.Run(1000);
  ASSERT_TRUE(match.Guest().game.online.finished) << match.Guest().game.online.endText;
  EXPECT_EQ(match.Guest().game.sim.weather.choice.weatherName, "snow");
  EXPECT_EQ(match.Guest().game.sim.progress.levelPath, "levels\\mine.lvl");
  // What was received stays out of the guest's own levels folder; the next check finds it in the
  // cache.
  EXPECT_FALSE(guestData_.Exists("levels/mine.lvl"));
  EXPECT_TRUE(guestData_.Exists("online-cache/levels/mine.trg"));
}

// Hashes fall on multiples of 30, so a change to one side shows at the next multiple: a nudge at
// frame 95 is seen at frame 120, 25 frames later. That gives the window from nudged to nudged + 30
// checked for both sides.
TEST_F(OnlineGameTest, AGameNudgedOutOfStepIsFoundWithinThirtyFramesOnBothSides) {
  OnlineRequest request;
  // A link without delay: no input arrives late, so no rollback takes the nudge back.
  OnlineMatch match(hostData_.Path(), guestData_.Path(), "levels\\world_1.lvl",
                    LinkFaults{0, 0, 0, 0, 5}, request);
  match.Run(100);
  // The next line goes through the session pointer, so the test stops here unless play has begun.
  ASSERT_EQ(match.Guest().game.online.phase, "playing");
  const int64_t nudged = match.Guest().online->Peer().Session()->Frame();
  // Half a unit on one particle of the guest's simulation is enough to change its hash, while the
  // host's stays as it was.
  match.Guest().online->Sim().world.particles[1].p.x += 0.5;
  match.Run(200);
  for (OnlineSide* side : {&match.Host(), &match.Guest()}) {
    SCOPED_TRACE(side->game.online.role);
    const OnlineStatus& online = side->game.online;
    ASSERT_EQ(online.phase, "ended");
    EXPECT_GE(online.outOfStepFrame, nudged);
    EXPECT_LE(online.outOfStepFrame, nudged + 30);
    EXPECT_EQ(online.endText, "the game went out of step at frame " + std::to_string(online.outOfStepFrame));
  }
  // Each side writes its dump into its own data folder, under a name made from its role.
  EXPECT_TRUE(hostData_.Exists(OutOfStepDumpPath("host")));
  EXPECT_TRUE(guestData_.Exists(OutOfStepDumpPath("guest")));
}

TEST_F(OnlineGameTest, EscapeOnOneSideEndsTheGameForBothWithAMessage) {
  OnlineMatch match(hostData_.Path(), guestData_.Path(), "levels\\world_1.lvl",
                    LinkFaults{30, 0, 0, 0, 5}, OnlineRequest{});
  match.Run(60);
  match.Guest().online->Leave();
  // The farewell needs link time to reach the host, 30 ms away, so the host's text can be checked
  // only after more passes.
  match.Run(60);
  EXPECT_EQ(match.Guest().game.online.endText, "you left the online game");
  EXPECT_EQ(match.Host().game.online.endText, "your partner left the online game");
}

TEST_F(OnlineGameTest, PauseOnEitherSidePausesBoth) {
  OnlineMatch match(hostData_.Path(), guestData_.Path(), "levels\\world_1.lvl",
                    LinkFaults{30, 0, 0, 0, 5}, OnlineRequest{});
  match.Run(60);
  ASSERT_EQ(match.Host().game.online.phase, "playing");
  // The guest's pause key, let go in one frame.
  match.Guest().online->Pass(kOnlinePause);
  // Gives the pause bit time to cross the link and to be played as input by both simulations.
  match.Run(30);
  EXPECT_TRUE(match.Host().online->Target().State().paused);
  EXPECT_TRUE(match.Guest().online->Target().State().paused);
  // Taken once both sides are paused. If 30 more steps leave it unchanged, the level itself stands
  // still and not just the flag is set.
  const int32_t frame = match.Host().game.sim.script.levelFrame;
  match.Run(30);
  EXPECT_EQ(match.Host().game.sim.script.levelFrame, frame);
  EXPECT_NE(match.Host().game.online.status.find("paused"), std::string::npos);
}

// The test plays the host on end 0 of the link, and the guest under test has end 1. The refusal
// has to name the exact setting on the guest's screen and also reach the host as a bye.
TEST_F(OnlineGameTest, ASetupTheGuestCannotFollowIsRefusedWithWhatDiffers) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    const char* guestText;
  };
  // Each case departs in one point from a setup the guest could follow, so the expected text can
  // have one cause only. A "frames" of 0 agrees with the guest's own request, which sets no frame
  // limit.
  const Case cases[] = {
      {"unknown setting", {{"screen", "1280x1024"}, {"levelDirectory", "levels\\"}, {"frames", "0"}, {"gravity", "2"}},
       "refused: the host's game reads a setting this one does not know: gravity"},
      {"screen", {{"screen", "99999x2"}, {"levelDirectory", "levels\\"}, {"frames", "0"}},
       "refused: the host's screen size 99999x2 is not one this game can show"},
      {"missing", {{"screen", "1280x1024"}, {"frames", "0"}}, "refused: the host sent no levelDirectory"},
      {"frames", {{"screen", "1280x1024"}, {"levelDirectory", "levels\\"}, {"frames", "600"}},
       "refused: the host plays 600 frames and this game 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new link and guest for each case keep packets and status of one refusal out of the next.
    MemoryLink link(LinkFaults{5, 0, 0, 0, 1});
    OnlineSide guest(guestData_.Path(), 3);
    OnlineRequest request;
    request.draw = false;
    OnlineGame online(guest.game, link.End(1), request);
    SetupMessage setup;
    // The level is an intact one, so that the settings alone decide.
    setup.files = {{"levels\\world_1.lvl", hostData_.Read("levels/world_1.lvl")}};
    setup.settings = c.settings;
    // A hello with the right protocol version goes first; otherwise the refusal could be about the
    // version and not the setup.
    link.End(0).Send(Delivery::kReliable, Encode(HelloMessage{kProtocolVersion, 1}));
    link.End(0).Send(Delivery::kReliable, Encode(setup));
    // Pass returns false once the game is over, which ends the loop early. A guest that does not
    // refuse stops after 50 rounds, 800 ms of link time.
    for (int k = 0; k < 50 && online.Pass(); ++k) link.Advance(16);
    EXPECT_EQ(guest.game.online.endText, c.guestText);
    // The partner hears why.
    TransportEvent event;
    bool told = false;
    // Lets the guest's bye cross the 5 ms link before the host's end is read.
    link.Advance(100);
    while (link.End(0).Poll(event)) {
      ByeMessage bye;
      std::string error;
      // The kind is tested before decoding, so the guest's other packets are passed over while the
      // queue is drained.
      if (event.kind == TransportEvent::Kind::kReceived && KindOf(event.bytes) == uint8_t(MessageKind::kBye) &&
          Decode(event.bytes, bye, error)) {
        told = bye.reason == ByeReason::kRefused;
      }
    }
    EXPECT_TRUE(told);
  }
}

// A partner that is no game of ours, or a hostile one: refused with a message and nothing
// written outside the cache folder.
TEST_F(OnlineGameTest, AHostilePartnerIsRefusedWithoutHarm) {
  SetupMessage escape;
  escape.files = {{"..\\settings.ini", "evil"}};
  // These settings are acceptable, and the huge setup below copies them, so both are refused for
  // their files.
  escape.settings = {{"screen", "1280x1024"}, {"levelDirectory", "levels\\"}, {"frames", "0"}};
  SetupMessage huge = escape;
  huge.files = {{"levels\\huge.lvl", std::string(static_cast<size_t>(kMaxTextBytes) + 100, 'x')}};
  const std::vector<uint8_t> hello = Encode(HelloMessage{kProtocolVersion, 1});
  struct Case {
    const char* name;
    std::vector<std::vector<uint8_t>> packets;
    const char* text;
  };
  // The version text holds literal numbers: 1 + 7 gives the 8 in it. A change of kProtocolVersion
  // changes the text to expect here.
  const Case cases[] = {
      {"garbage", {{0xDE, 0xAD, 0xBE, 0xEF}}, "the partner sent a packet of no known kind"},
      {"wrong version", {Encode(HelloMessage{kProtocolVersion + 7, 1})},
       "refused: the partner's game speaks protocol 8, this one 1"},
      {"a path out of the cache", {hello, Encode(escape)},
       "refused: the path ..\\settings.ini leaves the level's folder"},
      {"a level past the limits", {hello, Encode(huge)},
       "refused: a level past the limits (4194304 bytes in all) or broken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLink link(LinkFaults{5, 0, 0, 0, 1});
    OnlineSide guest(guestData_.Path(), 3);
    OnlineRequest request;
    request.draw = false;
    OnlineGame online(guest.game, link.End(1), request);
    for (const auto& packet : c.packets) link.End(0).Send(Delivery::kReliable, packet);
    for (int k = 0; k < 50 && online.Pass(); ++k) link.Advance(16);
    EXPECT_TRUE(online.Over());
    EXPECT_EQ(guest.game.online.endText, c.text);
  }
  // Both folders began with the same settings.ini, so equality shows that the guest's was not
  // overwritten with "evil".
  EXPECT_EQ(guestData_.Read("settings.ini"), hostData_.Read("settings.ini"));
}

// A flood of input packets before play is taken a slice per pass and dropped; the link holds a
// bounded number, and the game goes on waiting for its setup.
TEST_F(OnlineGameTest, AFloodOfPacketsIsDroppedWithinBounds) {
  MemoryLink link(LinkFaults{5, 0, 0, 0, 1});
  OnlineSide guest(guestData_.Path(), 3);
  OnlineRequest request;
  request.draw = false;
  OnlineGame online(guest.game, link.End(1), request);
  // A hello without a setup keeps the guest in the phase "setup" for the whole test.
  link.End(0).Send(Delivery::kReliable, Encode(HelloMessage{kProtocolVersion, 1}));
  InputsMessage inputs;
  inputs.inputs.assign(kMaxInputsPerPacket, 0x3F);
  const std::vector<uint8_t> packet = Encode(inputs);
  // All 50000 packets are sent before the link's clock moves, so they meet the queue's bound at
  // once.
  for (int k = 0; k < 50000; ++k) link.End(0).Send(Delivery::kUnreliable, packet);
  for (int k = 0; k < 20; ++k) {
    // A pass that returned false would mean that the flood had ended the game.
    ASSERT_TRUE(online.Pass());
    link.Advance(16);
  }
  EXPECT_LE(link.Delivered(), MemoryLink::kMaxQueued + 2);
  EXPECT_EQ(guest.game.online.phase, "setup");
}

// The network gives up on a host that never answered.
class UnansweredTransport : public Transport {
 public:
  void Send(Delivery, std::span<const uint8_t>) override {}
  bool Poll(TransportEvent& event) override {
    // Lets a caller that polls until false come to an end; without the flag the disconnect would
    // be reported over and over.
    if (told_) return false;
    told_ = true;
    event = TransportEvent{};
    event.kind = TransportEvent::Kind::kDisconnected;
    return true;
  }
  uint32_t RoundTripMs() const override { return 0; }
  void Disconnect() override {}
  uint64_t NowMs() const override { return 0; }
  void Wait(int) override {}

 private:
  bool told_ = false;
};

TEST_F(OnlineGameTest, AJoinThatNobodyAnswersSaysSo) {
  UnansweredTransport transport;
  OnlineSide guest(guestData_.Path(), 3);
  OnlineRequest request;
  request.draw = false;
  request.port = 4100;
  OnlineGame online(guest.game, transport, request);
  // The constructor sets this status already, before the first pass.
  EXPECT_EQ(guest.game.online.status, "joining on port 4100");
  // The first pass takes the disconnect and reports the end of the game at once.
  EXPECT_FALSE(online.Pass());
  EXPECT_EQ(guest.game.online.endText, "no game answered on port 4100");
}

TEST_F(OnlineGameTest, TheDumpTellsTheOnlineState) {
  OnlineRequest request;
  request.frameLimit = 60;
  OnlineMatch match(hostData_.Path(), guestData_.Path(), "levels\\world_1.lvl",
                    LinkFaults{20, 0, 0, 0, 5}, request);
  match.Run(400);
  const DumpJson dump = support::ParseDump(StateDumpText(match.Guest().game));
  const DumpJson& online = dump["online"];
  // This relies on DumpJson keeping the order of the text: sorted keys would put "finished" before
  // "role".
  EXPECT_EQ(online.begin().key(), "role");  // the object starts with the role
  EXPECT_EQ(online["role"], "guest");
  EXPECT_EQ(online["finished"], true);
  EXPECT_EQ(online["frame"], 60);
}

}  // namespace
}  // namespace tandem
