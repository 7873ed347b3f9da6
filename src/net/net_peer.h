#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "net/net_messages.h"
#include "net/rollback_session.h"

namespace tandem {

class Transport;
struct TransportEvent;

struct PeerConfig {
  bool host = false;            // the host plays player 1 and says what the game is
  int inputDelay = 2;           // 0 to 3 frames
  int hashInterval = 30;        // confirmed frames between two hashes sent to the partner
  int64_t frameLimit = 0;       // a bounded run plays this many frames; 0 for no end
  uint64_t silenceMs = 5000;    // a partner silent this long is gone
  size_t textLimit = 4 << 20;   // the most a level and its trigger files may hold
  // Told of every hash of a confirmed frame this side sends (tests watch them).
  std::function<void(int64_t frame, uint64_t hash)> confirmedHash;
};

// One side of an online game over a transport: the greeting, the setup the host sends, the
// exchange of inputs (each packet repeats every input the partner has not acknowledged), the
// hashes of confirmed frames, time sync and the goodbye. Rollback itself is the session's.
class NetPeer {
 public:
  enum class Phase {
    kConnecting,  // no partner yet
    kGreeting,    // greetings on their way
    kSetup,       // the host waits for the guest to load the level; the guest for the setup
    kLoading,     // the guest holds the setup: the game loads it and says Accept or Refuse
    kReady,       // both sides ready: the game binds its simulation with Start
    kPlaying,
    kEnded,
  };

  struct Pass {
    bool stepped = false;
    int resimulated = 0;
    bool waited = false;  // a frame held back so that the partner catches up
  };

  NetPeer(Transport& transport, const PeerConfig& config);
  ~NetPeer();

  // Host: what the game is, sent once the partner has greeted.
  void Offer(SetupMessage setup);
  // Takes what has arrived: greetings, setup, goodbyes; during play inputs and hashes too.
  void Receive();
  // Guest: the setup once the phase is kLoading.
  const SetupMessage& Setup() const { return setup_; }
  // Guest: the level is loaded, play begins.
  void Accept();
  // Guest: the setup cannot be played; the host is told why, and both sides end.
  void Refuse(const std::string& reason);
  // Binds the simulation once the phase is kReady; play starts at frame 0.
  void Start(RollbackTarget& target);
  // One frame of play: takes the local player's input, receives, corrects and plays, and sends.
  Pass Play(uint16_t localInput);
  // Plays the corrections that inputs taken so far call for, without a new frame (at the end of
  // a bounded run, when the last inputs came with the partner's goodbye).
  void Settle();
  // Leaves the online game and tells the partner.
  void Leave();
  // Ends the game for a reason of this side (a broken packet, a mismatch found by the game).
  void End(ByeReason reason, const std::string& text, uint32_t frame = 0);

  Phase GetPhase() const { return phase_; }
  bool Ended() const { return phase_ == Phase::kEnded; }
  // Why the game ended, in the words the player sees.
  const std::string& EndText() const { return endText_; }
  ByeReason EndReason() const { return endReason_; }
  // The out-of-step frame once the game ended for that.
  int64_t OutOfStepFrame() const { return outOfStepFrame_; }
  const RollbackSession* Session() const { return session_.get(); }
  uint32_t RoundTripMs() const;
  // Largest rollback so far, for the status line and the tests.
  int MaxResimulated() const { return maxResimulated_; }
  int64_t Waits() const { return waits_; }
  // How many of this side's inputs the partner holds, and the newest frame it said it plays.
  int64_t PartnerAck() const { return partnerAck_; }
  int64_t PartnerFrame() const { return partnerFrame_; }

 private:
  void Handle(TransportEvent& event);
  void HandleGreeting(std::span<const uint8_t> bytes);
  void HandleInputs(std::span<const uint8_t> bytes);
  void HandleHash(std::span<const uint8_t> bytes);
  void HandleBye(std::span<const uint8_t> bytes);
  void SendInputs();
  void ExchangeHashes();
  void Compare(int64_t frame);
  void Finish(ByeReason reason, const std::string& text);
  bool ShouldWait();
  int32_t Advantage() const;

  Transport& transport_;
  PeerConfig config_;
  Phase phase_ = Phase::kConnecting;
  bool greeted_ = false;  // the partner's greeting came
  bool offered_ = false;
  SetupMessage setup_;
  std::unique_ptr<RollbackSession> session_;
  uint64_t lastHeardMs_ = 0;
  bool heardAny_ = false;
  int64_t partnerAck_ = 0;     // how many of our inputs the partner holds
  int64_t partnerFrame_ = 0;   // the newest frame the partner said it was at
  int32_t partnerAdvantage_ = 0;
  int64_t lastWaitFrame_ = -1000;
  int64_t waits_ = 0;
  int maxResimulated_ = 0;
  // Recent hashes of both sides, by hash frame, compared once both are known.
  struct HashEntry {
    int64_t frame = -1;
    uint64_t hash = 0;
  };
  static constexpr int kHashSlots = 16;
  std::array<HashEntry, kHashSlots> ownHashes_{};
  std::array<HashEntry, kHashSlots> partnerHashes_{};
  std::string endText_;
  ByeReason endReason_ = ByeReason::kLeft;
  int64_t outOfStepFrame_ = -1;
};

// What the player reads when an online game ends for a reason.
std::string OutOfStepText(int64_t frame);

}  // namespace tandem
