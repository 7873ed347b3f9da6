#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard_state.h"
#include "platform/pending_input.h"

namespace tandem {
namespace {

std::string UsText(int code, const KeyboardState::Keys& down) {
  return UsLayoutText(code, ShiftHeld(down));
}

// Fast typing between two polls: every press types once, in the order of the presses, also when
// the key codes run the other way and when a key is pressed twice before the game looks; the text
// comes at the first poll, while the key states take one change per key and poll.
TEST(TypedText, EveryPressTypesInThePressOrderWhateverTheFrameRate) {
  PendingInput pending;
  KeyboardState keyboard;
  constexpr int kB = 48, kA = 30, kNine = 10;
  for (int code : {kB, kA}) {
    pending.KeyDown(code);
    pending.KeyUp(code);
  }
  pending.KeyDown(kB);  // b again before the first poll
  pending.KeyUp(kB);
  pending.KeyDown(kKeyLeftShift);
  pending.KeyDown(kNine);
  pending.KeyUp(kNine);
  pending.KeyUp(kKeyLeftShift);
  pending.KeyDown(kKeyBackspace);
  pending.KeyUp(kKeyBackspace);
  pending.PollKeys(keyboard, UsText);
  EXPECT_EQ(keyboard.TakeTypedText(), "bab(\b");
  for (int poll = 0; poll < 8; ++poll) {
    pending.PollKeys(keyboard, UsText);
    EXPECT_EQ(keyboard.TakeTypedText(), "") << poll;
  }
  EXPECT_EQ(pending.PendingKeyEvents(), 0u);
}

}  // namespace
}  // namespace tandem
