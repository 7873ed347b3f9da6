/*
 * Copies the window manager state so that the copy refers to its own windows and animations. The
 * lists are copied first, then each pointer into them is translated: its element's position in the
 * source list is looked up and the element at that position in the new list is taken. The
 * remaining fields are assigned one by one, so a field added to Gui has to be added here too.
 */
#include <iterator>
#include <list>

#include "gui/window.h"
#include "gui/window_animation.h"

namespace tandem {

namespace {

// The element at the same position of the other list, or none.
template <typename Record>
Record* SamePosition(const std::list<Record>& from, std::list<Record>& to, const Record* record) {
  if (record == nullptr) return nullptr;
  auto in = to.begin();
  for (const Record& r : from) {
    if (&r == record) return &*in;
    ++in;
  }
  return nullptr;
}

}  // namespace

Gui::Gui(const Gui& other) { *this = other; }

Gui& Gui::operator=(const Gui& other) {
  if (this == &other) return *this;
  windows = other.windows;
  windowAnimations = other.windowAnimations;
  current = SamePosition(other.windows, windows, other.current);
  activeWindow = SamePosition(other.windows, windows, other.activeWindow);
  auto window = other.windows.begin();
  for (Window& w : windows) {
    w.animation = SamePosition(other.windowAnimations, windowAnimations, window->animation);
    ++window;
  }
  for (WindowAnimation& a : windowAnimations) {
    // a.window still holds the source's address, copied along with the record, which is what the
    // lookup needs.
    a.window = SamePosition(other.windows, windows, a.window);
  }
  windowCount = other.windowCount;
  windowsOpened = other.windowsOpened;
  windowsClosed = other.windowsClosed;
  mouseState = other.mouseState;
  doubleClickTimer = other.doubleClickTimer;
  lastMouseX = other.lastMouseX;
  lastMouseY = other.lastMouseY;
  mouseDeltaX = other.mouseDeltaX;
  mouseDeltaY = other.mouseDeltaY;
  mouseWheel = other.mouseWheel;
  dragMode = other.dragMode;
  animateWindows = other.animateWindows;
  closeAnimation = other.closeAnimation;
  maximiseAnimation = other.maximiseAnimation;
  minimiseAnimation = other.minimiseAnimation;
  buttonCount = other.buttonCount;
  labelCount = other.labelCount;
  trackBarCount = other.trackBarCount;
  scrollAreaCount = other.scrollAreaCount;
  return *this;
}

}  // namespace tandem
