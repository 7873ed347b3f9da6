#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/keyboard_state.h"

namespace tandem {

enum class ScriptAction { kKeyDown, kKeyUp, kMouseMove, kButtonDown, kButtonUp, kWheel };

struct ScriptEvent {
  int64_t frame = 0;
  ScriptAction action = ScriptAction::kKeyDown;
  int a = 0;  // key code, x, button (1 left, 2 right) or wheel notches
  int b = 0;  // y
};

// Raw mouse state driven by the script, before clamping to the screen.
struct ScriptMouse {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  int wheel = 0;  // notches since the previous mouse poll
};

// A frame-stamped input script: keyboard and mouse events applied at polls once their frame is
// reached. A release of a key or button pressed in the same poll waits for the next poll, so a
// tap is always seen down once.
class ScriptedInput {
 public:
  // Parses script text; malformed lines are reported as "name:line: ..." and skipped.
  void Parse(const std::string& text, const std::string& name, std::ostream& errors);
  // Reads a script file; a missing file is reported and leaves the script empty.
  bool Load(const std::filesystem::path& path, std::ostream& errors);

  void ApplyKeys(int64_t frame, KeyboardState::Keys& down);
  void ApplyMouse(int64_t frame, ScriptMouse& mouse);

  size_t PendingKeyEvents() const { return keyEvents_.size() - nextKey_; }
  size_t PendingMouseEvents() const { return mouseEvents_.size() - nextMouse_; }

 private:
  std::vector<ScriptEvent> keyEvents_;
  std::vector<ScriptEvent> mouseEvents_;
  size_t nextKey_ = 0;
  size_t nextMouse_ = 0;
};

}  // namespace tandem
