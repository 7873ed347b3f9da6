/*
 * Runs one side of a two-player online game as a chain of phases over a transport: connect, greet,
 * pass on the setup, load, play, end. Receive drains the transport into Handle, which checks
 * packets against the phase and this side's role and ends the game over one out of turn. Once
 * Start has made the session, Play receives, advances and sends for each frame. Hashes of both
 * sides meet in Compare. Every ending passes through Finish, which disconnects; End sends the
 * partner a goodbye before that.
 */
#include "net/net_peer.h"

#include <algorithm>

#include "platform/transport.h"

namespace tandem {

namespace {

// A flood of packets is taken a slice per frame; the transport bounds what waits.
constexpr int kMaxEventsPerPass = 4096;
// Time sync holds back at most one frame in this many.
constexpr int64_t kFramesBetweenWaits = 10;

}  // namespace

// Compare and HandleBye both use it, so the two players read the same sentence.
std::string OutOfStepText(int64_t frame) {
  return "the game went out of step at frame " + std::to_string(frame);
}

NetPeer::NetPeer(Transport& transport, const PeerConfig& config)
    : transport_(transport), config_(config) {
  // The interval is a divisor in HandleHash, ExchangeHashes and Compare, so it must not be zero.
  config_.hashInterval = std::max(config_.hashInterval, 1);
}

NetPeer::~NetPeer() = default;

uint32_t NetPeer::RoundTripMs() const { return transport_.RoundTripMs(); }

// The offer and the partner's greeting may come in either order; the later one sends the setup,
// here or in HandleGreeting. An offer made after that is stored but not sent.
void NetPeer::Offer(SetupMessage setup) {
  setup_ = std::move(setup);
  offered_ = true;
  if (greeted_ && phase_ == Phase::kGreeting) {
    transport_.Send(Delivery::kReliable, Encode(setup_));
    phase_ = Phase::kSetup;
  }
}

void NetPeer::Receive() {
  if (Ended()) return;
  TransportEvent event;
  // Ended is tested before Poll, so no further event is taken once a packet has ended the game.
  for (int k = 0; k < kMaxEventsPerPass && !Ended() && transport_.Poll(event); ++k) {
    Handle(event);
  }
  if (Ended()) return;
  // Silence counts only after something was heard, so waiting for a first partner does not time
  // out here.
  if (heardAny_ && transport_.NowMs() - lastHeardMs_ > config_.silenceMs) {
    Finish(ByeReason::kBroken, "connection lost");
  }
}

void NetPeer::Handle(TransportEvent& event) {
  switch (event.kind) {
    case TransportEvent::Kind::kConnected:
      if (phase_ != Phase::kConnecting) return;
      phase_ = Phase::kGreeting;
      heardAny_ = true;
      lastHeardMs_ = transport_.NowMs();
      transport_.Send(Delivery::kReliable, Encode(HelloMessage{kProtocolVersion, config_.host ? uint8_t{1} : uint8_t{0}}));
      return;
    case TransportEvent::Kind::kDisconnected:
      // Finish and not End, because no partner is left to read a goodbye.
      Finish(ByeReason::kBroken, "connection lost");
      return;
    case TransportEvent::Kind::kNone:
      return;
    case TransportEvent::Kind::kReceived:
      break;
  }
  heardAny_ = true;
  lastHeardMs_ = transport_.NowMs();
  const std::span<const uint8_t> bytes = event.bytes;
  // KindOf turns an unknown kind into 0, which matches no case and reaches the End below the
  // switch.
  switch (static_cast<MessageKind>(KindOf(bytes))) {
    case MessageKind::kHello:
      HandleGreeting(bytes);
      return;
    case MessageKind::kSetup: {
      // A guest takes one setup: the move to kLoading below puts a second one out of turn.
      if (config_.host || phase_ != Phase::kSetup) {
        End(ByeReason::kBroken, "the partner sent a setup out of turn");
        return;
      }
      std::string error;
      if (!Decode(bytes, setup_, config_.textLimit, error)) {
        // Decode may have left setup_ half filled; the phase goes to kEnded instead of kLoading,
        // so the game is not asked to load it.
        Refuse(error);
        return;
      }
      phase_ = Phase::kLoading;
      return;
    }
    case MessageKind::kReady:
      if (!config_.host || phase_ != Phase::kSetup || bytes.size() != 1) {
        End(ByeReason::kBroken, "the partner sent a start out of turn");
        return;
      }
      phase_ = Phase::kReady;
      return;
    case MessageKind::kInputs:
      HandleInputs(bytes);
      return;
    case MessageKind::kHash:
      HandleHash(bytes);
      return;
    case MessageKind::kBye:
      HandleBye(bytes);
      return;
  }
  End(ByeReason::kBroken, "the partner sent a packet of no known kind");
}

void NetPeer::HandleGreeting(std::span<const uint8_t> bytes) {
  HelloMessage hello;
  std::string error;
  // A second greeting is not decoded, so error is still empty and the fixed text stands in for it.
  if (greeted_ || !Decode(bytes, hello, error)) {
    End(ByeReason::kRefused, greeted_ ? "a second greeting" : error);
    return;
  }
  if (hello.version != kProtocolVersion) {
    End(ByeReason::kRefused, "the partner's game speaks protocol " + std::to_string(hello.version) +
                                 ", this one " + std::to_string(kProtocolVersion));
    return;
  }
  // The roles must differ: a greeting with host 1 reaching a hosting game compares true with true
  // and is refused.
  if ((hello.host != 0) == config_.host) {
    End(ByeReason::kRefused, config_.host ? "both games host" : "both games join");
    return;
  }
  greeted_ = true;
  // Matters for a host without an offer yet: Offer looks for kGreeting before it sends. In the
  // other cases the phase moves on at once.
  if (phase_ == Phase::kConnecting) phase_ = Phase::kGreeting;
  if (!config_.host) {
    phase_ = Phase::kSetup;
  } else if (offered_) {
    transport_.Send(Delivery::kReliable, Encode(setup_));
    phase_ = Phase::kSetup;
  }
}

void NetPeer::HandleInputs(std::span<const uint8_t> bytes) {
  InputsMessage message;
  std::string error;
  if (!Decode(bytes, message, error)) {
    End(ByeReason::kBroken, "the partner sent " + error);
    return;
  }
  if (!session_) return;  // play has not begun here yet; the partner repeats them
  // The ack is a count, not a frame: with 10 local inputs, 10 covers frames 0 to 9 and 11 is
  // impossible.
  if (message.ack > session_->LocalInputCount()) {
    End(ByeReason::kBroken, "the partner acknowledged inputs never sent");
    return;
  }
  // Input packets are unreliable and may come late; an old ack must not move the count back.
  partnerAck_ = std::max<int64_t>(partnerAck_, message.ack);
  // Frame and advantage are taken together, and not from a packet older than the newest seen, or
  // ShouldWait would judge by a stale lead.
  if (message.senderFrame >= partnerFrame_) {
    partnerFrame_ = message.senderFrame;
    partnerAdvantage_ = message.advantage;
  }
  if (!session_->AddRemoteInputs(message.first, message.inputs)) {
    End(ByeReason::kBroken, "the partner sent inputs that contradict its own");
  }
}

void NetPeer::HandleHash(std::span<const uint8_t> bytes) {
  HashMessage message;
  std::string error;
  // When Decode succeeds error stays empty, which is how the text below tells a wrong frame from a
  // broken packet.
  if (!Decode(bytes, message, error) || message.frame % config_.hashInterval != 0) {
    End(ByeReason::kBroken, "the partner sent " + (error.empty() ? "a hash of no hash frame" : error));
    return;
  }
  // The slots form a ring: at interval 30, frame 90 takes slot 3, and so does frame 570, since 19
  // % 16 is 3. The stored frame tells them apart.
  const int slot = static_cast<int>((message.frame / config_.hashInterval) % kHashSlots);
  partnerHashes_[slot] = HashEntry{message.frame, message.hash};
  Compare(message.frame);
}

// Uses Finish throughout: the partner has already ended its game, so its goodbye is not answered
// with another.
void NetPeer::HandleBye(std::span<const uint8_t> bytes) {
  ByeMessage bye;
  std::string error;
  if (!Decode(bytes, bye, error)) {
    Finish(ByeReason::kBroken, "the partner left with " + error);
    return;
  }
  switch (bye.reason) {
    case ByeReason::kLeft:
      Finish(bye.reason, "your partner left the online game");
      return;
    case ByeReason::kOutOfStep:
      outOfStepFrame_ = bye.frame;
      Finish(bye.reason, OutOfStepText(bye.frame));
      return;
    case ByeReason::kRefused:
      Finish(bye.reason, "the partner refused the game: " + bye.text);
      return;
    case ByeReason::kBroken:
      Finish(bye.reason, "the partner ended the game: " + bye.text);
      return;
  }
}

// Does nothing for a host or outside kLoading. The host reaches kReady when this packet arrives.
void NetPeer::Accept() {
  if (config_.host || phase_ != Phase::kLoading) return;
  transport_.Send(Delivery::kReliable, EncodeReady());
  phase_ = Phase::kReady;
}

void NetPeer::Refuse(const std::string& reason) { End(ByeReason::kRefused, reason); }

void NetPeer::Start(RollbackTarget& target) {
  // Also keeps a second call from replacing a running session, since the phase is kPlaying by
  // then.
  if (phase_ != Phase::kReady) return;
  RollbackConfig rollback;
  rollback.localPlayer = config_.host ? 0 : 1;
  rollback.inputDelay = config_.inputDelay;
  rollback.hashInterval = config_.hashInterval;
  rollback.frameLimit = config_.frameLimit;
  session_ = std::make_unique<RollbackSession>(target, rollback);
  phase_ = Phase::kPlaying;
}

int32_t NetPeer::Advantage() const {
  // Half the round trip in frames, at 60 a second: the partner played on while its packet
  // travelled. A trip of 100 ms gives 3, so at frame 50, with the partner last heard at 45, the
  // lead is 50 - 48 = 2.
  const int64_t halfTrip = static_cast<int64_t>(transport_.RoundTripMs()) * 60 / 2000;
  return static_cast<int32_t>(session_->Frame() - (partnerFrame_ + halfTrip));
}

bool NetPeer::ShouldWait() {
  // Both sides measure how far they run ahead; the one further ahead gives up a frame.
  const int32_t gap = Advantage() - partnerAdvantage_;
  // A real lead shows up twice: one frame ahead reads as 1 here and -1 there, a gap of 2, which is
  // enough to wait. The start value of -1000 allows a wait from the first frame.
  if (gap < 2 || session_->Frame() - lastWaitFrame_ < kFramesBetweenWaits) return false;
  lastWaitFrame_ = session_->Frame();
  waits_ += 1;
  return true;
}

// The order matters. Receiving first lets this frame use the newest partner inputs, and it may end
// the game, hence the check after it. The local input must be in before Advance, which at delay 0
// needs it for this very frame. Sending last reports the new frame.
NetPeer::Pass NetPeer::Play(uint16_t localInput) {
  Pass pass;
  Receive();
  if (Ended() || !session_) return pass;
  session_->AddLocalInput(localInput);
  pass.waited = ShouldWait();
  const RollbackSession::Advanced advanced = session_->Advance(pass.waited);
  pass.stepped = advanced.stepped;
  pass.resimulated = advanced.resimulated;
  maxResimulated_ = std::max(maxResimulated_, advanced.resimulated);
  SendInputs();
  ExchangeHashes();
  return pass;
}

void NetPeer::SendInputs() {
  InputsMessage message;
  message.ack = static_cast<uint32_t>(session_->RemoteInputCount());
  message.senderFrame = static_cast<uint32_t>(session_->Frame());
  message.advantage = Advantage();
  const int64_t count = session_->LocalInputCount();
  // With 30 local inputs and an ack of 25, first is 25 and five inputs go out. When all are
  // acknowledged the list is empty, but the packet still carries ack, frame and advantage.
  const int64_t first =
      std::max(partnerAck_, count - static_cast<int64_t>(kMaxInputsPerPacket));
  message.first = static_cast<uint32_t>(first);
  for (int64_t frame = first; frame < count; ++frame) {
    message.inputs.push_back(session_->LocalInput(frame));
  }
  transport_.Send(Delivery::kUnreliable, Encode(message));
}

void NetPeer::ExchangeHashes() {
  int64_t frame = 0;
  uint64_t hash = 0;
  // Compare can end the game, so Ended is tested each round and no hash follows the goodbye.
  while (!Ended() && session_->TakeConfirmedHash(frame, hash)) {
    const int slot = static_cast<int>((frame / config_.hashInterval) % kHashSlots);
    ownHashes_[slot] = HashEntry{frame, hash};
    // Called before Compare, so a watcher also sees the hash that fails.
    if (config_.confirmedHash) config_.confirmedHash(frame, hash);
    transport_.Send(Delivery::kReliable,
                    Encode(HashMessage{static_cast<uint32_t>(frame), hash}));
    Compare(frame);
  }
}

// Called when either side's hash arrives, so the later of the two does the check. It does nothing
// until both slots hold this very frame: -1 marks a slot not yet filled, and a reused one carries
// another frame.
void NetPeer::Compare(int64_t frame) {
  const int slot = static_cast<int>((frame / config_.hashInterval) % kHashSlots);
  const HashEntry& own = ownHashes_[slot];
  const HashEntry& partner = partnerHashes_[slot];
  if (own.frame != frame || partner.frame != frame || own.hash == partner.hash) return;
  End(ByeReason::kOutOfStep, OutOfStepText(frame), static_cast<uint32_t>(frame));
}

void NetPeer::End(ByeReason reason, const std::string& text, uint32_t frame) {
  if (Ended()) return;
  ByeMessage bye{reason, frame, text};
  // Must come before Finish, which disconnects the transport.
  transport_.Send(Delivery::kReliable, Encode(bye));
  if (reason == ByeReason::kOutOfStep) outOfStepFrame_ = frame;
  switch (reason) {
    case ByeReason::kRefused:
      Finish(reason, "refused: " + text);
      return;
    case ByeReason::kBroken:
      Finish(reason, text);
      return;
    case ByeReason::kLeft:
    case ByeReason::kOutOfStep:
      Finish(reason, text);
      return;
  }
}

void NetPeer::Settle() {
  // Passing true replays a pending rollback without stepping a new frame. The phase is not asked,
  // because Finish leaves the session in place and this may run after the end.
  if (session_) session_->Advance(true);
}

void NetPeer::Leave() { End(ByeReason::kLeft, "you left the online game"); }

void NetPeer::Finish(ByeReason reason, const std::string& text) {
  // The first ending wins; a later one would overwrite the reason and text the player reads.
  if (Ended()) return;
  phase_ = Phase::kEnded;
  endReason_ = reason;
  endText_ = text;
  transport_.Disconnect();
}

}  // namespace tandem
