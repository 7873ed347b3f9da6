/*
 * Turns the input state of successive polls into script lines that ScriptedInput can parse. Open
 * writes the start lines; after that Keys, Mouse and Pads compare the new state with the one kept
 * from their last call, write the differences under the given frame and keep the new state. They
 * need to be called in frame order, and they do nothing while no file is open.
 */
#include "platform/input_recorder.h"

#include "platform/input_script.h"
#include "platform/key_codes.h"

namespace tandem {

bool InputRecorder::Open(const std::filesystem::path& path, const RecordingStart& start) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_.is_open()) return false;
  out_ << "# tandem recording: play it with tandem --replay FILE or --headless --input FILE\n";
  out_ << "seed " << start.seed << "\n";
  if (start.level.empty()) {
    out_ << "menu\n";
  } else {
    // Encoded so that a "#" or a blank at either end survives the parser.
    out_ << "level " << EncodeScriptPath(start.level) << "\n";
  }
  return true;
}

bool InputRecorder::Close() {
  if (!out_.is_open()) return true;
  out_.close();
  // Asked after closing, which flushes the last lines; an earlier failed write still shows, as the
  // stream keeps its error state.
  return !out_.fail();
}

void InputRecorder::Screen(int width, int height, bool windowed) {
  if (!IsOpen()) return;
  out_ << "screen " << width << " " << height << (windowed ? " windowed" : " fullscreen") << "\n";
}

// The first call compares with all keys up. Keys that change in the same poll are written in code
// order, not in the order they were pressed.
void InputRecorder::Keys(int64_t frame, const KeyboardState::Keys& down) {
  if (!IsOpen()) return;
  for (int code = 0; code < kKeyCount; ++code) {
    if (down[code] == keys_[code]) continue;
    out_ << frame << " key " << (down[code] ? "down " : "up ") << code << "\n";
  }
  keys_ = down;
}

void InputRecorder::Mouse(int64_t frame, int x, int y, bool left, bool right, int wheel) {
  if (!IsOpen()) return;
  if (x != mouseX_ || y != mouseY_) out_ << frame << " mouse " << x << " " << y << "\n";
  if (left != left_) out_ << frame << " button left " << (left ? "down" : "up") << "\n";
  if (right != right_) out_ << frame << " button right " << (right ? "down" : "up") << "\n";
  // The wheel is an amount for this poll, not a state, so it is not compared with the last one.
  if (wheel != 0) out_ << frame << " wheel " << wheel << "\n";
  mouseX_ = x;
  mouseY_ = y;
  left_ = left;
  right_ = right;
}

void InputRecorder::Pads(int64_t frame, const std::vector<PadState>& pads) {
  if (!IsOpen()) return;
  auto find = [](const std::vector<PadState>& list, int device) -> const PadState* {
    for (const PadState& pad : list) {
      if (pad.device == device) return &pad;
    }
    return nullptr;
  };
  for (const PadState& before : pads_) {
    if (find(pads, before.device) == nullptr)
      out_ << frame << " pad " << before.device << " unplug\n";
  }
  // A newly plugged pad is compared with this default state, so buttons already held and axes
  // already moved follow its plug line.
  const PadState idle;
  for (const PadState& now : pads) {
    const PadState* before = find(pads_, now.device);
    if (before == nullptr) {
      out_ << frame << " pad " << now.device << " plug";
      if (!now.name.empty()) out_ << " " << now.name;
      out_ << "\n";
      before = &idle;
    }
    for (int b = 0; b < static_cast<int>(PadButton::kCount); ++b) {
      if (now.buttons[b] == before->buttons[b]) continue;
      out_ << frame << " pad " << now.device << " button "
           << PadButtonName(static_cast<PadButton>(b)) << (now.buttons[b] ? " down\n" : " up\n");
    }
    for (int a = 0; a < static_cast<int>(PadAxis::kCount); ++a) {
      if (now.axes[a] == before->axes[a]) continue;
      out_ << frame << " pad " << now.device << " axis " << PadAxisName(static_cast<PadAxis>(a))
           << " " << now.axes[a] << "\n";
    }
  }
  pads_ = pads;
}

}  // namespace tandem
