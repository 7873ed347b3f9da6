/*
 * Plays ahead on guessed partner inputs and repairs the game when the real ones differ. The Add
 * methods store inputs in rings by frame; a real input unlike the one Play used sets
 * rollbackFrom_, and the next Advance loads that frame's snapshot and replays up to the present
 * before it steps on. Counts are exclusive ends: frame_ is the next frame to play and remoteCount_
 * the first partner input still unknown.
 */
#include "net/rollback_session.h"

#include <algorithm>

namespace tandem {

RollbackSession::RollbackSession(RollbackTarget& target, const RollbackConfig& config)
    : target_(target), config_(config) {
  config_.inputDelay = std::clamp(config_.inputDelay, 0, kMaxInputDelay);
  config_.hashInterval = std::max(config_.hashInterval, 1);
  // The first frames, before the first delayed input, are played with no key down.
  localCount_ = config_.inputDelay;
  confirmedHashes_.reserve(kInputWindow);
}

bool RollbackSession::AddLocalInput(uint16_t input) {
  // Keeps inputs from piling up while the frame stands still: at frame 10 with delay 2, the input
  // for frame 12 is taken and the next one refused until frame_ moves.
  if (localCount_ > frame_ + config_.inputDelay) return false;
  local_[Slot(localCount_)] = input;
  localCount_ += 1;
  return true;
}

bool RollbackSession::AddRemoteInputs(int64_t first, std::span<const uint16_t> inputs) {
  if (first < 0) return false;
  for (size_t k = 0; k < inputs.size(); ++k) {
    const int64_t frame = first + static_cast<int64_t>(k);
    const uint16_t input = inputs[k];
    if (frame < remoteCount_) {
      // A repeated input must match the stored one. Beyond the window its slot has been reused, so
      // it is skipped unchecked.
      if (frame >= remoteCount_ - kInputWindow && remote_[Slot(frame)] != input) return false;
      continue;
    }
    if (frame > remoteCount_) break;  // a gap: a later packet repeats them
    // The window must still hold the oldest frame a rollback may need.
    if (frame >= frame_ + kInputWindow - kSnapshotSlots) return false;
    remote_[Slot(frame)] = input;
    remoteCount_ += 1;
    // Frames not yet played need no repair. The earliest wrong guess counts, as every later state
    // builds on it.
    if (frame < frame_ && predicted_[Slot(frame)] != input) {
      rollbackFrom_ = std::min(rollbackFrom_, frame);
    }
  }
  return true;
}

void RollbackSession::Play(int64_t frame, bool resimulating) {
  // Taken before the step, so it covers the inputs of earlier frames only; a replay overwrites a
  // hash made on a wrong guess.
  if (frame % config_.hashInterval == 0) hashes_[Slot(frame)] = target_.HashState();
  uint16_t partner = 0;
  if (frame < remoteCount_) {
    partner = remote_[Slot(frame)];
  } else if (remoteCount_ > 0) {
    partner = remote_[Slot(remoteCount_ - 1)];  // the last known input goes on
  }
  // Noted for real inputs too, so AddRemoteInputs compares with what the latest play or replay
  // used.
  predicted_[Slot(frame)] = partner;
  const uint16_t own = local_[Slot(frame)];
  // Both machines must pass player 1's input first, or their simulations would part.
  if (config_.localPlayer == 0) {
    target_.StepFrame(own, partner, resimulating);
  } else {
    target_.StepFrame(partner, own, resimulating);
  }
}

RollbackSession::Advanced RollbackSession::Advance(bool wait) {
  Advanced result;
  if (rollbackFrom_ < frame_) {
    const int64_t from = rollbackFrom_;
    target_.LoadSnapshot(static_cast<int>(from % kSnapshotSlots));
    for (int64_t frame = from; frame < frame_; ++frame) {
      // The snapshot at from was just loaded and still holds; the later ones came from the wrong
      // guess and are replaced.
      if (frame > from) target_.SaveSnapshot(static_cast<int>(frame % kSnapshotSlots));
      Play(frame, true);
    }
    result.resimulated = static_cast<int>(frame_ - from);
  }
  rollbackFrom_ = std::numeric_limits<int64_t>::max();

  const bool atLimit = config_.frameLimit > 0 && frame_ >= config_.frameLimit;
  // Counts the frames that would rest on guesses: at frame 20 with 12 partner inputs, frames 12 to
  // 20 make 9.
  const bool partnerTooFarBehind = frame_ + 1 - remoteCount_ > kMaxRollback;
  if (!wait && !atLimit && !partnerTooFarBehind && frame_ < localCount_) {
    target_.SaveSnapshot(static_cast<int>(frame_ % kSnapshotSlots));
    Play(frame_, false);
    frame_ += 1;
    result.stepped = true;
  }
  // Comes after the replay, so corrected hashes are collected.
  CollectHashes();
  return result;
}

// With 30 partner inputs, frames 0 to 29 are known, so the hash of frame 30 is final: it was taken
// before that frame's step.
void RollbackSession::CollectHashes() {
  // A hash frame's hash is final once every input before it is known and the frame was played.
  while (nextHashFrame_ <= remoteCount_ && nextHashFrame_ < frame_) {
    // Cleared only once all are taken, so takenHashes_ does not skip any.
    if (takenHashes_ == confirmedHashes_.size()) {
      confirmedHashes_.clear();
      takenHashes_ = 0;
    }
    if (confirmedHashes_.size() < static_cast<size_t>(kInputWindow)) {
      confirmedHashes_.emplace_back(nextHashFrame_, hashes_[Slot(nextHashFrame_)]);
    }
    nextHashFrame_ += config_.hashInterval;
  }
}

bool RollbackSession::TakeConfirmedHash(int64_t& frame, uint64_t& hash) {
  if (takenHashes_ >= confirmedHashes_.size()) return false;
  frame = confirmedHashes_[takenHashes_].first;
  hash = confirmedHashes_[takenHashes_].second;
  takenHashes_ += 1;
  return true;
}

int64_t RollbackSession::ConfirmedFrame() const {
  // Until Advance has replayed, frames from rollbackFrom_ on still stand on a wrong guess, even
  // with their inputs known.
  if (rollbackFrom_ < frame_) return std::min(rollbackFrom_, remoteCount_);
  return std::min(frame_, remoteCount_);
}

bool RollbackSession::Finished() const {
  // Reaching the limit is not enough: a missing partner input or a pending rollback could still
  // change the final state.
  return config_.frameLimit > 0 && frame_ >= config_.frameLimit &&
         remoteCount_ >= config_.frameLimit && rollbackFrom_ >= frame_;
}

}  // namespace tandem
