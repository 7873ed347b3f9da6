/*
 * Runs one frame of window handling: it turns the mouse into button states and deltas, picks the
 * active window, moves, resizes, maximises, minimises or closes it, and passes the mouse on to its
 * widgets. UpdateWindows fixes the order. Title-bar button states are refreshed after the active
 * window has been handled, so UpdateActiveWindow acts on those of the previous update.
 * gui.dragMode carries a drag from update to update and is cleared when the mouse state returns to
 * idle.
 */
#include "gui/window.h"

#include <algorithm>

#include "gui/panel.h"
#include "platform/platform.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

int ImageW(const GuiContext& context, int k) {
  return context.platform.ImageWidth(context.images.guiBase + k);
}
int ImageH(const GuiContext& context, int k) {
  return context.platform.ImageHeight(context.images.guiBase + k);
}

bool InsideFrame(const Window& w, int mx, int my) {
  return PointInRect(w.x - kWindowBorder, w.y - kWindowBorder, w.x + w.width + kWindowBorder,
                     w.y + w.height + kWindowBorder, mx, my);
}

int16_t TitleButtonState(bool over, int16_t mouseState) {
  return over ? static_cast<int16_t>(mouseState + 1) : int16_t{0};
}

void Restore(Window& w) {
  w.x = w.savedX;
  w.y = w.savedY;
  w.width = w.savedWidth;
  w.height = w.savedHeight;
  w.maximised = 0;
}

// Back from maximised, then the maximise animation over the restored rectangle.
void RestoreMaximised(GuiContext& context, Window& w) {
  Restore(w);
  w.animation = StartWindowAnimation(context, w, context.gui.maximiseAnimation);
}

}  // namespace

void UpdateMouseState(Gui& gui, Platform& platform) {
  // The countdown runs before the test, so a press up to 14 updates after the last one counts as
  // double: the timer is set to 15 and reaches 0 on the 15th.
  if (gui.doubleClickTimer > 0) gui.doubleClickTimer -= 1;
  if (platform.MouseButtonDown(MouseButton::kLeft)) {
    if (gui.mouseState == kMouseIdle) {
      gui.mouseState = gui.doubleClickTimer != 0 ? kMouseDoublePressed : kMousePressed;
      gui.doubleClickTimer = kDoubleClickFrames;
    } else {
      gui.mouseState = kMouseHeld;
    }
  } else {
    // Released follows only a held state and lasts one update while the button stays up. The drag
    // mode survives it, so movement in that update still counts.
    gui.mouseState = gui.mouseState == kMouseHeld ? kMouseReleased : kMouseIdle;
  }
  const int mx = platform.MouseX();
  const int my = platform.MouseY();
  gui.mouseDeltaX = static_cast<int16_t>(mx - gui.lastMouseX);
  gui.mouseDeltaY = static_cast<int16_t>(my - gui.lastMouseY);
  gui.lastMouseX = static_cast<int16_t>(mx);
  gui.lastMouseY = static_cast<int16_t>(my);
  if (gui.mouseState == kMouseIdle) gui.dragMode.clear();
  // A burst of notches holds at the int16 bounds instead of wrapping round to the other way.
  gui.mouseWheel = static_cast<int16_t>(std::clamp(platform.MouseWheel(), -32768, 32767));
}

int MouseXOf(const GuiContext& context) {
  return context.ignoreMouse ? context.gui.lastMouseX : context.platform.MouseX();
}

int MouseYOf(const GuiContext& context) {
  return context.ignoreMouse ? context.gui.lastMouseY : context.platform.MouseY();
}

// The still mouse of an online frame: no button, no movement, no wheel.
static void HoldMouseStill(Gui& gui) {
  if (gui.doubleClickTimer > 0) gui.doubleClickTimer -= 1;
  // A button held when the mouse is first ignored passes through released to idle in two updates,
  // which also ends a drag in progress.
  gui.mouseState = gui.mouseState == kMouseHeld ? kMouseReleased : kMouseIdle;
  gui.mouseDeltaX = gui.mouseDeltaY = 0;
  if (gui.mouseState == kMouseIdle) gui.dragMode.clear();
  gui.mouseWheel = 0;
}

void UpdateFocus(Gui& gui, int mouseX, int mouseY) {
  // The active window is drawn on top, so a point inside its frame belongs to it even where other
  // windows overlap.
  if (gui.activeWindow != nullptr && InsideFrame(*gui.activeWindow, mouseX, mouseY)) return;
  if (gui.mouseState != kMousePressed) return;
  gui.activeWindow = nullptr;
  for (Window& window : gui.windows) {
    // There is no break: windows later in the list are drawn over earlier ones, so the last match
    // wins. A press outside all frames leaves no window active.
    if (InsideFrame(window, mouseX, mouseY)) gui.activeWindow = &window;
  }
}

void UpdateActiveWindow(GuiContext& context) {
  Gui& gui = context.gui;
  if (gui.activeWindow == nullptr) return;
  Window& a = *gui.activeWindow;
  // The mouse position before this update's movement. A drag started below applies the whole delta
  // at once, so the grab point has to be tested where the mouse was before it.
  const int px = gui.lastMouseX - gui.mouseDeltaX;
  const int py = gui.lastMouseY - gui.mouseDeltaY;
  const int titleHeight = ImageH(context, kGuiClose);

  // State 1 means the pointer was on the button, with the mouse idle, in the previous update; a
  // press there must not start a move.
  const bool titleButtonHovered = a.closeState == 1 || a.maximiseState == 1 || a.minimiseState == 1;
  if (gui.mouseState == kMousePressed && !titleButtonHovered && !a.maximised &&
      PointInRect(a.x - kWindowBorder, a.y - kWindowBorder, a.x + a.width + kWindowBorder,
                  a.y + titleHeight, px, py)) {
    gui.dragMode = "pos";
  }
  if (gui.dragMode == "pos") {
    a.x = static_cast<int16_t>(a.x + gui.mouseDeltaX);
    a.y = static_cast<int16_t>(a.y + gui.mouseDeltaY);
  }
  if (a.closeState == 4) {
    CloseWindow(context, a);
    // The reference a is dangling once the window has been erased, so nothing below may run.
    return;
  }
  if (a.maximiseState == 4) {
    if (a.maximised) {
      RestoreMaximised(context, a);
    } else {
      if (a.minimised) {
        // Undoes the minimising first, so that the height saved below is the full one and not 19.
        a.height = a.savedHeight;
        a.minimised = 0;
      }
      // The capture uses the window's current rectangle, so it comes before the change to the
      // screen size.
      a.animation = StartWindowAnimation(context, a, gui.maximiseAnimation);
      a.maximised = 1;
      a.savedWidth = a.width;
      a.savedHeight = a.height;
      a.savedX = a.x;
      a.savedY = a.y;
      a.x = 0;
      a.y = 0;
      a.width = static_cast<int16_t>(context.images.guiScreenWidth);
      a.height = static_cast<int16_t>(context.images.guiScreenHeight);
    }
  }
  if (a.minimiseState == 4) {
    if (a.minimised) {
      a.height = a.savedHeight;
      a.minimised = 0;
      a.animation = StartWindowAnimation(context, a, gui.minimiseAnimation);
    } else {
      // Goes back to the normal rectangle first, so that savedHeight gets the normal height: 200
      // is saved as 200 while the window shrinks to 19.
      if (a.maximised) RestoreMaximised(context, a);
      a.animation = StartWindowAnimation(context, a, gui.minimiseAnimation);
      a.minimised = 1;
      a.savedHeight = a.height;
      a.height = kMinWindowHeight;
    }
  }
  if (a.minimised) return;
  if (gui.mouseState == kMousePressed && !a.maximised &&
      PointInRect(a.x + a.width - ImageW(context, kGuiResize),
                  a.y + a.height - ImageH(context, kGuiResize), a.x + a.width + kWindowBorder,
                  a.y + a.height + kWindowBorder, px, py)) {
    gui.dragMode = "resize";
  }
  if (gui.dragMode == "resize") {
    a.width = static_cast<int16_t>(a.width + gui.mouseDeltaX);
    a.height = static_cast<int16_t>(a.height + gui.mouseDeltaY);
  }
  UpdateWidgets(gui, a, MouseXOf(context), MouseYOf(context));
}

void UpdateTitleButtons(const GuiContext& context, Window& w) {
  // The minimum of 65 x 19 is enforced here, after any resize drag and before the button positions
  // are derived from the width.
  w.width = static_cast<int16_t>(std::max<int>(w.width, kMinWindowWidth));
  w.height = static_cast<int16_t>(std::max<int>(w.height, kMinWindowHeight));
  const int mx = MouseXOf(context);
  const int my = MouseYOf(context);
  const int16_t mouseState = context.gui.mouseState;
  const int wc = ImageW(context, kGuiClose), hc = ImageH(context, kGuiClose);
  const int wmin = ImageW(context, kGuiMinimise), hmin = ImageH(context, kGuiMinimise);
  const int wmax = ImageW(context, kGuiMaximise);
  const int right = w.x + w.width;
  if (w.closeState != -1) {
    const bool over = right - wc < mx && mx < right && w.y < my && my < w.y + hc;
    w.closeState = TitleButtonState(over, mouseState);
  }
  if (w.maximiseState != -1) {
    const bool over = right - wc - wmin < mx && mx < right - wc && w.y < my && my < w.y + hmin;
    w.maximiseState = TitleButtonState(over, mouseState);
  }
  if (w.minimiseState != -1) {
    const bool over = right - wc - wmin - wmax < mx && mx < right - wc - wmax && w.y < my &&
                      my < w.y + hmin;
    w.minimiseState = TitleButtonState(over, mouseState);
  }
}

void UpdateWindows(GuiContext& context) {
  Gui& gui = context.gui;
  if (context.ignoreMouse) {
    HoldMouseStill(gui);
  } else {
    UpdateMouseState(gui, context.platform);
  }
  UpdateFocus(gui, MouseXOf(context), MouseYOf(context));
  UpdateActiveWindow(context);
  for (auto it = gui.windows.begin(); it != gui.windows.end();) {
    Window& window = *it;
    // Moves on before a possible CloseWindow, whose erase would invalidate an iterator still on
    // this window.
    ++it;
    UpdateTitleButtons(context, window);
    if (window.id == -1 && !window.buttons.empty() && window.buttons.front().state == 3) {
      CloseWindow(context, window);
    }
  }
  // CloseWindow may have moved current to a neighbour; this puts the insert position back at the
  // end.
  gui.current = gui.windows.empty() ? nullptr : &gui.windows.back();
  if (gui.animateWindows == 1) UpdateWindowAnimations(context);
}

}  // namespace tandem
