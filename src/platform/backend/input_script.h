#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/keyboard_state.h"
#include "platform/backend/pending_input.h"

namespace tandem {

enum class ScriptAction { kKeyDown, kKeyUp, kMouseMove, kButtonDown, kButtonUp, kWheel };

struct ScriptEvent {
  int64_t frame = 0;
  ScriptAction action = ScriptAction::kKeyDown;
  int a = 0;  // key code, x, button (1 left, 2 right) or wheel notches
  int b = 0;  // y
};

// A frame-stamped input script: keyboard and mouse events handed to the polls once their frame is
// reached. A poll changes each key and button at most once (PendingInput), so a tap is always
// seen down once. Keys type on a US layout, shifted while a Shift key is down.
class ScriptedInput {
 public:
  // Parses script text; malformed lines are reported as "name:line: ..." and skipped.
  void Parse(const std::string& text, const std::string& name, std::ostream& errors);
  // Reads a script file; a missing file is reported and leaves the script empty.
  bool Load(const std::filesystem::path& path, std::ostream& errors);

  // The keyboard poll at a frame index: takes the snapshot of the events due.
  void PollKeys(int64_t frame, KeyboardState& keyboard);
  // The mouse poll at a frame index.
  void PollMouse(int64_t frame, MouseSnapshot& mouse);

  size_t PendingKeyEvents() const {
    return keyEvents_.size() - nextKey_ + pending_.PendingKeyEvents();
  }
  size_t PendingMouseEvents() const {
    return mouseEvents_.size() - nextMouse_ + pending_.PendingMouseEvents();
  }

 private:
  std::vector<ScriptEvent> keyEvents_;
  std::vector<ScriptEvent> mouseEvents_;
  size_t nextKey_ = 0;
  size_t nextMouse_ = 0;
  PendingInput pending_;
};

}  // namespace tandem
