#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/key_codes.h"

namespace tandem {

// Keyboard snapshots by DirectInput scan code: held, released since the previous snapshot, and the
// text of the keys let go since the previous text request.
class KeyboardState {
 public:
  using Keys = std::array<bool, kKeyCount>;

  void Snapshot(const Keys& down);
  const Keys& Current() const { return current_; }
  bool Held(int code) const { return Valid(code) && current_[code]; }
  bool Released(int code) const { return Valid(code) && previous_[code] && !current_[code]; }
  bool AnyReleased() const { return anyReleased_; }

  // What a key typed when it last went down (layout and modifiers of that moment).
  void SetTyped(int code, std::string text);

  // Texts of the keys down at an earlier call and up now, in key-code order; keypad keys give
  // their digit or sign whatever they typed.
  std::string ReleasedText();

  // Text typed by a press, in press order, from the events of the keys.
  void AddTyped(const std::string& text);
  // A press whose text came through AddTyped went down in this poll.
  void NotePress(int code);
  // What the presses typed since the previous call, in press order (Backspace as '\b'); presses
  // a snapshot saw without their text (replayed key states) follow in key-code order.
  std::string TakeTypedText();

  void Reset();

 private:
  static bool Valid(int code) { return code >= 0 && code < kKeyCount; }

  Keys current_{};
  Keys previous_{};
  Keys downAtTextCall_{};
  std::array<std::string, kKeyCount> typed_{};
  bool anyReleased_ = false;
  std::vector<int> presses_;
  std::string typedText_;
};

// The character a key types on a US layout, shifted when shift is set (keypad keys give their
// digit or sign); "" for keys without a character.
std::string UsLayoutText(int code, bool shift);

// True while either Shift key is down.
bool ShiftHeld(const KeyboardState::Keys& down);

// The character of a numeric keypad key, whatever the layout; 0 for other keys.
char KeypadCharacter(int code);

}  // namespace tandem
