/*
 * Plays short effects on a screen capture of a window. StartWindowAnimation captures the picture
 * and appends a record to the Gui's list, UpdateWindowAnimations steps the records by name and
 * erases the ended ones, and DrawWindowAnimations draws the rest. For maximising and minimising
 * the caller stores the returned pointer in Window::animation, which hides the real window until
 * the pointer is cleared. A closing window is erased at once, so its animation runs on without a
 * window.
 */
#include "gui/window_animation.h"

#include <algorithm>

#include "gui/window.h"
#include "physics/vec2.h"
#include "platform/platform.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

float StartAlpha(const std::string& name) {
  if (name == "close_rotate" || name == "close_fade") return 200.0f;
  if (name == "maximize_a" || name == "maximize_rotate" || name == "minimize_shackle") return 250.0f;
  return 0.0f;
}

// Gives the window back to the drawing, while it still exists.
void Release(WindowAnimation& a) {
  if (a.window != nullptr) a.window->animation = nullptr;
}

// One frame of an animation; true when it has ended.
bool Step(WindowAnimation& a, int screenWidth, int screenHeight) {
  if (a.name == "close_rotate") {
    // Each frame keeps 4/5 of the size and shifts the corner by half the loss, so the centre stays
    // put: a width of 100 becomes 80 and x grows by 10. Alpha falls from 200 by 15 a frame and
    // reaches -10 in frame 14, which ends it at the latest.
    a.angle += 10.0f;
    a.x += (a.width - a.width * 4.0f / 5.0f) / 2.0f;
    a.y += (a.height - a.height * 4.0f / 5.0f) / 2.0f;
    a.width = a.width * 4.0f / 5.0f;
    a.height = a.height * 4.0f / 5.0f;
    a.alpha -= 15.0f;
    return a.width == 0.0f || a.height == 0.0f || a.alpha <= 0.0f;
  }
  if (a.name == "close_fade") {
    a.alpha -= 15.0f;
    return a.alpha <= 0.0f;
  }
  if (a.name == "maximize_a") {
    // Widening by 40 while moving left by 20 grows the picture evenly about its centre until x is
    // no longer positive; after that it grows only to the right.
    if (a.width < static_cast<float>(screenWidth)) {
      if (a.x > 0.0f) a.x -= 20.0f;
      a.width += 40.0f;
    }
    if (a.height < static_cast<float>(screenHeight)) {
      if (a.y > 0.0f) a.y -= 20.0f;
      a.height += 40.0f;
    }
    if (a.width >= static_cast<float>(screenWidth) && a.height >= static_cast<float>(screenHeight)) {
      Release(a);
      return true;
    }
    return false;
  }
  if (a.name == "maximize_rotate") {
    a.angle += 20.0f;
    if (a.angle >= 360.0f) {
      Release(a);
      return true;
    }
    return false;
  }
  if (a.name == "minimize_shackle") {
    // x moves by 1, 2, 3, then the limit flips the acceleration and it moves by 1, 0, -1, -2, -3
    // and turns again, until framesLeft has counted down 20 frames.
    if (a.velocity > 2.0f) {
      a.velocity = 2.0f;
      a.acceleration = -a.acceleration;
    }
    if (a.velocity < -2.0f) {
      a.velocity = -2.0f;
      a.acceleration = -a.acceleration;
    }
    a.velocity += a.acceleration;
    a.x += a.velocity;
    a.framesLeft -= 1;
    if (a.framesLeft <= 0) {
      Release(a);
      return true;
    }
  }
  return false;
}

}  // namespace

WindowAnimation* StartWindowAnimation(GuiContext& context, Window& window, const std::string& name) {
  Gui& gui = context.gui;
  if (gui.animateWindows == 0 || name.empty() ||
      static_cast<int>(gui.windowAnimations.size()) >= kMaxWindowAnimations) {
    return nullptr;
  }
  ImageRegistry& images = context.images;
  // The capture is clipped to the screen, and the record takes the clipped rectangle, so the
  // animation starts exactly where the pixels came from.
  const int left = std::max(window.x - kWindowBorder, 0);
  const int top = std::max(window.y - kWindowBorder, 0);
  const int right = std::min(window.x + window.width + 12, images.guiScreenWidth);
  const int bottom = std::min(window.y + window.height + 12, images.guiScreenHeight);
  const int image = images.nextCaptureImage;
  context.platform.CaptureScreen(image, left, top, right - left, bottom - top);
  images.nextCaptureImage += 1;

  WindowAnimation& a = gui.windowAnimations.emplace_back();
  a.image = image;
  a.x = static_cast<float>(left);
  a.y = static_cast<float>(top);
  a.width = static_cast<float>(right - left);
  a.height = static_cast<float>(bottom - top);
  a.name = name;
  a.window = &window;
  a.alpha = StartAlpha(name);
  if (name == "minimize_shackle") {
    a.framesLeft = 20;
    a.acceleration = 1.0f;
  }
  return &a;
}

void UpdateWindowAnimations(GuiContext& context) {
  auto& list = context.gui.windowAnimations;
  for (auto it = list.begin(); it != list.end();) {
    if (Step(*it, context.images.guiScreenWidth, context.images.guiScreenHeight)) {
      // A close animation used for maximising never releases its window: never leave it dangling.
      if (it->window != nullptr && it->window->animation == &*it) it->window->animation = nullptr;
      // Erasing a list node leaves the other records at their addresses, so the animation pointers
      // of other windows stay valid.
      it = list.erase(it);
    } else {
      ++it;
    }
  }
}

void DrawWindowAnimations(GuiContext& context) {
  for (const WindowAnimation& a : context.gui.windowAnimations) {
    context.platform.DrawImage(a.image, RoundToInt(a.x), RoundToInt(a.y), RoundToInt(a.width),
                               RoundToInt(a.height), a.angle, RoundToInt(a.alpha));
  }
}

}  // namespace tandem
