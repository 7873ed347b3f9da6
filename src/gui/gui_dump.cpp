/*
 * Builds one tree of values from the toolkit's state without changing it. GuiDump walks the
 * windows and the animations in list order; each window in turn passes its widget lists to
 * WidgetsDump with the function for that kind. Pointers between windows and animations are written
 * as list positions through IndexIn, since addresses would differ from run to run.
 */
#include "gui/gui_dump.h"

#include <utility>

#include "gui/window.h"
#include "gui/window_animation.h"

namespace tandem {

namespace {

// The position is relative to the window, as for the other widgets; the drawing code adds the
// window's own.
DumpJson ButtonDump(const Button& b) {
  return DumpFields()("id", b.id)("text", b.text)("x", b.x)("y", b.y)("width", b.width)(
      "height", b.height)("state", b.state);
}

DumpJson LabelDump(const Label& l) {
  return DumpFields()("id", l.id)("text", l.text)("x", l.x)("y", l.y)("red", l.red)(
      "green", l.green)("blue", l.blue);
}

// The value is a percentage of the knob's travel, not a pixel position.
DumpJson TrackBarDump(const TrackBar& t) {
  return DumpFields()("id", t.id)("x", t.x)("y", t.y)("width", t.width)("height", t.height)(
      "state", t.state)("value", t.value);
}

// Items and the selected row are counted from 1, but the array written here starts at 0: with
// selected 3 the chosen text is at index 2.
DumpJson ScrollAreaDump(const ScrollArea& a) {
  DumpJson items = DumpJson::array();
  for (int k = 1; k <= a.count; ++k) items.push_back(DumpText(a.Item(k)));
  return DumpFields()("id", a.id)("x", a.x)("y", a.y)("width", a.width)("height", a.height)(
      "count", a.count)("selected", a.selected)("scroll", a.scroll)("state", a.state)(
      "items", std::move(items));
}

template <typename Widgets, typename Dump>
DumpJson WidgetsDump(const Widgets& widgets, Dump dump) {
  // Starting from an explicit array makes a window without such widgets show an empty list instead
  // of a null value.
  DumpJson list = DumpJson::array();
  for (const auto& widget : widgets) list.push_back(dump(widget));
  return list;
}

// Needs the whole Gui because the animation is found by its place in gui.windowAnimations.
DumpJson WindowDump(const Window& w, const Gui& gui) {
  return DumpFields()("id", w.id)("title", w.title)("x", w.x)("y", w.y)("width", w.width)(
      "height", w.height)("savedX", w.savedX)("savedY", w.savedY)("savedWidth", w.savedWidth)(
      "savedHeight", w.savedHeight)("minimised", w.minimised)("maximised", w.maximised)(
      "closeState", w.closeState)("maximiseState", w.maximiseState)("minimiseState",
                                                                    w.minimiseState)(
      "animation", IndexIn(gui.windowAnimations, static_cast<const WindowAnimation*>(w.animation)))(
      "buttons", WidgetsDump(w.buttons, ButtonDump))("labels", WidgetsDump(w.labels, LabelDump))(
      "trackBars", WidgetsDump(w.trackBars, TrackBarDump))(
      "scrollAreas", WidgetsDump(w.scrollAreas, ScrollAreaDump));
}

// The link back to the window is an index too; nesting the window here would recurse, as a window
// refers to its animation.
DumpJson AnimationDump(const WindowAnimation& a, const Gui& gui) {
  return DumpFields()("name", a.name)("image", a.image)("x", a.x)("y", a.y)("width", a.width)(
      "height", a.height)("angle", a.angle)("alpha", a.alpha)("velocity", a.velocity)(
      "acceleration", a.acceleration)("framesLeft", a.framesLeft)(
      "window", IndexIn(gui.windows, static_cast<const Window*>(a.window)));
}

}  // namespace

DumpJson GuiDump(const Gui& gui) {
  DumpJson windows = DumpJson::array();
  // Every window is written, in list order, so that the indices used for activeWindow, current and
  // the animations' windows can be matched to this array.
  for (const Window& w : gui.windows) windows.push_back(WindowDump(w, gui));
  DumpJson animations = DumpJson::array();
  for (const WindowAnimation& a : gui.windowAnimations) animations.push_back(AnimationDump(a, gui));
  // The counters are the stored fields, not the sizes of the lists, so a dump shows both side by
  // side.
  return DumpFields()("mouseState", gui.mouseState)("doubleClickTimer", gui.doubleClickTimer)(
      "lastMouseX", gui.lastMouseX)("lastMouseY", gui.lastMouseY)("mouseDeltaX", gui.mouseDeltaX)(
      "mouseDeltaY", gui.mouseDeltaY)("mouseWheel", gui.mouseWheel)("dragMode", gui.dragMode)(
      "animateWindows", gui.animateWindows)("windowCount", gui.windowCount)(
      "buttonCount", gui.buttonCount)("labelCount", gui.labelCount)(
      "trackBarCount", gui.trackBarCount)("scrollAreaCount", gui.scrollAreaCount)(
      "activeWindow", IndexIn(gui.windows, static_cast<const Window*>(gui.activeWindow)))(
      "current", IndexIn(gui.windows, static_cast<const Window*>(gui.current)))(
      "windows", std::move(windows))("windowAnimations", std::move(animations));
}

}  // namespace tandem
