#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backends.h"
#include "platform/key_codes.h"
#include "test_bitmaps.h"
#include "support/temp_dir.h"

namespace tandem {
namespace {

using support::TempDir;

constexpr int kKeyA = 30;

// The desktop backend on SDL's dummy video driver, fed with events pushed into SDL's queue as the
// window system would send them: everything between two polls arrives in one batch.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() : dir_("sdl_input") {}

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform_ = CreateSdlPlatform(dir_.Path());
    ASSERT_TRUE(platform_->InitSprite());
    if (!platform_->OpenScreen(320, 200, true, "input")) GTEST_SKIP() << "no SDL renderer";
    // The newest window is the platform's (those of earlier tests are gone).
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 4096; ++id) {
      if (SDL_Window* found = SDL_GetWindowFromID(id)) window = found;
    }
    if (window != nullptr) SDL_GetWindowSize(window, &windowW_, &windowH_);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  void TearDown() override {
    if (platform_) platform_->Release();
  }

  static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

  static void Key(SDL_Scancode scancode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    Push(e);
  }

  static void Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    Push(e);
  }

  static void Button(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }

  static void Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }

  static void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
  }

  // Left button state of the next polls.
  std::vector<bool> LeftOverPolls(int polls) {
    std::vector<bool> seen;
    for (int i = 0; i < polls; ++i) {
      platform_->PollMouse();
      seen.push_back(platform_->MouseButtonDown(MouseButton::kLeft));
    }
    return seen;
  }

  // Per poll: whether the key is held and whether it was released.
  std::vector<std::pair<bool, bool>> KeyOverPolls(int code, int polls) {
    std::vector<std::pair<bool, bool>> seen;
    for (int i = 0; i < polls; ++i) {
      platform_->PollKeyboard();
      seen.emplace_back(platform_->KeyHeld(code), platform_->KeyReleased(code));
    }
    return seen;
  }

  TempDir dir_;
  std::unique_ptr<Platform> platform_;
  int windowW_ = 320, windowH_ = 200;
};

// A click between two polls is seen down by two polls, so that the windows see it pressed, held
// and released, as a click; in a double click the release between the presses is seen by two
// polls too, so that the second press reads as a new press. A change whose next change comes
// after a poll saw it is not stretched.
TEST_F(SdlInputTest, AClickOrADoubleClickBetweenTwoPollsIsNeverLost) {
  Button(SDL_BUTTON_LEFT, true, 160, 100);
  Button(SDL_BUTTON_LEFT, false, 160, 100);
  EXPECT_EQ(LeftOverPolls(4), (std::vector<bool>{true, true, false, false}));
  EXPECT_EQ(platform_->MouseX(), 160 * 320 / windowW_);
  EXPECT_EQ(platform_->MouseY(), 100 * 200 / windowH_);

  // A double click: both clicks in their order.
  for (bool down : {true, false, true, false}) Button(SDL_BUTTON_LEFT, down, 10, 10);
  EXPECT_EQ(LeftOverPolls(8),
            (std::vector<bool>{true, true, false, false, true, true, false, false}));

  Button(SDL_BUTTON_LEFT, true, 10, 10);
  EXPECT_EQ(LeftOverPolls(1), (std::vector<bool>{true}));
  Button(SDL_BUTTON_LEFT, false, 10, 10);
  EXPECT_EQ(LeftOverPolls(2), (std::vector<bool>{false, false}));

  // The right button keeps its own state; a held button stays down over empty polls.
  Button(SDL_BUTTON_RIGHT, true, 10, 10);
  platform_->PollMouse();
  platform_->PollMouse();
  EXPECT_TRUE(platform_->MouseButtonDown(MouseButton::kRight));
  EXPECT_FALSE(platform_->MouseButtonDown(MouseButton::kLeft));
}

TEST_F(SdlInputTest, EventsAfterADeferredReleaseKeepTheirOrder) {
  // Pressed at one place, released there, then moved away: the release is seen with the move
  // after it, never before the press.
  Motion(20, 30);
  Button(SDL_BUTTON_LEFT, true, 40, 50);
  Button(SDL_BUTTON_LEFT, false, 40, 50);
  Motion(300, 190);
  Wheel(2);
  for (int poll = 0; poll < 2; ++poll) {
    platform_->PollMouse();
    EXPECT_TRUE(platform_->MouseButtonDown(MouseButton::kLeft));
    EXPECT_EQ(platform_->MouseX(), 40 * 320 / windowW_);
    EXPECT_EQ(platform_->MouseWheel(), 0);
  }
  platform_->PollMouse();
  EXPECT_FALSE(platform_->MouseButtonDown(MouseButton::kLeft));
  EXPECT_EQ(platform_->MouseX(), std::min(300 * 320 / windowW_, 319));
  EXPECT_EQ(platform_->MouseWheel(), 2);
  platform_->PollMouse();
  EXPECT_EQ(platform_->MouseWheel(), 0);
}

TEST_F(SdlInputTest, AKeyTapBetweenTwoPollsIsSeenHeldThenReleased) {
  Key(SDL_SCANCODE_ESCAPE, true);
  Key(SDL_SCANCODE_ESCAPE, false);
  using Seen = std::vector<std::pair<bool, bool>>;
  EXPECT_EQ(KeyOverPolls(kKeyEscape, 3), (Seen{{true, false}, {false, true}, {false, false}}));

  // Two taps and a key held over the polls.
  Key(SDL_SCANCODE_A, true);
  for (bool down : {true, false, true, false}) Key(SDL_SCANCODE_ESCAPE, down);
  EXPECT_EQ(KeyOverPolls(kKeyEscape, 5),
            (Seen{{true, false}, {false, true}, {true, false}, {false, true}, {false, false}}));
  EXPECT_TRUE(platform_->KeyHeld(kKeyA));
  EXPECT_FALSE(platform_->AnyKeyReleased());
}

TEST_F(SdlInputTest, ReleasedKeysTypeWhatTheirPressTyped) {
  // Shift+1 types "!" (the text event follows its key press); Shift types nothing itself.
  Key(SDL_SCANCODE_LSHIFT, true);
  Key(SDL_SCANCODE_1, true);
  Text("!");
  Key(SDL_SCANCODE_1, false);
  Key(SDL_SCANCODE_LSHIFT, false);
  platform_->PollKeyboard();
  EXPECT_TRUE(platform_->KeyHeld(kKey1));
  EXPECT_TRUE(platform_->KeyHeld(kKeyLeftShift));
  EXPECT_EQ(platform_->ReleasedKeysText(), "");
  platform_->PollKeyboard();
  EXPECT_EQ(platform_->ReleasedKeysText(), "!");

  // The layout's character, such as a on a French keyboard's Q key, and the keypad's digits.
  Key(SDL_SCANCODE_Q, true);
  Text("a");
  Key(SDL_SCANCODE_KP_7, true);
  platform_->PollKeyboard();
  EXPECT_EQ(platform_->ReleasedKeysText(), "");
  Key(SDL_SCANCODE_Q, false);
  Key(SDL_SCANCODE_KP_7, false);
  platform_->PollKeyboard();
  EXPECT_EQ(platform_->ReleasedKeysText(), "a7");

  // Return types no text: nothing.
  Key(SDL_SCANCODE_RETURN, true);
  platform_->PollKeyboard();
  platform_->ReleasedKeysText();
  Key(SDL_SCANCODE_RETURN, false);
  platform_->PollKeyboard();
  EXPECT_EQ(platform_->ReleasedKeysText(), "");
}

}  // namespace
}  // namespace tandem
