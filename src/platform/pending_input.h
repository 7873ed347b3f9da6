#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "platform/keyboard_state.h"

namespace tandem {

// Mouse state as the game polls it, before clamping to the screen.
struct MouseSnapshot {
  int x = 0;
  int y = 0;
  bool left = false;
  bool right = false;
  int wheel = 0;  // notches since the caller last took them
};

// Keyboard and mouse events received since the previous poll of their device, applied in order at
// the next poll. A poll changes each key and each button at most once, and the events after a
// change that has to wait wait too, so clicks, double clicks and taps are never lost and keep
// their order. A key pressed and released between two polls is seen held by one poll and released
// by the next. A mouse button change whose next change came before the poll is seen by two polls:
// a click between two polls reads down, down, up, and a double click down, down, up, up, down,
// down, up, since the windows take a press seen in a single frame for no click and a press in the
// frame after a release for no new press.
class PendingInput {
 public:
  // What a key typed when it went down, from the keys already applied in this poll.
  using TypedBy = std::function<std::string(int code, const KeyboardState::Keys& down)>;

  void KeyDown(int code);
  void KeyUp(int code);
  // The text the latest key press typed (text input arrives right after its key press).
  void KeyText(const std::string& text);
  void MouseMove(int x, int y);
  // button 1 left, 2 right.
  void Button(int button, bool down);
  void Wheel(int notches);

  // Applies the key events due and takes this poll's snapshot; a press without text of its own
  // gets typedBy's. The text of every press received so far goes to the keyboard's typed text at
  // once, in press order, also while the press itself waits for a later poll.
  void PollKeys(KeyboardState& keyboard, const TypedBy& typedBy);
  // Applies the mouse events due; wheel notches add to mouse.wheel.
  void PollMouse(MouseSnapshot& mouse);

  size_t PendingKeyEvents() const { return keys_.size(); }
  size_t PendingMouseEvents() const { return mouse_.size(); }

 private:
  enum class Kind { kKeyDown, kKeyUp, kKeyText, kMove, kButtonDown, kButtonUp, kWheel };
  struct Event {
    Kind kind = Kind::kKeyDown;
    int a = 0;  // key code, x, button or notches
    int b = 0;  // y
    std::optional<std::string> text;
    bool typed = false;  // its text went to the typed text already
  };

  std::deque<Event> keys_;
  std::deque<Event> mouse_;
  int lastKeyDown_ = -1;
  bool holdOnePoll_[3] = {false, false, false};  // a button whose next change came too early
};

}  // namespace tandem
