#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "gui/widgets.h"
#include "gui/window_animation.h"

namespace tandem {

class Platform;
struct ImageRegistry;

inline constexpr int kWindowBorder = 6;
inline constexpr int kMinWindowWidth = 65;
inline constexpr int kMinWindowHeight = 19;  // also the height of a minimised window
inline constexpr int kDoubleClickFrames = 15;

// Mouse button states of mouseState.
inline constexpr int16_t kMouseIdle = 0;
inline constexpr int16_t kMousePressed = 1;
inline constexpr int16_t kMouseHeld = 2;
inline constexpr int16_t kMouseReleased = 3;
inline constexpr int16_t kMouseDoublePressed = 4;

// An in-game window. Title-bar button states: -1 absent, 0 mouse elsewhere, otherwise the
// frame's mouseState + 1 (4: released over the button).
struct Window {
  int16_t x = 0, y = 0;
  int16_t savedX = 0, savedY = 0;
  int16_t width = 0, height = 0;
  int16_t savedWidth = 0, savedHeight = 0;
  std::string title;
  int16_t minimiseState = 0;
  int8_t minimised = 0;
  int16_t maximiseState = 0;
  int8_t maximised = 0;
  int16_t closeState = 0;
  // Slot k (1-based) of each kind is element k - 1; at most kMaxWidgets each.
  std::vector<Button> buttons;
  std::vector<TrackBar> trackBars;
  std::vector<Label> labels;
  std::vector<ScrollArea> scrollAreas;
  int32_t id = 0;  // -1 for a message window
  WindowAnimation* animation = nullptr;  // running maximise or minimise animation
};

// The window manager: the window list, focus, the shared mouse-button state and the animations.
struct Gui {
  Gui() = default;
  // A copy holds the same windows and animations, its references pointing into its own lists.
  Gui(const Gui& other);
  Gui& operator=(const Gui& other);

  std::list<Window> windows;  // drawing order; the active window is drawn last
  Window* current = nullptr;  // where CreateWindow inserts; none when the list is empty
  Window* activeWindow = nullptr;
  int32_t windowCount = 0;
  int16_t mouseState = kMouseIdle;
  int16_t doubleClickTimer = 0;
  int16_t lastMouseX = 0, lastMouseY = 0;
  int16_t mouseDeltaX = 0, mouseDeltaY = 0;
  int16_t mouseWheel = 0;
  std::string dragMode;  // "", "pos", "resize", "trackbar_<id>" or "scrollarea_<id>"
  int8_t animateWindows = 1;
  std::string closeAnimation = "close_rotate";
  std::string maximiseAnimation = "maximize_rotate";
  std::string minimiseAnimation = "minimize_shackle";
  std::list<WindowAnimation> windowAnimations;
  int32_t buttonCount = 0;
  int32_t labelCount = 0;
  int32_t trackBarCount = 0;
  int32_t scrollAreaCount = 0;
  // Windows opened and closed since the sounds last heard them (CloseAllWindows is silent).
  int16_t windowsOpened = 0;
  int16_t windowsClosed = 0;
};

// What the window manager works with: its own state, the platform (mouse, drawing, captures)
// and the GUI image numbers with the screen size they were loaded for.
struct GuiContext {
  Gui& gui;
  Platform& platform;
  ImageRegistry& images;
  // Online the windows belong to the simulation both machines share, and each machine's mouse is
  // its own: the windows then see the mouse stand still with no button down.
  bool ignoreMouse = false;
};

// Inserts a window after the list's current position and makes it the current one; it does not
// become active. Returns its id.
int32_t CreateWindow(Gui& gui, int x, int y, int width, int height, const std::string& title);
// The 250 x 100 error window centred on the screen, with the text in red and an "ok" button that
// closes it; it becomes the active window.
void CreateMessageWindow(Gui& gui, int screenWidth, int screenHeight, const std::string& title,
                         const std::string& text);
// Sets label 1 of the window at the current position; nothing without a window or label.
void SetWindowText(Gui& gui, const std::string& text);
// Starts the close animation and removes the window.
void CloseWindow(GuiContext& context, Window& window);
// Empties the list at once, without animations.
void CloseAllWindows(Gui& gui);
// The window with this title, or nullptr.
Window* FindWindowByTitle(Gui& gui, const std::string& title);

// The per-frame update: mouse state, focus, the active window, title-bar buttons, animations.
void UpdateWindows(GuiContext& context);
void UpdateMouseState(Gui& gui, Platform& platform);
// The mouse as the windows see it this frame: the platform's, or standing still while ignored.
int MouseXOf(const GuiContext& context);
int MouseYOf(const GuiContext& context);
void UpdateFocus(Gui& gui, int mouseX, int mouseY);
void UpdateActiveWindow(GuiContext& context);
void UpdateTitleButtons(const GuiContext& context, Window& window);

// Once a frame, before the windows are drawn: the next window goes after the last one again.
void ResetCurrentWindow(Gui& gui);
// Windows in list order, the active one last, then the animations.
void DrawWindows(GuiContext& context);
void DrawWindow(GuiContext& context, const Window& window);

}  // namespace tandem
