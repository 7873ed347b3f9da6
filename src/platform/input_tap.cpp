/*
 * Each poll first lets the inner platform poll, then brings the replay and any watched solution up
 * to the current frame index, and last hands the recorder what the game will read. The key, mouse
 * and pad getters choose their source in one fixed order: the watched solution while it is active,
 * then the replay, then the inner platform. The index moves only in FlipScreen and Sleep, so polls
 * between two such calls share one frame stamp. A change to the order of sources has to be made in
 * every getter and in ShownKeys and ShownPads, or the recording would differ from what the game
 * saw.
 */
#include "platform/input_tap.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "platform/file_system.h"
#include "platform/key_codes.h"

namespace tandem {

InputTap::InputTap(std::unique_ptr<Platform> inner, const InputTapOptions& options)
    : inner_(std::move(inner)) {
  // If Load answers false, replaying_ stays false and the run takes the inner platform's input.
  if (!options.replayPath.empty()) replaying_ = replay_.Load(options.replayPath, std::cerr);
  if (!options.recordPath.empty() && !recorder_.Open(options.recordPath, options.recordStart)) {
    std::cerr << options.recordPath << ": cannot write the recording\n";
  }
}

InputTap::~InputTap() = default;

bool InputTap::OpenScreen(int width, int height, bool windowed, const std::string& title) {
  if (!inner_->OpenScreen(width, height, windowed, title)) return false;
  // Written only after the inner screen has opened, so a refused mode leaves no screen entry in
  // the recording.
  recorder_.Screen(width, height, windowed);
  return true;
}

void InputTap::FlipScreen() {
  ++flips_;
  inner_->FlipScreen();
}

void InputTap::Sleep(int milliseconds) {
  // Counts calls, not time: Sleep(1) and Sleep(50) both move the frame index by one, so three
  // flips and two sleeps give frame 5.
  ++sleeps_;
  inner_->Sleep(milliseconds);
}

void InputTap::PollKeyboard() {
  inner_->PollKeyboard();
  if (replaying_) replay_.PollKeys(FrameIndex(), replayKeys_);
  if (watch_.Active()) {
    // While a recording plays, Escape comes from the recording, so a watched solution is left at
    // the recorded frame. This needs replayKeys_ to be polled first.
    const bool escape = replaying_ ? replayKeys_.Held(kKeyEscape) : inner_->KeyHeld(kKeyEscape);
    watch_.PollKeys(FrameIndex(), escape);
  }
  // Comes after both sources have moved on, so ShownKeys returns this poll's keys and not the last
  // poll's.
  if (recorder_.IsOpen()) recorder_.Keys(FrameIndex(), ShownKeys());
}

KeyboardState::Keys InputTap::ShownKeys() const {
  if (watch_.Active()) return watch_.Keyboard().Current();
  if (replaying_) return replayKeys_.Current();
  KeyboardState::Keys down{};
  for (int code = 0; code < kKeyCount; ++code) down[code] = inner_->KeyHeld(code);
  return down;
}

bool InputTap::KeyHeld(int code) const {
  if (watch_.Active()) return watch_.Keyboard().Held(code);
  return replaying_ ? replayKeys_.Held(code) : inner_->KeyHeld(code);
}

bool InputTap::KeyReleased(int code) const {
  if (watch_.Active()) return watch_.Keyboard().Released(code);
  return replaying_ ? replayKeys_.Released(code) : inner_->KeyReleased(code);
}

bool InputTap::AnyKeyReleased() const {
  if (watch_.Active()) return watch_.Keyboard().AnyReleased();
  return replaying_ ? replayKeys_.AnyReleased() : inner_->AnyKeyReleased();
}

std::string InputTap::ReleasedKeysText() {
  if (watch_.Active()) return watch_.Keyboard().ReleasedText();
  return replaying_ ? replayKeys_.ReleasedText() : inner_->ReleasedKeysText();
}

std::string InputTap::TypedText() {
  // A watched solution types nothing; a replayed recording types what its keys type.
  if (!replaying_) return inner_->TypedText();
  inner_->TypedText();  // the player's own typing goes nowhere
  return replayKeys_.TakeTypedText();
}

void InputTap::PollMouse() {
  inner_->PollMouse();
  if (replaying_) {
    replay_.PollMouse(FrameIndex(), replayMouse_);
    // replayMouse_ keeps the unclamped position and only the copies are limited: on a screen 640
    // wide, x = 700 shows as 639. The inner max keeps the upper bound at 0 when the width is 0,
    // because std::clamp needs ordered bounds.
    replayX_ = std::clamp(replayMouse_.x, 0, std::max(ScreenWidth() - 1, 0));
    replayY_ = std::clamp(replayMouse_.y, 0, std::max(ScreenHeight() - 1, 0));
    replayWheel_ = replayMouse_.wheel;
    // The notches now live in replayWheel_; clearing them here keeps the next poll from showing
    // them again.
    replayMouse_.wheel = 0;
  }
  if (watch_.Active()) watch_.PollMouse(FrameIndex(), ScreenWidth(), ScreenHeight());
  // Reads through the getters, so the recording holds the clamped position and the source in
  // force.
  recorder_.Mouse(FrameIndex(), MouseX(), MouseY(), MouseButtonDown(MouseButton::kLeft),
                  MouseButtonDown(MouseButton::kRight), MouseWheel());
}

int InputTap::MouseX() const {
  if (watch_.Active()) return watch_.MouseX();
  return replaying_ ? replayX_ : inner_->MouseX();
}

int InputTap::MouseY() const {
  if (watch_.Active()) return watch_.MouseY();
  return replaying_ ? replayY_ : inner_->MouseY();
}

bool InputTap::MouseButtonDown(MouseButton button) const {
  if (watch_.Active()) return watch_.MouseButtonDown(button);
  if (!replaying_) return inner_->MouseButtonDown(button);
  return button == MouseButton::kLeft ? replayMouse_.left : replayMouse_.right;
}

int InputTap::MouseWheel() const {
  if (watch_.Active()) return watch_.MouseWheel();
  return replaying_ ? replayWheel_ : inner_->MouseWheel();
}

void InputTap::PollPads() {
  inner_->PollPads();
  if (replaying_) replay_.PollPads(FrameIndex(), replayPads_);
  if (watch_.Active()) watch_.PollPads(FrameIndex());
  if (recorder_.IsOpen()) recorder_.Pads(FrameIndex(), ShownPads());
}

std::vector<PadState> InputTap::ShownPads() const {
  if (watch_.Active()) return watch_.Pads().Polled();
  if (replaying_) return replayPads_.Polled();
  std::vector<PadState> pads;
  for (int k = 0; k < inner_->PadCount(); ++k) pads.push_back(inner_->Pad(k));
  return pads;
}

int InputTap::PadCount() const {
  if (watch_.Active()) return static_cast<int>(watch_.Pads().Polled().size());
  return replaying_ ? static_cast<int>(replayPads_.Polled().size()) : inner_->PadCount();
}

PadState InputTap::Pad(int index) const {
  if (!watch_.Active() && !replaying_) return inner_->Pad(index);
  const std::vector<PadState>& pads =
      watch_.Active() ? watch_.Pads().Polled() : replayPads_.Polled();
  // For played pads, an index outside the list gives a default PadState.
  return index >= 0 && index < static_cast<int>(pads.size()) ? pads[index] : PadState{};
}

bool InputTap::StartReplay(const std::string& gamePath, ReplayStart& start) {
  return watch_.Begin(inner_->Files().HostPath(gamePath), FrameIndex(), start);
}

bool InputTap::FinishRecording() { return recorder_.Close(); }

}  // namespace tandem
