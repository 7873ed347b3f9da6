#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace tandem {

// What rollback plays: a deterministic game that keeps snapshots and takes them back.
class RollbackTarget {
 public:
  virtual ~RollbackTarget() = default;
  // Keeps the present state in a snapshot slot (0 to RollbackSession::kSnapshotSlots - 1).
  virtual void SaveSnapshot(int slot) = 0;
  virtual void LoadSnapshot(int slot) = 0;
  // Plays one frame with both players' inputs. A frame played again after a correction is
  // resimulating: nothing of it may be drawn, heard or written.
  virtual void StepFrame(uint16_t player1, uint16_t player2, bool resimulating) = 0;
  virtual uint64_t HashState() = 0;
};

struct RollbackConfig {
  int localPlayer = 0;    // 0: this side plays player 1 (the host), 1: player 2 (the guest)
  int inputDelay = 2;     // frames between taking an input and playing it, 0 to 3
  int hashInterval = 30;  // every so many confirmed frames a hash is kept for the partner
  int64_t frameLimit = 0; // no frame at or past this one is played; 0 for none
};

// Plays the local player's input as soon as its delay allows, predicts the partner's input by
// repeating its last known one, and when a real input differs from the prediction takes back
// the snapshot of that frame and plays the frames since again, within the same call. A frame is
// confirmed once both inputs of every frame before it are known and it has been played with them.
class RollbackSession {
 public:
  static constexpr int kMaxRollback = 8;
  static constexpr int kSnapshotSlots = kMaxRollback + 2;
  static constexpr int kInputWindow = 128;  // inputs kept of each side, and the farthest ahead
                                            // a partner's input may be
  static constexpr int kMaxInputDelay = 3;

  struct Advanced {
    bool stepped = false;  // a new frame was played
    int resimulated = 0;   // frames played again to correct a prediction
  };

  RollbackSession(RollbackTarget& target, const RollbackConfig& config);

  // The local player's input for the next frame it has none for (Frame() + delay). False, and the
  // input is dropped, while the session waits for the partner and already has it.
  bool AddLocalInput(uint16_t input);
  // The partner's inputs from frame first on; known ones are skipped. False when the partner
  // contradicts an input it sent before or sends one too far ahead: a broken partner.
  bool AddRemoteInputs(int64_t first, std::span<const uint16_t> inputs);
  // Corrects what was mispredicted, then plays the next frame unless waiting is asked for, the
  // partner is kMaxRollback frames behind, or the frame limit is reached.
  Advanced Advance(bool wait = false);
  // Confirmed frames' hashes (every hashInterval frames, frame 0 first) in order; false when
  // there is no new one.
  bool TakeConfirmedHash(int64_t& frame, uint64_t& hash);

  int64_t Frame() const { return frame_; }
  int64_t ConfirmedFrame() const;
  int64_t LocalInputCount() const { return localCount_; }
  int64_t RemoteInputCount() const { return remoteCount_; }
  // A local input still kept: frame from LocalInputCount() - kInputWindow on.
  uint16_t LocalInput(int64_t frame) const { return local_[Slot(frame)]; }
  // True once the frame limit is reached and confirmed.
  bool Finished() const;
  const RollbackConfig& Config() const { return config_; }

 private:
  static int Slot(int64_t frame) { return static_cast<int>(frame % kInputWindow); }
  void Play(int64_t frame, bool resimulating);
  void CollectHashes();

  RollbackTarget& target_;
  RollbackConfig config_;
  int64_t frame_ = 0;
  int64_t localCount_ = 0;
  int64_t remoteCount_ = 0;
  int64_t rollbackFrom_ = std::numeric_limits<int64_t>::max();
  int64_t nextHashFrame_ = 0;
  std::array<uint16_t, kInputWindow> local_{};
  std::array<uint16_t, kInputWindow> remote_{};
  std::array<uint16_t, kInputWindow> predicted_{};  // the partner's input a frame was played with
  std::array<uint64_t, kInputWindow> hashes_{};     // by frame, for the hash frames
  std::vector<std::pair<int64_t, uint64_t>> confirmedHashes_;  // not yet taken
  size_t takenHashes_ = 0;
};

}  // namespace tandem
