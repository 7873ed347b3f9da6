#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/input_script.h"
#include "platform/keyboard_state.h"
#include "platform/pad_list.h"
#include "platform/pending_input.h"
#include "platform/platform.h"

namespace tandem {

// An input script played in place of the player's devices from a frame on (the game's "watch"):
// keyboard, mouse and pads come from the script, its frames counted from the start, while the
// Escape key stays the player's own so that the player can leave.
class ReplayFeed {
 public:
  // Loads the script (a host path) and starts it at frameNow; false when it cannot be read.
  bool Begin(const std::filesystem::path& script, int64_t frameNow, ReplayStart& start);
  void End();
  bool Active() const { return active_; }

  // The keyboard poll: the script's keys at frame, with Escape as the player's own keyboard
  // holds it in the same poll.
  void PollKeys(int64_t frame, bool escapeHeld);
  // The mouse poll, kept inside a screen of width x height.
  void PollMouse(int64_t frame, int width, int height);
  void PollPads(int64_t frame);

  KeyboardState& Keyboard() { return shown_; }
  const KeyboardState& Keyboard() const { return shown_; }
  int MouseX() const { return mouseX_; }
  int MouseY() const { return mouseY_; }
  bool MouseButtonDown(MouseButton button) const {
    return button == MouseButton::kLeft ? mouse_.left : mouse_.right;
  }
  int MouseWheel() const { return wheel_; }
  const PadList& Pads() const { return pads_; }

 private:
  bool active_ = false;
  int64_t base_ = 0;
  ScriptedInput script_;
  KeyboardState scripted_;  // the script's keys alone
  KeyboardState shown_;     // what the game reads
  MouseSnapshot mouse_;
  int mouseX_ = 0, mouseY_ = 0, wheel_ = 0;
  PadList pads_;
};

}  // namespace tandem
