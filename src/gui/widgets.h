#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandem {

struct Gui;
struct Window;
class Platform;

inline constexpr int kMaxWidgets = 100;       // of each kind per window
inline constexpr int kMaxScrollItems = 1000;  // per scroll area
inline constexpr int kScrollRowHeight = 16;

// Widget mouse state: 0 the mouse is elsewhere, -1 over it with the button idle, otherwise the
// frame's mouseState (3: released over it, 4: pressed a second time over it).

struct Button {
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::string text;
  int16_t state = 0;
  int32_t id = 0;
};

struct Label {
  int16_t x = 0, y = 0;
  int16_t red = 255, green = 255, blue = 255;
  std::string text;
  int32_t id = 0;
};

struct TrackBar {
  int16_t x = 0, y = 0, width = 0, height = 0;
  int16_t state = 0;
  int32_t id = 0;
  float value = 0.0f;  // 0 ... 100
};

struct ScrollItem {
  std::string text;
  uint8_t red = 255, green = 255, blue = 255;
  std::string note;  // drawn right-aligned in the row, left of the scroll bar
};

// A list of coloured text rows with a selection and a scroll bar.
struct ScrollArea {
  int16_t x = 0, y = 0, width = 0, height = 0;
  // Item k (1-based) is items[k - 1]. Emptying the list only resets count, so rows written
  // earlier stay readable past it, as in a fixed table of 1000 rows.
  std::vector<ScrollItem> items;
  int16_t count = 0;
  int16_t selected = 0;  // 1-based, 0 = none
  float scroll = 0.0f;   // percent, 0 ... 100
  int16_t state = 0;
  int32_t id = 0;

  // Text of item k, or "" for a row never written.
  const std::string& Item(int k) const;
};

// Each create operation takes the window's next slot and returns the kind's id counter; with all
// 100 slots used nothing is created and the counter is returned unchanged.
int32_t CreateButton(Gui& gui, Window& window, int x, int y, int width, int height,
                     const std::string& text);
int32_t CreateText(Gui& gui, Window& window, int x, int y, const std::string& text);
int32_t CreateTrackBar(Gui& gui, Window& window, int x, int y, int width, int height, int value);
int32_t CreateScrollArea(Gui& gui, Window& window, int x, int y, int width, int height);
// Appends a white row; the new row, or nullptr when the area holds 1000 rows.
ScrollItem* AddScrollAreaItem(ScrollArea& area, const std::string& text);

// Pixels the rows of an area are scrolled up.
int ScrollOffset(const ScrollArea& area);

// Mouse handling of the active window's buttons, track bars and scroll areas, in that order.
void UpdateWidgets(Gui& gui, Window& window, int mouseX, int mouseY);

// Drawing; active tells whether the window is the active one.
void DrawButtons(Platform& platform, int guiBase, const Window& window, bool active);
void DrawTrackBars(Platform& platform, int guiBase, const Window& window, bool active);
void DrawLabels(Platform& platform, const Window& window, bool active);
void DrawScrollAreas(Platform& platform, int guiBase, const Gui& gui, const Window& window,
                     bool active);

}  // namespace tandem
