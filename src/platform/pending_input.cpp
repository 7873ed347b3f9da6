#include "platform/pending_input.h"

#include <algorithm>
#include <cstdint>

#include "platform/key_codes.h"

namespace tandem {

namespace {

bool ValidKey(int code) { return code >= 0 && code < kKeyCount; }

// Notches pile up to the largest int rather than wrapping round to a turn the other way.
int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

}  // namespace

void PendingInput::KeyDown(int code) {
  if (!ValidKey(code)) return;
  keys_.push_back({Kind::kKeyDown, code, 0, std::nullopt});
  lastKeyDown_ = code;
}

void PendingInput::KeyUp(int code) {
  if (ValidKey(code)) keys_.push_back({Kind::kKeyUp, code, 0, std::nullopt});
}

void PendingInput::KeyText(const std::string& text) {
  if (lastKeyDown_ < 0) return;
  // Still waiting: the press carries its text; already applied: the text follows on its own.
  for (auto it = keys_.rbegin(); it != keys_.rend(); ++it) {
    if (it->kind == Kind::kKeyDown && it->a == lastKeyDown_ && !it->typed) {
      it->text = it->text.value_or("") + text;
      return;
    }
  }
  keys_.push_back({Kind::kKeyText, lastKeyDown_, 0, text});
}

void PendingInput::MouseMove(int x, int y) { mouse_.push_back({Kind::kMove, x, y, std::nullopt}); }

void PendingInput::Button(int button, bool down) {
  if (button != 1 && button != 2) return;
  mouse_.push_back({down ? Kind::kButtonDown : Kind::kButtonUp, button, 0, std::nullopt});
}

void PendingInput::Wheel(int notches) { mouse_.push_back({Kind::kWheel, notches, 0, std::nullopt}); }

void PendingInput::PollKeys(KeyboardState& keyboard, const TypedBy& typedBy) {
  // Typing runs ahead of the key states: every press types now, with the modifiers it had.
  KeyboardState::Keys typing = keyboard.Current();
  for (Event& e : keys_) {
    if (e.kind == Kind::kKeyUp) {
      typing[e.a] = false;
      continue;
    }
    if (e.kind == Kind::kKeyDown) typing[e.a] = true;
    if (e.typed) continue;
    e.typed = true;
    if (e.kind == Kind::kKeyText) {
      keyboard.AddTyped(*e.text);
    } else if (e.a == kKeyBackspace) {
      keyboard.AddTyped("\b");
    } else if (const char keypad = KeypadCharacter(e.a)) {
      keyboard.AddTyped(std::string(1, keypad));
    } else {
      keyboard.AddTyped(e.text ? *e.text : typedBy ? typedBy(e.a, typing) : "");
    }
  }
  KeyboardState::Keys down = keyboard.Current();
  KeyboardState::Keys changed{};
  while (!keys_.empty()) {
    Event& e = keys_.front();
    if (e.kind == Kind::kKeyText) {
      keyboard.SetTyped(e.a, *e.text);
    } else {
      const bool pressed = e.kind == Kind::kKeyDown;
      if (down[e.a] != pressed) {
        if (changed[e.a]) break;  // its second change belongs to the next poll
        changed[e.a] = true;
        down[e.a] = pressed;
        if (pressed) {
          keyboard.SetTyped(e.a, e.text ? *e.text : typedBy ? typedBy(e.a, down) : "");
          keyboard.NotePress(e.a);
        }
      }
    }
    keys_.pop_front();
  }
  keyboard.Snapshot(down);
}

void PendingInput::PollMouse(MouseSnapshot& mouse) {
  bool changed[3] = {false, false, false};
  bool hold[3] = {false, false, false};
  while (!mouse_.empty()) {
    const Event& e = mouse_.front();
    if (e.kind == Kind::kMove) {
      mouse.x = e.a;
      mouse.y = e.b;
    } else if (e.kind == Kind::kWheel) {
      mouse.wheel = SaturatingAdd(mouse.wheel, e.a);
    } else {
      bool& button = e.a == 1 ? mouse.left : mouse.right;
      const bool pressed = e.kind == Kind::kButtonDown;
      if (button != pressed) {
        if (changed[e.a]) {
          // Changed back before this poll saw it: the change stays through the next poll too.
          hold[e.a] = true;
          break;
        }
        if (holdOnePoll_[e.a]) break;
        changed[e.a] = true;
        button = pressed;
      }
    }
    mouse_.pop_front();
  }
  for (int b = 1; b <= 2; ++b) holdOnePoll_[b] = hold[b];
}

}  // namespace tandem
