#pragma once

#include <array>
#include <string>

namespace tandem {

// Keyboard snapshots by DirectInput scan code: held, released since the previous snapshot, and the
// text of the keys let go since the previous text request.
class KeyboardState {
 public:
  static constexpr int kKeyCount = 256;
  using Keys = std::array<bool, kKeyCount>;

  void Snapshot(const Keys& down);
  bool Held(int code) const { return Valid(code) && current_[code]; }
  bool Released(int code) const { return Valid(code) && previous_[code] && !current_[code]; }
  bool AnyReleased() const { return anyReleased_; }

  // Characters of the keys down at an earlier call and up now, in key-code order; character(code)
  // gives a key's character or 0 when it types none.
  template <typename CharacterOf>
  std::string ReleasedText(CharacterOf character) {
    std::string text;
    for (int code = 0; code < kKeyCount; ++code) {
      if (downAtTextCall_[code] && !current_[code]) {
        const char c = character(code);
        if (c != 0) text.push_back(c);
      }
      downAtTextCall_[code] = current_[code];
    }
    return text;
  }

  void Reset();

 private:
  static bool Valid(int code) { return code >= 0 && code < kKeyCount; }

  Keys current_{};
  Keys previous_{};
  Keys downAtTextCall_{};
  bool anyReleased_ = false;
};

// The character a key types on a US layout without modifiers (keypad keys give their digit or
// sign); 0 for keys without a character.
char UsLayoutCharacter(int code);

// The character of a numeric keypad key, whatever the layout; 0 for other keys.
char KeypadCharacter(int code);

}  // namespace tandem
