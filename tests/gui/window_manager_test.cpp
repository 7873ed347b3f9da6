#include <gtest/gtest.h>

#include "gui/panel.h"
#include "gui/window.h"
#include "gui_fixture.h"

namespace tandem {
namespace {

// Window A at (100, 100), 300 x 200: title bar y 100..132; close button x 368..400, maximise
// 336..368, minimise 304..336; resize grip from (368, 268).
constexpr int kCloseX = 384, kMaximiseX = 352, kMinimiseX = 320, kTitleButtonY = 110;

TEST(UpdateMouseState, FollowsPressHoldReleaseAndTheDoubleClick) {
  GuiFixture f;
  struct Step {
    bool down;
    int16_t state;
    int16_t timer;
  } steps[] = {
      {true, 1, 15}, {true, 2, 14}, {false, 3, 13}, {false, 0, 12},
      {true, 4, 15},   // pressed again within 15 frames: double click
      {false, 0, 14},  // released straight from a double press: no release state
      {true, 4, 15}, {true, 2, 14},
      {true, 2, 13}, {false, 3, 12},
      {true, 2, 11},   // pressed in the frame after a release: counts as held
      {false, 3, 10},
  };
  int frame = 0;
  for (const Step& step : steps) {
    f.Frame(10, 10, step.down);
    EXPECT_EQ(f.gui.mouseState, step.state) << "frame " << frame;
    EXPECT_EQ(f.gui.doubleClickTimer, step.timer) << "frame " << frame;
    ++frame;
  }
  for (int k = 0; k < 20; ++k) f.Frame(10, 10, false);
  EXPECT_EQ(f.gui.doubleClickTimer, 0);
  f.Frame(10, 10, true);
  EXPECT_EQ(f.gui.mouseState, 1);
  // A press of a single frame never gives the release state.
  f.Frame(10, 10, false);
  EXPECT_EQ(f.gui.mouseState, 0);
}

TEST(UpdateMouseState, KeepsTheMovementAndWheelOfTheFrameAndEndsDragsWhenIdle) {
  GuiFixture f;
  f.Frame(100, 50, false);
  f.gui.dragMode = "pos";
  f.Frame(130, 40, true, -2);
  EXPECT_EQ(f.gui.mouseDeltaX, 30);
  EXPECT_EQ(f.gui.mouseDeltaY, -10);
  EXPECT_EQ(f.gui.lastMouseX, 130);
  EXPECT_EQ(f.gui.lastMouseY, 40);
  EXPECT_EQ(f.gui.mouseWheel, -2);
  EXPECT_EQ(f.gui.dragMode, "pos");
  f.Frame(130, 40, true);
  f.Frame(130, 40, false);  // released: the drag still sees this frame
  EXPECT_EQ(f.gui.mouseState, 3);
  EXPECT_EQ(f.gui.dragMode, "pos");
  f.Frame(130, 40, false);
  EXPECT_EQ(f.gui.dragMode, "");
}

TEST(UpdateFocus, PressesChooseTheWindowUnderTheMouseButNeverLeaveTheActiveFrame) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "A");
  CreateWindow(f.gui, 200, 150, 300, 200, "B");
  Window* a = &f.Nth(0);
  Window* b = &f.Nth(1);
  EXPECT_EQ(f.gui.activeWindow, nullptr) << "new windows do not become active";

  f.Click(250, 250);  // inside both frames: the later window wins
  EXPECT_EQ(f.gui.activeWindow, b);
  f.Click(120, 120);  // inside A only
  EXPECT_EQ(f.gui.activeWindow, a);
  f.Click(250, 250);  // inside A's frame, where B overlaps it
  EXPECT_EQ(f.gui.activeWindow, a);
  f.Click(480, 330);  // inside B only, and hovering without a press changes nothing
  EXPECT_EQ(f.gui.activeWindow, b);
  f.Frame(120, 120, false);
  EXPECT_EQ(f.gui.activeWindow, b);
  f.Click(900, 900);  // empty screen
  EXPECT_EQ(f.gui.activeWindow, nullptr);
  // The frame border of 6 pixels belongs to the window; the rectangle is strict.
  f.Click(95, 200);
  EXPECT_EQ(f.gui.activeWindow, a);
  f.Click(94, 200);
  EXPECT_EQ(f.gui.activeWindow, nullptr);
}

TEST(UpdateActiveWindow, DragsByTheTitleBarAndResizesByTheGrip) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "A");
  Window& a = f.Nth(0);
  f.Frame(150, 110, false);
  f.Frame(150, 110, true);
  EXPECT_EQ(f.gui.dragMode, "pos");
  f.Frame(160, 115, true);
  EXPECT_EQ(a.x, 110);
  EXPECT_EQ(a.y, 105);
  f.Frame(100, 300, true);  // far outside the window: the drag goes on
  EXPECT_EQ(a.x, 50);
  EXPECT_EQ(a.y, 290);
  f.Frame(100, 300, false);
  f.Frame(100, 300, false);
  EXPECT_EQ(f.gui.dragMode, "");
  for (int k = 0; k < 15; ++k) f.Frame(100, 300, false);

  // Grip of the window now at (50, 290): from (318, 458) to (356, 496). The press position is
  // where the mouse was in the frame before.
  f.Frame(340, 480, false);
  f.Frame(340, 480, true);
  EXPECT_EQ(f.gui.dragMode, "resize");
  f.Frame(360, 470, true);
  EXPECT_EQ(a.width, 320);
  EXPECT_EQ(a.height, 190);
  // Shrinking below the minimum is corrected by the title-button pass of the same frame.
  f.Frame(0, 0, true);
  EXPECT_EQ(a.width, kMinWindowWidth);
  EXPECT_EQ(a.height, kMinWindowHeight);
  EXPECT_EQ(a.x, 50);
  EXPECT_EQ(a.y, 290);
}

TEST(UpdateActiveWindow, CloseNeedsTheReleaseOverTheButton) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "A");
  Window* a = &f.Nth(0);
  f.Frame(kCloseX, kTitleButtonY, false);
  EXPECT_EQ(a->closeState, 1);
  f.Frame(kCloseX, kTitleButtonY, true);
  EXPECT_EQ(f.gui.activeWindow, a);
  EXPECT_EQ(f.gui.dragMode, "") << "a press on a title button does not move the window";
  f.Frame(kCloseX, kTitleButtonY, true);
  f.Frame(200, 200, true);
  f.Frame(200, 200, false);
  f.Frame(200, 200, false);
  ASSERT_EQ(f.gui.windows.size(), 1u);
  EXPECT_EQ(a->x, 100);

  f.Click(kCloseX, kTitleButtonY);
  EXPECT_TRUE(f.gui.windows.empty());
  EXPECT_EQ(f.gui.activeWindow, nullptr);
  EXPECT_EQ(f.gui.current, nullptr);
  ASSERT_EQ(f.gui.windowAnimations.size(), 0u) << "the close animation ran to its end";
  EXPECT_EQ(f.images.nextCaptureImage, 175);
}

TEST(UpdateActiveWindow, MinimiseMaximiseAndRestore) {
  GuiFixture f;
  f.gui.animateWindows = 0;
  CreateWindow(f.gui, 100, 100, 300, 200, "A");
  Window& a = f.Nth(0);

  f.Click(kMinimiseX, kTitleButtonY);
  EXPECT_EQ(a.minimised, 1);
  EXPECT_EQ(a.height, kMinWindowHeight);
  EXPECT_EQ(a.savedHeight, 200);
  // A minimised window shows no resize grip.
  f.platform.calls.clear();
  DrawWindows(f.context);
  for (const auto& call : f.platform.calls) EXPECT_NE(call.image, f.images.guiBase + 5);

  f.Click(kMinimiseX, kTitleButtonY);
  EXPECT_EQ(a.minimised, 0);
  EXPECT_EQ(a.height, 200);

  f.Click(kMinimiseX, kTitleButtonY);
  f.Click(kMaximiseX, kTitleButtonY);  // maximising a minimised window restores its height first
  EXPECT_EQ(a.minimised, 0);
  EXPECT_EQ(a.maximised, 1);
  EXPECT_EQ(a.x, 0);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 1024);
  EXPECT_EQ(a.savedX, 100);
  EXPECT_EQ(a.savedY, 100);
  EXPECT_EQ(a.savedWidth, 300);
  EXPECT_EQ(a.savedHeight, 200);

  // A maximised window can be neither dragged nor resized.
  const int drags[2][4] = {{600, 10, 700, 60}, {1270, 1015, 1200, 900}};  // title bar, grip
  for (const auto& d : drags) {
    f.Frame(d[0], d[1], false);
    f.Frame(d[0], d[1], true);
    EXPECT_EQ(f.gui.dragMode, "");
    f.Frame(d[2], d[3], true);
    f.Frame(d[2], d[3], false);
    for (int k = 0; k < 15; ++k) f.Frame(d[2], d[3], false);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 1280);
    EXPECT_EQ(a.height, 1024);
  }

  f.Click(1280 - 32 - 16, 10);  // maximise button of the full-screen window
  EXPECT_EQ(a.maximised, 0);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 100);
  EXPECT_EQ(a.width, 300);
  EXPECT_EQ(a.height, 200);
}

TEST(MessageWindow, IsCentredActiveAndClosedByItsOwnOkButton) {
  GuiFixture f;
  CreateMessageWindow(f.gui, 1280, 1024, "Error!", "first");
  CreateMessageWindow(f.gui, 1280, 1024, "Error!", "second");
  ASSERT_EQ(f.gui.windows.size(), 2u);
  Window& first = f.Nth(0);
  Window& second = f.Nth(1);
  EXPECT_EQ(second.x, 515);
  EXPECT_EQ(second.y, 462);
  EXPECT_EQ(second.id, -1);
  EXPECT_EQ(f.gui.activeWindow, &second);
  ASSERT_EQ(second.labels.size(), 1u);
  EXPECT_EQ(second.labels[0].red, 255);
  EXPECT_EQ(second.labels[0].green, 0);
  EXPECT_EQ(second.labels[0].blue, 0);
  ASSERT_EQ(second.buttons.size(), 1u);
  EXPECT_EQ(second.buttons[0].text, "ok");
  EXPECT_EQ(f.gui.windowCount, 2);

  first.x = 100;  // side by side: ok of the first at (200..250, 522..542)
  f.Click(225, 532);
  ASSERT_EQ(f.gui.windows.size(), 1u);
  EXPECT_EQ(f.gui.windows.front().labels[0].text, "second");
  f.Click(640, 532);
  EXPECT_TRUE(f.gui.windows.empty());
}

TEST(WindowList, NewWindowsGoAfterTheCurrentPosition) {
  GuiFixture f;
  CreateWindow(f.gui, 0, 0, 100, 100, "A");
  CreateWindow(f.gui, 0, 0, 100, 100, "B");
  CreateWindow(f.gui, 0, 0, 100, 100, "C");
  EXPECT_EQ(f.gui.windowCount, 3);
  EXPECT_EQ(f.Nth(2).id, 3);
  CloseWindow(f.context, f.Nth(1));  // B: the current position moves back to A
  EXPECT_EQ(f.gui.current, &f.Nth(0));
  CreateWindow(f.gui, 0, 0, 100, 100, "D");
  std::string order;
  for (const Window& w : f.gui.windows) order += w.title;
  EXPECT_EQ(order, "ADC");
  SetWindowText(f.gui, "nothing to set");  // D has no label: nothing happens
  CreateText(f.gui, *f.gui.current, 5, 5, "old");
  CreateText(f.gui, *f.gui.current, 5, 25, "second");
  SetWindowText(f.gui, "new");
  EXPECT_EQ(f.Nth(1).labels[0].text, "new");
  EXPECT_EQ(f.Nth(1).labels[1].text, "second");
  CloseWindow(f.context, f.Nth(0));  // the first: the position moves to the next one
  EXPECT_EQ(f.gui.current->title, "D");
  CloseAllWindows(f.gui);
  EXPECT_EQ(f.gui.current, nullptr);
  SetWindowText(f.gui, "empty list");
  CreateWindow(f.gui, 0, 0, 100, 100, "E");
  EXPECT_EQ(f.gui.windows.front().id, 5) << "window ids are never reset";
}

TEST(DrawWindows, DrawsTheActiveWindowLastAndShortensLongTitles) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "first");
  CreateWindow(f.gui, 500, 100, 150, 200, "a title too wide");  // 8 px per character in the fake
  f.gui.activeWindow = &f.Nth(0);
  DrawWindows(f.context);
  std::vector<std::string> texts;
  std::vector<int> fillAlphas;
  for (const auto& call : f.platform.calls) {
    if (call.kind == "text") texts.push_back(call.text);
    if (call.kind == "quad" && call.image == f.images.guiBase) fillAlphas.push_back(call.alpha);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"...", "first"}));
  EXPECT_EQ(fillAlphas, (std::vector<int>{100, 200}));
}

TEST(DrawPanel, FramesTheRectangleWithCornersAndEdges) {
  GuiFixture f;
  DrawPanel(f.platform, 10, 20, 100, 50, 6, 1, 2, 3, 77);
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 4u);
  const int expected[4][3] = {{4, 14, 0}, {110, 14, 90}, {110, 70, 180}, {4, 70, 270}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(images[k].x, expected[k][0]);
    EXPECT_EQ(images[k].y, expected[k][1]);
    EXPECT_EQ(images[k].angle, expected[k][2]);
    EXPECT_EQ(images[k].width, 6);
    EXPECT_EQ(images[k].alpha, 77);
  }
  const auto quads = f.platform.CallsOf("quad");
  ASSERT_EQ(quads.size(), 5u);
  // The fill and every strip run clockwise on screen, so none is culled.
  for (const auto& q : quads) {
    double area = 0;
    for (int k = 0; k < 4; ++k) {
      const ScreenPoint a = q.corners[k], b = q.corners[(k + 1) % 4];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    EXPECT_GT(area, 0) << "image " << q.image;
  }
  EXPECT_EQ(quads[1].corners[0].y, 14);
  EXPECT_EQ(quads[2].corners[0].x, 116);
}

TEST(PointInRect, IsStrict) {
  EXPECT_TRUE(PointInRect(0, 0, 10, 10, 5, 5));
  EXPECT_FALSE(PointInRect(0, 0, 10, 10, 0, 5));
  EXPECT_FALSE(PointInRect(0, 0, 10, 10, 5, 10));
}

}  // namespace
}  // namespace tandem
