#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/keyboard_state.h"
#include "platform/pad_list.h"
#include "platform/pending_input.h"

namespace tandem {

// How a recorded run starts: its seed and its level (empty: the menu).
struct RecordingStart {
  uint64_t seed = 1;
  std::string level;
};

// Writes what every poll of a run saw as an input script (docs/input-script.md): each change of a
// key, the mouse or a pad is stamped with the frame index of the poll that saw it, so that the
// script played back gives every poll the same picture.
class InputRecorder {
 public:
  // Creates the file and writes the start lines; false when it cannot be created.
  bool Open(const std::filesystem::path& path, const RecordingStart& start);
  bool IsOpen() const { return out_.is_open(); }
  // Closes the file; false when not every line reached the disk. True when none was open.
  bool Close();

  // The screen the run opened: "screen W H windowed|fullscreen", so that a replay runs at it.
  void Screen(int width, int height, bool windowed);
  void Keys(int64_t frame, const KeyboardState::Keys& down);
  // The mouse in game pixels as the poll gave it, with this poll's wheel notches.
  void Mouse(int64_t frame, int x, int y, bool left, bool right, int wheel);
  void Pads(int64_t frame, const std::vector<PadState>& pads);

 private:
  std::ofstream out_;
  KeyboardState::Keys keys_{};
  int mouseX_ = 0, mouseY_ = 0;
  bool left_ = false, right_ = false;
  std::vector<PadState> pads_;
};

}  // namespace tandem
