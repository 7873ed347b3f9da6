/*
 * Checks the animations that play a screen capture of a window while it closes, maximises or
 * minimises. StartWindowAnimation captures the window with its frame into the next free image and
 * returns the animation, or null if it is refused. UpdateWindowAnimations advances the running
 * ones by a frame and removes those that have finished. Window and animation point at each other:
 * a set Window::animation keeps the window itself from being drawn, and the link back is cleared
 * when the window goes first.
 */
#include <gtest/gtest.h>

#include "gui/window.h"
#include "gui/window_animation.h"
#include "gui_fixture.h"

namespace tandem {
namespace {

// Tells whether the window body is visible, by looking for its fill, the quad with image guiBase.
// It empties the call log first, so calls recorded earlier are lost to the test.
bool WindowFillDrawn(GuiFixture& f) {
  f.platform.calls.clear();
  DrawWindows(f.context);
  for (const auto& call : f.platform.calls) {
    if (call.kind == "quad" && call.image == f.images.guiBase) return true;
  }
  return false;
}

TEST(WindowAnimation, CaptureStaysOnTheScreen) {
  GuiFixture f;
  struct Case {
    int x, y, width, height;
    float left, top, w, h;
  } cases[] = {{0, 0, 100, 50, 0, 0, 112, 62},
               {100, 200, 300, 100, 94, 194, 318, 118},
               {1200, 1000, 300, 100, 1194, 994, 86, 30}};
  // Each successful start uses up one image number, so the expected number is counted along with
  // the loop.
  int image = f.images.nextCaptureImage;
  for (const Case& c : cases) {
    CreateWindow(f.gui, c.x, c.y, c.width, c.height, "w");
    WindowAnimation* a = StartWindowAnimation(f.context, f.gui.windows.back(), "close_fade");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, c.left);
    EXPECT_EQ(a->y, c.top);
    EXPECT_EQ(a->width, c.w);
    EXPECT_EQ(a->height, c.h);
    EXPECT_EQ(a->image, image);
    EXPECT_EQ(f.platform.loadedImages[image], "<capture>");
    ++image;
  }
  EXPECT_EQ(f.images.nextCaptureImage, image);
}

TEST(WindowAnimation, CloseRotateSpinsShrinksAndFadesFor14Frames) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "w");
  CloseWindow(f.context, f.gui.windows.back());
  ASSERT_EQ(f.gui.windowAnimations.size(), 1u);
  // The reference stays usable across updates until the fourteenth one removes the animation.
  const WindowAnimation& a = f.gui.windowAnimations.front();
  EXPECT_EQ(a.window, nullptr) << "the closed window is gone";
  EXPECT_EQ(a.alpha, 200.0f);
  // Shrinking has to move x as well, or the picture would drift to the left; the centre is the
  // fixed point.
  const float centreX = a.x + a.width / 2;
  for (int frame = 1; frame <= 13; ++frame) {
    const float width = a.width;
    UpdateWindowAnimations(f.context);
    ASSERT_EQ(f.gui.windowAnimations.size(), 1u) << frame;
    EXPECT_EQ(a.angle, 10.0f * frame);
    EXPECT_EQ(a.width, width * 4.0f / 5.0f);
    EXPECT_NEAR(a.x + a.width / 2, centreX, 1e-3);
    // After 13 frames alpha is 200 - 195 = 5, still visible; the next step would make it -10,
    // which ends the animation.
    EXPECT_EQ(a.alpha, 200.0f - 15.0f * frame);
  }
  f.platform.calls.clear();
  DrawWindowAnimations(f.context);
  const auto images = f.platform.CallsOf("image");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].angle, 130.0);
  EXPECT_EQ(images[0].alpha, 5);
  UpdateWindowAnimations(f.context);
  EXPECT_TRUE(f.gui.windowAnimations.empty());
}

TEST(WindowAnimation, MaximiseHidesTheWindowForOneFullTurn) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "w");
  f.Click(352, 110);  // maximise button
  Window& w = f.gui.windows.back();
  ASSERT_EQ(w.maximised, 1);
  // The turn takes 18 updates and outlasts the idle frames at the end of Click.
  EXPECT_NE(w.animation, nullptr);
  EXPECT_FALSE(WindowFillDrawn(f));
  while (!f.gui.windowAnimations.empty()) UpdateWindowAnimations(f.context);
  EXPECT_TRUE(WindowFillDrawn(f));

  // Starting an animation does not hide the window by itself; storing the result in w.animation
  // does.
  w.animation = StartWindowAnimation(f.context, w, "maximize_rotate");
  for (int frame = 1; frame <= 17; ++frame) {
    EXPECT_FALSE(WindowFillDrawn(f)) << frame;
    UpdateWindowAnimations(f.context);
  }
  EXPECT_NE(w.animation, nullptr);
  // The eighteenth update removes the animation and resets the window's pointer, so the window
  // appears again in the same frame.
  UpdateWindowAnimations(f.context);
  EXPECT_EQ(w.animation, nullptr);
  EXPECT_TRUE(f.gui.windowAnimations.empty());
  EXPECT_TRUE(WindowFillDrawn(f));
}

TEST(WindowAnimation, MinimiseShakesSidewaysFor20Frames) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "w");
  Window& w = f.gui.windows.back();
  w.animation = StartWindowAnimation(f.context, w, "minimize_shackle");
  const WindowAnimation& a = f.gui.windowAnimations.front();
  std::vector<float> xs;
  for (int frame = 1; frame <= 19; ++frame) {
    UpdateWindowAnimations(f.context);
    // 94 is the starting position, the window's x of 100 less the 6-pixel frame. The offsets 1, 3,
    // 6 come from steps growing by one pixel per frame.
    xs.push_back(a.x - 94.0f);
  }
  EXPECT_EQ(xs[0], 1.0f);
  EXPECT_EQ(xs[1], 3.0f);
  EXPECT_EQ(xs[2], 6.0f);
  EXPECT_LT(xs[8], xs[4]) << "and back left";
  EXPECT_NE(w.animation, nullptr);
  // The twentieth update removes the animation, so the reference a must not be read after it.
  UpdateWindowAnimations(f.context);
  EXPECT_EQ(w.animation, nullptr);
}

TEST(WindowAnimation, AtMostTenRunAndNoneWhileSwitchedOff) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "w");
  Window& w = f.gui.windows.back();
  for (int k = 0; k < kMaxWindowAnimations; ++k) {
    // The results are not stored in w.animation, so these animations leave the window visible.
    EXPECT_NE(StartWindowAnimation(f.context, w, "close_fade"), nullptr);
  }
  EXPECT_EQ(StartWindowAnimation(f.context, w, "close_fade"), nullptr);
  // The eleventh: the window changes shape at once and stays visible.
  f.Click(352, 110);
  EXPECT_EQ(w.maximised, 1);
  EXPECT_EQ(w.width, 1280);

  GuiFixture off;
  off.gui.animateWindows = 0;
  CreateWindow(off.gui, 0, 0, 100, 100, "w");
  EXPECT_EQ(StartWindowAnimation(off.context, off.gui.windows.back(), "close_rotate"), nullptr);
  EXPECT_EQ(StartWindowAnimation(f.context, w, ""), nullptr);
  // A refused start must not use up an image number, so the counter is still at its initial value.
  EXPECT_EQ(off.images.nextCaptureImage, 174);
}

TEST(WindowAnimation, AnimationOutlivesItsClosedWindow) {
  GuiFixture f;
  CreateWindow(f.gui, 100, 100, 300, 200, "w");
  Window& w = f.gui.windows.back();
  w.animation = StartWindowAnimation(f.context, w, "maximize_rotate");
  CloseAllWindows(f.gui);
  ASSERT_EQ(f.gui.windowAnimations.size(), 1u);
  // The last update resets the animation pointer of the window it belongs to, so this link has to
  // be null once the window is destroyed.
  EXPECT_EQ(f.gui.windowAnimations.front().window, nullptr);
  for (int frame = 0; frame < 18; ++frame) UpdateWindowAnimations(f.context);
  EXPECT_TRUE(f.gui.windowAnimations.empty());
}

}  // namespace
}  // namespace tandem
