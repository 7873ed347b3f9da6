/*
 * Creates a window's widgets and turns the frame's mouse state into widget states, track bar
 * values, list selections and scroll positions. The Create functions append to the window's
 * vectors and take ids from counters in Gui, so within a kind an id is unique across windows.
 * UpdateWidgets runs the three update passes on one window. They share gui.dragMode: the first bar
 * or area to write its id there owns the drag until the string is cleared, and the others stand
 * back while it is set.
 */
#include "gui/widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/panel.h"
#include "gui/window.h"
#include "physics/vec2.h"

namespace tandem {

namespace {

constexpr const char* kTrackBarDrag = "trackbar_";
constexpr const char* kScrollAreaDrag = "scrollarea_";

// Growing the vector can move its elements, so a pointer from here, or to an older widget of that
// kind in the window, is good only until the next one is added.
template <typename Widget>
Widget* NextSlot(std::vector<Widget>& slots) {
  if (static_cast<int>(slots.size()) >= kMaxWidgets) return nullptr;
  return &slots.emplace_back();
}

template <typename Widget>
bool Hovered(const Window& window, const Widget& widget, int mx, int my) {
  return PointInRect(window.x + widget.x - 2, window.y + widget.y - 2,
                     window.x + widget.x + widget.width + 2, window.y + widget.y + widget.height + 2,
                     mx, my);
}

int16_t HoverState(bool hovered, int16_t mouseState) {
  if (!hovered) return 0;
  return mouseState == kMouseIdle ? int16_t{-1} : mouseState;
}

// The widget id named by a drag mode with this prefix, or -1 when the mode is another kind.
// The id is read as a number, so "trackbar_1" never matches the bar with id 12.
int64_t DraggedId(const std::string& dragMode, const char* prefix) {
  const size_t at = dragMode.find(prefix);
  if (at == std::string::npos) return -1;
  return std::strtoll(dragMode.c_str() + at + std::char_traits<char>::length(prefix), nullptr, 10);
}

void UpdateButtons(Gui& gui, Window& window, int mx, int my) {
  for (Button& button : window.buttons) {
    button.state = HoverState(Hovered(window, button, mx, my), gui.mouseState);
  }
}

void UpdateTrackBars(Gui& gui, Window& window, int mx, int my) {
  for (TrackBar& bar : window.trackBars) {
    bar.state = HoverState(Hovered(window, bar, mx, my), gui.mouseState);
    // Tests for held rather than pressed, so a drag begins one update after the press at the
    // earliest. Requiring an empty dragMode keeps a window move or another bar's drag from being
    // taken over.
    if (bar.state == kMouseHeld && gui.dragMode.empty()) {
      gui.dragMode = kTrackBarDrag + std::to_string(bar.id);
    }
    // The owner follows the pointer even after it has left the bar; the clamp below handles
    // positions past the ends. With width 112 the usable length is 100, so a pointer 55 pixels
    // right of the bar's left edge gives 50.
    if (DraggedId(gui.dragMode, kTrackBarDrag) == bar.id) {
      const double along = gui.lastMouseX - window.x - bar.x - 5;
      bar.value = static_cast<float>(along / (bar.width - 12) * 100.0);
    }
    bar.value = std::clamp(bar.value, 0.0f, 100.0f);
  }
}

void UpdateScrollAreas(Gui& gui, Window& window, int mx, int my) {
  for (ScrollArea& area : window.scrollAreas) {
    const int left = window.x + area.x;
    const int top = window.y + area.y;
    if (Hovered(window, area, mx, my)) {
      area.state = HoverState(true, gui.mouseState);
      if (gui.mouseState == kMousePressed && gui.lastMouseX < left + area.width - 10) {
        // Row 1 covers the first 16 pixels: offsets 0 to 15 give 1/16 to 16/16, rounded up to 1,
        // and offset 16 gives 17/16, rounded up to 2.
        const double row =
            static_cast<double>(gui.lastMouseY - top + ScrollOffset(area) + 1) / kScrollRowHeight;
        area.selected = static_cast<int16_t>(std::ceil(row));
        if (area.selected > area.count) area.selected = 0;
      }
      // A notch moves 100 / (count + 1) percent, so 10 with 9 rows; the + 1 also keeps an empty
      // list from dividing by zero.
      area.scroll = static_cast<float>(area.scroll -
                                       static_cast<double>(gui.mouseWheel) * 100.0 / (area.count + 1));
    } else {
      area.state = 0;
    }
    if (PointInRect(left + area.width - 12, top - 2, left + area.width + 2, top + area.height + 2,
                    mx, my) &&
        area.state == kMouseHeld && gui.dragMode.empty()) {
      gui.dragMode = kScrollAreaDrag + std::to_string(area.id);
    }
    if (DraggedId(gui.dragMode, kScrollAreaDrag) == area.id) {
      const double along = gui.lastMouseY - top - 5;
      area.scroll = static_cast<float>(along / (area.height - 12) * 100.0);
    }
    area.scroll = std::clamp(area.scroll, 0.0f, 100.0f);
  }
}

}  // namespace

const std::string& ScrollArea::Item(int k) const {
  static const std::string kNone;
  if (k < 1 || k > static_cast<int>(items.size())) return kNone;
  return items[k - 1].text;
}

int32_t CreateButton(Gui& gui, Window& window, int x, int y, int width, int height,
                     const std::string& text) {
  Button* button = NextSlot(window.buttons);
  if (button == nullptr) return gui.buttonCount;
  *button = Button{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                   static_cast<int16_t>(height), text, 0, ++gui.buttonCount};
  return gui.buttonCount;
}

int32_t CreateText(Gui& gui, Window& window, int x, int y, const std::string& text) {
  Label* label = NextSlot(window.labels);
  if (label == nullptr) return gui.labelCount;
  label->x = static_cast<int16_t>(x);
  label->y = static_cast<int16_t>(y);
  label->text = text;
  label->id = ++gui.labelCount;
  return gui.labelCount;
}

int32_t CreateTrackBar(Gui& gui, Window& window, int x, int y, int width, int height, int value) {
  TrackBar* bar = NextSlot(window.trackBars);
  if (bar == nullptr) return gui.trackBarCount;
  *bar = TrackBar{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(width),
                  static_cast<int16_t>(height), 0, ++gui.trackBarCount, static_cast<float>(value)};
  return gui.trackBarCount;
}

int32_t CreateScrollArea(Gui& gui, Window& window, int x, int y, int width, int height) {
  ScrollArea* area = NextSlot(window.scrollAreas);
  if (area == nullptr) return gui.scrollAreaCount;
  area->x = static_cast<int16_t>(x);
  area->y = static_cast<int16_t>(y);
  area->width = static_cast<int16_t>(width);
  area->height = static_cast<int16_t>(height);
  area->id = ++gui.scrollAreaCount;
  return gui.scrollAreaCount;
}

ScrollItem* AddScrollAreaItem(ScrollArea& area, const std::string& text) {
  if (area.count >= kMaxScrollItems) return nullptr;
  // Rows left over from an emptied list are overwritten in place; the vector grows only when count
  // reaches its size, and growth can invalidate row pointers returned earlier.
  if (static_cast<int>(area.items.size()) <= area.count) area.items.resize(area.count + 1);
  ScrollItem& item = area.items[area.count];
  item = ScrollItem{text, 255, 255, 255, ""};
  area.count += 1;
  return &item;
}

int ScrollOffset(const ScrollArea& area) {
  // Only the part of the list that does not fit can scroll. 20 rows in a height of 163 give 320 -
  // 163 + 3 = 160 pixels, so 50 percent is 80; a list that fits gives 0.
  const int range = std::max(area.count * kScrollRowHeight - area.height + 3, 0);
  return RoundToInt(static_cast<double>(area.scroll) * range / 100.0);
}

void UpdateWidgets(Gui& gui, Window& window, int mouseX, int mouseY) {
  UpdateButtons(gui, window, mouseX, mouseY);
  UpdateTrackBars(gui, window, mouseX, mouseY);
  UpdateScrollAreas(gui, window, mouseX, mouseY);
}

}  // namespace tandem
