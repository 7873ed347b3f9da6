/*
 * Plays a small toy game between two peers over an in-memory link with set faults, and checks that
 * both sides stay in step or end with the right message. A match first runs greeting, setup and
 * start, then gives both sides one pass after another while the link's clock advances with them.
 * Each side records the inputs its session took and the hashes it confirmed, which are compared
 * with a local run. The last tests drop one side and write packets straight into its end of the
 * link.
 */
#include "net/net_peer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/toy_game.h"
#include "platform/memory_transport.h"

namespace tandem {
namespace {

// One side of an online game of the toy, with the inputs it played and the hashes it confirmed.
struct ToySide {
  ToyGame game;
  NetPeer peer;
  KeyPresser keys;
  std::vector<uint16_t> played;
  std::vector<std::pair<int64_t, uint64_t>> hashes;

  ToySide(Transport& transport, PeerConfig config, uint64_t seed)
      : peer(transport, WithObserver(config)), keys(seed) {}

  PeerConfig WithObserver(PeerConfig config) {
    // The callback holds this, so a side must stay at the address where it was built. It writes to
    // hashes, which is constructed after peer, and so may not run during construction.
    config.confirmedHash = [this](int64_t frame, uint64_t hash) { hashes.emplace_back(frame, hash); };
    return config;
  }
  void Play() {
    peer.Play(keys.Next());
    const RollbackSession* session = peer.Session();
    if (session == nullptr) return;
    // Takes over the inputs the session has stored since the last pass. A key state drawn while
    // the session takes no input is not recorded, so played holds exactly what the simulation
    // used.
    while (static_cast<int64_t>(played.size()) < session->LocalInputCount()) {
      played.push_back(session->LocalInput(static_cast<int64_t>(played.size())));
    }
  }
};

SetupMessage ToySetup() {
  SetupMessage setup;
  setup.seed = 42;
  setup.files = {{"levels\\toy.lvl", "Player(0,0)\r\n"}, {"levels\\toy.trg", "levelstart()\r\n"}};
  setup.settings = {{"screen", "1280x1024"}};
  return setup;
}

struct ToyMatch {
  // Must stay the first member: both sides are built on references to its ends, and members are
  // constructed in order of declaration and destroyed in reverse.
  MemoryLink link;
  ToySide host;
  ToySide guest;
  int64_t passes = 0;

  ToyMatch(const LinkFaults& faults, PeerConfig config)
      : link(faults), host(link.End(0), Host(config), 1), guest(link.End(1), config, 2) {}

  static PeerConfig Host(PeerConfig config) {
    config.host = true;
    return config;
  }
  void Tick() {
    // Three passes take 17 + 16 + 16 = 49 ms, close to the 50 ms of three frames.
    link.Advance(passes % 3 == 0 ? 17 : 16);  // sixty frames a second
    passes += 1;
  }
  // Greeting, setup and start; the guest starts as soon as it has loaded, the host on its word.
  void Begin() {
    host.peer.Offer(ToySetup());
    // The bound of 600 passes, about 9.8 seconds on the link, turns a greeting that never
    // completes into a failed assertion instead of a hang. Watching the host is enough, because it
    // becomes ready after the guest.
    for (int k = 0; k < 600 && !host.peer.Session(); ++k) {
      host.peer.Receive();
      guest.peer.Receive();
      if (guest.peer.GetPhase() == NetPeer::Phase::kLoading) {
        // The guest has to accept the setup before it starts, and both happen in the same pass.
        guest.peer.Accept();
        guest.peer.Start(guest.game);
      }
      if (host.peer.GetPhase() == NetPeer::Phase::kReady) host.peer.Start(host.game);
      Tick();
    }
    ASSERT_TRUE(host.peer.Session() && guest.peer.Session());
  }
  void Play(int64_t count) {
    // Goes on while either side is still running, so that the partner of a side that has ended
    // gets the passes it needs to hear of it.
    for (int64_t k = 0; k < count && !(host.peer.Ended() && guest.peer.Ended()); ++k) {
      host.Play();
      guest.Play();
      Tick();
    }
  }
};

TEST(NetPeer, TheGuestReceivesTheLevelItsFilesAndTheSettings) {
  ToyMatch match(LinkFaults{30, 5, 5, 0, 3}, PeerConfig{});
  match.Begin();
  const SetupMessage& setup = match.guest.peer.Setup();
  EXPECT_EQ(setup.seed, 42u);
  ASSERT_EQ(setup.files.size(), 2u);
  EXPECT_EQ(setup.files[1].path, "levels\\toy.trg");
  EXPECT_EQ(setup.files[1].text, "levelstart()\r\n");
  EXPECT_EQ(setup.settings, ToySetup().settings);
}

// Ten minutes of play at a 150 ms round trip with 5 % loss, duplicates and reordering each way:
// every confirmed frame hashes as a local run of both input streams does.
TEST(NetPeer, TenMinutesOverALossyLinkStayInStep) {
  PeerConfig config;
  // Hashing each frame lets the loop below compare all confirmed frames, where a wider interval
  // would leave gaps.
  config.hashInterval = 1;
  ToyMatch match(LinkFaults{75, 12, 5, 3, 11}, config);
  match.Begin();
  // Ten minutes are 600 seconds of 60 passes.
  match.Play(36000);
  ASSERT_FALSE(match.host.peer.Ended()) << match.host.peer.EndText();
  ASSERT_FALSE(match.guest.peer.Ended()) << match.guest.peer.EndText();
  // A frame needs the input of both players, so the reference run ends with the shorter stream.
  const std::vector<uint64_t> reference = ToyReference(
      match.host.played, match.guest.played,
      std::min(match.host.played.size(), match.guest.played.size()));
  for (const ToySide* side : {&match.host, &match.guest}) {
    ASSERT_GT(side->hashes.size(), 34000u);
    for (size_t k = 0; k < side->hashes.size(); ++k) {
      // Hashes must arrive for frames 0, 1, 2 and so on without a gap or a repeat, even though
      // frames are simulated again after a late input.
      ASSERT_EQ(side->hashes[k].first, static_cast<int64_t>(k));
      ASSERT_EQ(side->hashes[k].second, reference.at(k)) << "frame " << k;
    }
    // A value above 0 proves that the link did cause rollbacks. Without them the equal hashes
    // would say little.
    EXPECT_GT(side->peer.MaxResimulated(), 0);
    EXPECT_LE(side->peer.MaxResimulated(), RollbackSession::kMaxRollback);
  }
}

TEST(NetPeer, AGameNudgedOutOfStepIsFoundWithinThirtyFramesOnBothSides) {
  ToyMatch match(LinkFaults{40, 8, 5, 2, 5}, PeerConfig{});
  match.Begin();
  match.Play(100);
  const int64_t nudged = match.guest.peer.Session()->Frame();
  match.guest.game.state.b ^= 1;  // the guest's state, changed behind the session's back
  match.Play(200);
  ASSERT_TRUE(match.host.peer.Ended());
  ASSERT_TRUE(match.guest.peer.Ended());
  for (const ToySide* side : {&match.host, &match.guest}) {
    EXPECT_EQ(side->peer.EndReason(), ByeReason::kOutOfStep);
    const int64_t frame = side->peer.OutOfStepFrame();
    // The reported frame may lie a little before the nudge, but by less than the longest rollback,
    // and at most 30 frames after it.
    EXPECT_GT(frame, nudged - RollbackSession::kMaxRollback);
    EXPECT_LE(frame, nudged + 30);
    EXPECT_EQ(side->peer.EndText(), "the game went out of step at frame " + std::to_string(frame));
  }
}

TEST(NetPeer, LeavingEndsTheGameForThePartnerWithAMessage) {
  ToyMatch match(LinkFaults{40, 0, 0, 0, 1}, PeerConfig{});
  match.Begin();
  match.Play(50);
  match.host.peer.Leave();
  // Thirty passes are 490 ms on the link, far below the five seconds of silence that end a game,
  // so the end must come from the message.
  match.Play(30);
  EXPECT_TRUE(match.guest.peer.Ended());
  EXPECT_EQ(match.guest.peer.EndText(), "your partner left the online game");
}

TEST(NetPeer, FiveSecondsOfSilenceLoseTheConnection) {
  ToyMatch match(LinkFaults{40, 0, 0, 0, 1}, PeerConfig{});
  match.Begin();
  match.Play(50);
  // Three hundred passes add up to only 4900 ms, so the ten extra ones are needed to get past five
  // seconds.
  for (int k = 0; k < 60 * 5 + 10; ++k) {  // the host's machine stops answering
    match.guest.Play();
    match.Tick();
  }
  EXPECT_TRUE(match.guest.peer.Ended());
  EXPECT_EQ(match.guest.peer.EndText(), "connection lost");
  EXPECT_LT(match.guest.peer.Session()->Frame(), 70);  // it waited for the host all along
}

// A partner that sends what it likes, straight through the link's other end.
struct HostileCase {
  const char* name;
  std::vector<std::vector<uint8_t>> packets;  // sent reliably after the connection
  const char* endText;
};

std::vector<uint8_t> Greeting(uint16_t version) { return Encode(HelloMessage{version, 1}); }

TEST(NetPeer, AHostilePartnerIsRefusedWithAMessage) {
  SetupMessage huge = ToySetup();
  huge.files[0].text.assign(5000, 'x');
  std::vector<uint8_t> lying = Encode(ToySetup());
  lying[9] = 0xFF;  // the first file's path claims more bytes than the packet holds
  // The refusal depends on how far the partner has come: a sound setup is out of turn before the
  // greeting, while after it the size and structure count. The texts quote the protocol numbers
  // and the limit, so a change of kProtocolVersion or textLimit has to be made here too.
  const HostileCase cases[] = {
      {"garbage", {{0xDE, 0xAD, 0xBE, 0xEF}}, "the partner sent a packet of no known kind"},
      {"empty", {{}}, "the partner sent a packet of no known kind"},
      {"wrong version", {Greeting(kProtocolVersion + 1)},
       "refused: the partner's game speaks protocol 2, this one 1"},
      {"not the game", {{1, 'H', 'T', 'T', 'P'}}, "refused: a partner that is not a game of Tandem"},
      {"level past the limits", {Greeting(kProtocolVersion), Encode(huge)},
       "refused: a level past the limits (4096 bytes in all) or broken"},
      {"broken setup", {Greeting(kProtocolVersion), lying},
       "refused: a level past the limits (4096 bytes in all) or broken"},
      {"setup before greeting", {Encode(ToySetup())}, "the partner sent a setup out of turn"},
      {"short inputs", {Greeting(kProtocolVersion), {4, 1, 2}}, "the partner sent a broken input packet"},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryLink link(LinkFaults{10, 0, 0, 0, 1});
    PeerConfig config;
    // The huge setup holds one text of 5000 bytes and exceeds this, while the plain toy setup
    // stays far below it.
    config.textLimit = 4096;
    NetPeer guest(link.End(1), config);
    for (const std::vector<uint8_t>& packet : c.packets) link.End(0).Send(Delivery::kReliable, packet);
    for (int k = 0; k < 20 && !guest.Ended(); ++k) {
      guest.Receive();
      link.Advance(16);
    }
    ASSERT_TRUE(guest.Ended());
    EXPECT_EQ(guest.EndText(), c.endText);
    // The partner was told why.
    TransportEvent event;
    bool told = false;
    // Gives the guest's last packet time to cross the link before the other end is read.
    link.Advance(100);
    // Other events may wait ahead of the bye, so the queue is read to its end, and told keeps a
    // hit once it is found.
    while (link.End(0).Poll(event)) {
      told |= event.kind == TransportEvent::Kind::kReceived &&
              KindOf(event.bytes) == static_cast<uint8_t>(MessageKind::kBye);
    }
    EXPECT_TRUE(told);
  }
}

TEST(NetPeer, AFloodOfInputPacketsNeitherStopsPlayNorGrowsMemory) {
  MemoryLink link(LinkFaults{10, 0, 0, 0, 1});
  PeerConfig config;
  NetPeer guest(link.End(1), config);
  ToyGame game;
  link.End(0).Send(Delivery::kReliable, Greeting(kProtocolVersion));
  link.End(0).Send(Delivery::kReliable, Encode(ToySetup()));
  // The guest must have taken in the greeting and the setup before it can accept and start.
  for (int k = 0; k < 10 && guest.GetPhase() != NetPeer::Phase::kLoading; ++k) {
    guest.Receive();
    link.Advance(16);
  }
  guest.Accept();
  guest.Start(game);
  for (int frame = 0; frame < 60; ++frame) {
    // The host's real inputs, and thousands of copies of them each frame, most of them past the
    // link's room.
    InputsMessage inputs;
    inputs.ack = static_cast<uint32_t>(guest.Session()->LocalInputCount());
    inputs.senderFrame = static_cast<uint32_t>(frame);
    inputs.first = static_cast<uint32_t>(std::max(0, frame - 10));
    // Each packet repeats recent inputs: at frame 25 it starts at 15 and holds 25 + 1 - 15 = 11 of
    // them. The guest thus meets the same input in several packets as well as in the copies, and
    // must count it once.
    inputs.inputs.assign(static_cast<size_t>(frame) + 1 - inputs.first, 1);
    const std::vector<uint8_t> packet = Encode(inputs);
    for (int k = 0; k < 5000; ++k) link.End(0).Send(Delivery::kUnreliable, packet);
    guest.Play(0);
    link.Advance(16);
    ASSERT_FALSE(guest.Ended()) << guest.EndText();
  }
  // Shows that the guest kept advancing under the flood instead of merely staying connected.
  EXPECT_GT(guest.Session()->Frame(), 50);
  EXPECT_EQ(guest.Session()->RemoteInputCount(), 59);  // the last frame's copies are on the way
}

}  // namespace
}  // namespace tandem
