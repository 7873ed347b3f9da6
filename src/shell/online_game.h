#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/net_peer.h"
#include "platform/transport.h"
#include "shell/online_frame.h"

namespace tandem {

struct Game;
struct Simulation;

// What this machine asks of an online game.
struct OnlineRequest {
  bool host = false;             // the host plays player 1 and chooses the level
  uint16_t port = kDefaultPort;  // for the status line
  int inputDelay = 2;            // 0 to 3 frames
  int64_t frameLimit = 0;        // a bounded run: both sides stop after this many frames; 0: none
  uint64_t partnerWaitMs = 0;    // a host with no partner this long gives up; 0: until Escape
  bool draw = true;              // false: nothing is drawn (tests)
  uint64_t silenceMs = 5000;     // a partner silent this long is gone
  bool keepState = false;        // the online game's state stays when it ends (a headless dump)
  int hashInterval = 30;         // confirmed frames between two hashes compared with the partner's
  // Told of every hash of a confirmed frame this side sends (tests watch them).
  std::function<void(int64_t frame, uint64_t hash)> confirmedHash;
};

// One online game on this machine, from the greeting to the goodbye: the host offers its level
// with the files and settings the simulation reads, the guest keeps the files in its cache folder
// and plays from them, both start a fresh simulation from the host's seed at the host's logical
// screen size, and rollback plays each side's input at once. The game's own simulation is put
// back as it was when the online game ends.
class OnlineGame {
 public:
  OnlineGame(Game& game, Transport& transport, const OnlineRequest& request);
  ~OnlineGame();
  OnlineGame(const OnlineGame&) = delete;
  OnlineGame& operator=(const OnlineGame&) = delete;

  // One pass of the loop: takes what arrived, loads and starts play when both sides are ready,
  // plays this machine's input (the given one, else its devices') and draws. False once over.
  bool Pass(std::optional<uint16_t> input = std::nullopt);
  // Leaves the online game and tells the partner (Escape, a closed window).
  void Leave();
  bool Over() const { return over_; }
  // The simulation (and screen) this machine had before the online game.
  void PutBackOwnGame();

  NetPeer& Peer() { return peer_; }
  OnlineTarget& Target() { return target_; }
  // The frame state a test may nudge to force the sides out of step.
  Simulation& Sim();

 private:
  void Prepare(const SetupMessage& setup, std::string& failure);
  void LoadGuestSetup();
  void StartPlay();
  void PlayFrame(uint16_t input);
  void UpdateStatus();
  void Draw();
  void End();

  Game& game_;
  Transport& transport_;
  OnlineRequest request_;
  NetPeer peer_;
  OnlineTarget target_;
  std::unique_ptr<Simulation> own_;  // the simulation before the online game, put back after
  uint64_t startMs_ = 0;
  bool metPartner_ = false;  // the partner's machine answered
  bool over_ = false;
};

// The setup the host sends: its seed, the level with its trigger files, and the settings the
// simulation reads. False with the reason when the level cannot be shared.
bool BuildOnlineSetup(Game& game, const OnlineRequest& request, SetupMessage& setup,
                      std::string& error);

// The fresh simulation both sides start from: the host's seed, logical screen size (the screen
// is opened at it when this machine's differs) and level folder, with the level of the setup
// loaded. False with what is wrong (a setting this game does not know or cannot follow, another
// frame count than frameLimit, a level that does not load).
bool StartOnlineSimulation(Game& game, const SetupMessage& setup, int64_t frameLimit,
                           std::string& failure);

// Plays an online game to its end in the game's own loop (window or headless); the end text is
// left in game.online. Escape or a closed window leaves it for both sides.
void RunOnlineGame(Game& game, Transport& transport, const OnlineRequest& request);

// The menu's network window asked to host, or to join address ("HOST" or "HOST:PORT"): plays the
// online game and returns what the window's status line says after it (the end text, or why
// the game could not begin).
std::string PlayOnlineFromMenu(Game& game, bool host, const std::string& address);

// The data-directory file an out-of-step side writes its dump to.
std::string OutOfStepDumpPath(const std::string& role);

}  // namespace tandem
