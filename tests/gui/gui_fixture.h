#pragma once

#include <deque>
#include <set>

#include "gui/window.h"
#include "render/image_registry.h"
#include "support/fake_platform.h"

namespace tandem {

// The fake platform with a left and right button, a wheel and a keyboard that plays one prepared
// state per poll. Every image is 32 x 32, so the title bar and the resize grip are 32 pixels.
class ScriptedPlatform : public support::FakePlatform {
 public:
  using FakePlatform::FakePlatform;

  struct KeyPoll {
    std::set<int> held;
    std::set<int> released;
  };

  bool left = false, right = false;
  int wheel = 0;
  std::deque<KeyPoll> keyPolls;  // consumed by PollKeyboard; when empty the platform asks to quit
  int keyboardPolls = 0;
  int sleeps = 0;

  bool MouseButtonDown(MouseButton button) const override {
    return button == MouseButton::kLeft ? left : right;
  }
  int MouseWheel() const override { return wheel; }
  void PollKeyboard() override {
    ++keyboardPolls;
    if (keyPolls.empty()) return;
    heldKeys = keyPolls.front().held;
    releasedKeys = keyPolls.front().released;
    keyPolls.pop_front();
  }
  void Sleep(int milliseconds) override {
    ++sleeps;
    FakePlatform::Sleep(milliseconds);
  }
  bool QuitRequested() const override { return keyPolls.empty(); }
};

// A window manager on a 1280 x 1024 screen with the GUI images at 150.
struct GuiFixture {
  support::TempDir dir;
  ScriptedPlatform platform{dir.Path()};
  Gui gui;
  ImageRegistry images;
  GuiContext context{gui, platform, images};

  GuiFixture() {
    images.guiScreenWidth = 1280;
    images.guiScreenHeight = 1024;
  }

  // One UpdateWindows with the mouse at (x, y) and the left button as given.
  void Frame(int x, int y, bool down, int wheel = 0) {
    platform.mouseX = x;
    platform.mouseY = y;
    platform.left = down;
    platform.wheel = wheel;
    UpdateWindows(context);
  }

  // Hover, press, hold, release over (x, y), one idle frame for actions read a frame late, then
  // idle frames until the double-click timer has run out.
  void Click(int x, int y) {
    Frame(x, y, false);
    Frame(x, y, true);
    Frame(x, y, true);
    Frame(x, y, false);
    for (int k = 0; k < kDoubleClickFrames; ++k) Frame(x, y, false);
  }

  Window& Nth(int index) {
    auto it = gui.windows.begin();
    std::advance(it, index);
    return *it;
  }
};

}  // namespace tandem
