#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/keyboard_state.h"
#include "platform/pad_list.h"
#include "platform/pending_input.h"

namespace tandem {

enum class ScriptAction { kKeyDown, kKeyUp, kMouseMove, kButtonDown, kButtonUp, kWheel };

struct ScriptEvent {
  int64_t frame = 0;
  ScriptAction action = ScriptAction::kKeyDown;
  int a = 0;  // key code, x, button (1 left, 2 right) or wheel notches
  int b = 0;  // y
};

enum class PadAction { kPlug, kUnplug, kButtonDown, kButtonUp, kAxis };

struct PadEvent {
  int64_t frame = 0;
  PadAction action = PadAction::kPlug;
  int device = 0;
  int index = 0;     // PadButton or PadAxis
  int value = 0;     // axis value
  std::string name;  // plugged pad's name
};

// The largest screen side a recording may name.
inline constexpr int kMaxScreenSide = 16384;

// The lines of a recording that say how its run starts: the seed, the level (none: the menu) and
// the screen it ran on.
struct ScriptStart {
  bool hasSeed = false;
  uint64_t seed = 1;
  bool hasLevel = false;
  std::string level;  // empty: the run starts in the menu
  bool hasScreen = false;
  int screenWidth = 0, screenHeight = 0;
  bool windowed = false;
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
  // The pads' poll at a frame index.
  void PollPads(int64_t frame, PadList& pads);

  const ScriptStart& Start() const { return start_; }

  size_t PendingKeyEvents() const {
    return keyEvents_.size() - nextKey_ + pending_.PendingKeyEvents();
  }
  size_t PendingMouseEvents() const {
    return mouseEvents_.size() - nextMouse_ + pending_.PendingMouseEvents();
  }

 private:
  std::vector<ScriptEvent> keyEvents_;
  std::vector<ScriptEvent> mouseEvents_;
  std::vector<PadEvent> padEvents_;
  size_t nextKey_ = 0;
  size_t nextMouse_ = 0;
  size_t nextPad_ = 0;
  ScriptStart start_;
  PendingInput pending_;
};

// The start lines of a script file (nothing when it has none or cannot be read).
ScriptStart ReadScriptStart(const std::filesystem::path& path);

// The largest script file the game reads (32 MiB, about ten hours of busy play); a larger one is
// refused as a whole rather than read into memory.
inline constexpr uintmax_t kMaxScriptBytes = uintmax_t{32} << 20;

// False with a message when a script file exists but is larger than kMaxScriptBytes or is no
// regular file; a missing file passes (the run reports it and goes on without input).
bool ScriptFileFits(const std::filesystem::path& path, std::string& error);

// A level path as a recording's "level" line writes it: "%", "#", line ends and blanks at either
// end become %XX, so that the path reads back whole.
std::string EncodeScriptPath(const std::string& path);
// The path of a "level" line: every %XX of two hex digits becomes its byte.
std::string DecodeScriptPath(const std::string& text);

}  // namespace tandem
