/*
 * Compares successive key states to answer what is held or just released, and gathers text in two
 * separate ways: by press for TakeTypedText, by release for ReleasedText. When key events supply
 * the text, SetTyped, AddTyped and NotePress belong before the Snapshot of the same poll, because
 * Snapshot reads typed_ and then clears the noted presses.
 */
#include "platform/keyboard_state.h"

#include <algorithm>
#include <utility>

#include "platform/key_codes.h"

namespace tandem {

namespace {

// A text line takes at most this much typing between two calls.
constexpr size_t kMaxTypedText = 4096;

}  // namespace

void KeyboardState::Snapshot(const Keys& down) {
  previous_ = current_;
  current_ = down;
  anyReleased_ = false;
  for (int code = 0; code < kKeyCount; ++code) {
    if (previous_[code] && !current_[code]) anyReleased_ = true;
    const bool pressed = !previous_[code] && current_[code];
    // Only a change from up to down types, so a held key adds nothing more. A noted press is
    // skipped because its text is already in typedText_ and would otherwise appear twice.
    if (!pressed || std::find(presses_.begin(), presses_.end(), code) != presses_.end()) continue;
    if (code == kKeyBackspace) {
      AddTyped("\b");
    } else if (const char keypad = KeypadCharacter(code)) {
      AddTyped(std::string(1, keypad));
    } else {
      AddTyped(typed_[code]);
    }
  }
  presses_.clear();
}

void KeyboardState::AddTyped(const std::string& text) {
  // Text that does not fit is dropped whole: with 4095 bytes waiting, a two-byte character is left
  // out rather than cut in half.
  if (typedText_.size() + text.size() <= kMaxTypedText) typedText_ += text;
}

void KeyboardState::NotePress(int code) {
  if (Valid(code)) presses_.push_back(code);
}

std::string KeyboardState::TakeTypedText() {
  std::string text;
  text.swap(typedText_);
  return text;
}

void KeyboardState::SetTyped(int code, std::string text) {
  if (Valid(code)) typed_[code] = std::move(text);
}

std::string KeyboardState::ReleasedText() {
  std::string text;
  for (int code = 0; code < kKeyCount; ++code) {
    // Compares with the previous call of this method, not the previous snapshot, so a release is
    // still found after several snapshots. A key that went down and up between two calls gives
    // nothing.
    if (downAtTextCall_[code] && !current_[code]) {
      if (const char keypad = KeypadCharacter(code)) {
        text.push_back(keypad);
      } else {
        text += typed_[code];
      }
    }
    downAtTextCall_[code] = current_[code];
  }
  return text;
}

void KeyboardState::Reset() { *this = KeyboardState(); }

char KeypadCharacter(int code) {
  switch (code) {
    case 71: return '7';
    case 72: return '8';
    case 73: return '9';
    case 75: return '4';
    case 76: return '5';
    case 77: return '6';
    case 79: return '1';
    case 80: return '2';
    case 81: return '3';
    case 82: return '0';
    case 83: return '.';
    case 181: return '/';
    case 55: return '*';
    case kKeyNumpadMinus: return '-';
    case kKeyNumpadPlus: return '+';
    default: return 0;
  }
}

bool ShiftHeld(const KeyboardState::Keys& down) {
  return down[kKeyLeftShift] || down[kKeyRightShift];
}

std::string UsLayoutText(int code, bool shift) {
  // Main block rows of a US keyboard, indexed from code 2, plain and shifted.
  static constexpr char kPlain[] = "1234567890-=\0\0qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
  // The zeros hold the places of codes without a character, so code - 2 stays a valid index: code
  // 30 reads index 28, 'a' or 'A'. Both tables must keep the same length, as one range check
  // (codes 2 to 53) serves them both.
  static constexpr char kShifted[] = "!@#$%^&*()_+\0\0QWERTYUIOP{}\0\0ASDFGHJKL:\"~\0|ZXCVBNM<>?";
  static_assert(sizeof(kPlain) == sizeof(kShifted));
  if (const char keypad = KeypadCharacter(code)) return std::string(1, keypad);
  if (code == kKeySpace) return " ";
  if (code >= 2 && code < 2 + static_cast<int>(sizeof(kPlain) - 1)) {
    const char c = (shift ? kShifted : kPlain)[code - 2];
    return c != 0 ? std::string(1, c) : std::string();
  }
  return "";
}

}  // namespace tandem
