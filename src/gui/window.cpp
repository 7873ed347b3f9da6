/*
 * Adds, finds and removes windows in the Gui's list and keeps the references to them in step. The
 * list is a std::list, so a window's address holds until it is erased, and current, activeWindow
 * and the animations refer to windows by address. Removal therefore has to redirect or clear all
 * three.
 */
#include "gui/window.h"

#include <cstdint>
#include <iterator>

namespace tandem {

namespace {

std::list<Window>::iterator Find(std::list<Window>& windows, const Window* window) {
  for (auto it = windows.begin(); it != windows.end(); ++it) {
    if (&*it == window) return it;
  }
  return windows.end();
}

// Animations keep a reference to their window only while it exists.
void ForgetWindow(Gui& gui, const Window* window) {
  for (WindowAnimation& animation : gui.windowAnimations) {
    if (animation.window == window) animation.window = nullptr;
  }
}

}  // namespace

int32_t CreateWindow(Gui& gui, int x, int y, int width, int height, const std::string& title) {
  auto at = Find(gui.windows, gui.current);
  // emplace inserts before its iterator, so it is moved one past the current window; with no
  // current window it is the end, and the new window is appended.
  if (at != gui.windows.end()) ++at;
  auto created = gui.windows.emplace(at);
  Window& window = *created;
  window.x = static_cast<int16_t>(x);
  window.y = static_cast<int16_t>(y);
  window.width = static_cast<int16_t>(width);
  window.height = static_cast<int16_t>(height);
  window.title = title;
  gui.windowCount += 1;
  window.id = gui.windowCount;
  if (gui.windowsOpened < INT16_MAX) gui.windowsOpened += 1;
  gui.current = &window;
  return window.id;
}

void CreateMessageWindow(Gui& gui, int screenWidth, int screenHeight, const std::string& title,
                         const std::string& text) {
  CreateWindow(gui, screenWidth / 2 - 125, screenHeight / 2 - 50, 250, 100, title);
  Window& window = *gui.current;
  // The id of -1 replaces the one CreateWindow assigned; UpdateWindows closes a window with this
  // id once its first button is released.
  window.id = -1;
  CreateText(gui, window, 20, 30, text);
  if (!window.labels.empty()) {
    Label& label = window.labels.back();
    label.red = 255;
    label.green = 0;
    label.blue = 0;
  }
  CreateButton(gui, window, 100, 60, 50, 20, "ok");
  gui.activeWindow = &window;
}

void SetWindowText(Gui& gui, const std::string& text) {
  if (gui.current == nullptr || gui.current->labels.empty()) return;
  gui.current->labels.front().text = text;
}

void CloseWindow(GuiContext& context, Window& window) {
  Gui& gui = context.gui;
  auto it = Find(gui.windows, &window);
  if (it == gui.windows.end()) return;
  if (gui.activeWindow == &window) gui.activeWindow = nullptr;
  // Has to run while the window still exists, because it reads the window's rectangle and stores
  // its address; ForgetWindow below then clears that address before the erase.
  StartWindowAnimation(context, window, gui.closeAnimation);
  if (gui.windowsClosed < INT16_MAX) gui.windowsClosed += 1;
  // The current position moves to the window before, or after when it was the first.
  if (it != gui.windows.begin()) {
    gui.current = &*std::prev(it);
  } else {
    auto next = std::next(it);
    gui.current = next != gui.windows.end() ? &*next : nullptr;
  }
  ForgetWindow(gui, &window);
  gui.windows.erase(it);
}

void CloseAllWindows(Gui& gui) {
  for (const Window& window : gui.windows) ForgetWindow(gui, &window);
  gui.windows.clear();
  gui.current = nullptr;
  gui.activeWindow = nullptr;
}

Window* FindWindowByTitle(Gui& gui, const std::string& title) {
  for (Window& window : gui.windows) {
    if (window.title == title) return &window;
  }
  return nullptr;
}

}  // namespace tandem
