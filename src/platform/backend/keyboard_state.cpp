/*
 * Compares successive key snapshots to find releases, and maps scan codes to the characters of a
 * US keyboard.
 */
#include "platform/backend/keyboard_state.h"

namespace tandem {

void KeyboardState::Snapshot(const Keys& down) {
  // The old state must be saved before it is overwritten. A release therefore shows for one
  // snapshot only, and the first snapshot reports none.
  previous_ = current_;
  current_ = down;
  anyReleased_ = false;
  for (int code = 0; code < kKeyCount; ++code) {
    if (previous_[code] && !current_[code]) anyReleased_ = true;
  }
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
    case 74: return '-';
    case 78: return '+';
    default: return 0;
  }
}

char UsLayoutCharacter(int code) {
  // Main block rows of a US keyboard, indexed from code 2.
  static constexpr char kRows[] = "1234567890-=\0\0qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";
  if (const char keypad = KeypadCharacter(code)) return keypad;
  if (code == 57) return ' ';
  // The \0 entries hold the places of keys without a character, so that code - 2 stays the index:
  // code 16 reads index 14, q. The - 1 leaves out the string's own terminator.
  if (code >= 2 && code < 2 + static_cast<int>(sizeof(kRows) - 1)) return kRows[code - 2];
  return 0;
}

}  // namespace tandem
