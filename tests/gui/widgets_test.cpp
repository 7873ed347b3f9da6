/*
 * Drives track bars, buttons, labels and scroll areas in two ways. Scripted mouse frames go
 * through UpdateWindows and the test reads back the value, state, scroll or selection, or the test
 * sets these by hand and inspects what the draw functions logged in the fake platform. Widget
 * positions are relative to the window and mouse positions are screen pixels, so the two differ by
 * 100 on both axes. A widget reacts once its window is active, which the first press inside the
 * window brings about. During a drag gui.dragMode names the kind and id of the widget that owns
 * the mouse.
 */
#include <gtest/gtest.h>

#include "gui/widgets.h"
#include "gui/window.h"
#include "gui_fixture.h"

namespace tandem {
namespace {

// Window at (100, 100), 400 x 300; widgets are placed relative to it.
struct WidgetFixture : GuiFixture {
  // Points at the element inside gui.windows, so it must not be used once that window has been
  // closed.
  Window* window = nullptr;
  WidgetFixture() {
    CreateWindow(gui, 100, 100, 400, 300, "widgets");
    window = &gui.windows.back();
  }
  // Press at (x, y), hold, drag to (toX, y), release; then idle frames.
  void Drag(int x, int y, int toX, int toY) {
    Frame(x, y, false);
    Frame(x, y, true);
    Frame(x, y, true);
    Frame(toX, toY, true);
    Frame(toX, toY, false);
    // Without the idle frames the next press would fall within the double-click time and arrive as
    // mouse state 4 instead of 1.
    for (int k = 0; k < kDoubleClickFrames; ++k) Frame(toX, toY, false);
  }
};

TEST(TrackBar, ValueFollowsTheMouseAndIsClampedAtTheEdges) {
  WidgetFixture f;
  CreateTrackBar(f.gui, *f.window, 50, 50, 100, 10, 30);  // screen x 150..250, y 150..160
  TrackBar& bar = f.window->trackBars[0];
  EXPECT_EQ(bar.value, 30.0f);
  // The values fit (mouseX - 150 - 5) / 88, the bar's width less 12 pixels: 199 gives 44 / 88 = 50
  // %. Thus 155 is already 0 and 243 already 100, and positions beyond them are clamped.
  struct Case {
    int mouseX;
    float value;
  } cases[] = {{155, 0.0f}, {243, 100.0f}, {199, 50.0f}, {400, 100.0f}, {20, 0.0f}};
  for (const Case& c : cases) {
    f.Drag(170, 155, c.mouseX, 155);
    EXPECT_EQ(bar.value, c.value) << c.mouseX;
  }
}

TEST(TrackBar, OnlyTheDraggedBarFollowsWhenIdsShareDigits) {
  WidgetFixture f;
  CreateTrackBar(f.gui, *f.window, 50, 50, 100, 10, 50);  // id 1
  CreateWindow(f.gui, 900, 700, 200, 200, "other");
  // Ids run on across windows: these ten bars take 2 to 11 and the next one gets 12. Its drag name
  // then begins with the whole of "trackbar_1", which a prefix comparison would confuse.
  for (int k = 0; k < 10; ++k) CreateTrackBar(f.gui, f.gui.windows.back(), 10, 10, 50, 10, 0);
  CreateTrackBar(f.gui, *f.window, 50, 100, 100, 10, 50);  // id 12, screen y 200..210
  // Both references are taken after the last bar has been added, so growth of trackBars cannot
  // leave them dangling.
  TrackBar& one = f.window->trackBars[0];
  TrackBar& twelve = f.window->trackBars[1];
  ASSERT_EQ(one.id, 1);
  ASSERT_EQ(twelve.id, 12);

  f.Frame(170, 155, false);
  f.Frame(170, 155, true);
  f.Frame(170, 155, true);
  EXPECT_EQ(f.gui.dragMode, "trackbar_1");
  f.Frame(243, 205, true);  // over bar 12 now: bar 1 keeps the drag
  EXPECT_EQ(one.value, 100.0f);
  EXPECT_EQ(twelve.value, 50.0f);
  f.Frame(243, 205, false);
  for (int k = 0; k < kDoubleClickFrames; ++k) f.Frame(243, 205, false);

  // The other way round: dragging bar 12 to its left end must leave bar 1 at 100.
  f.Drag(170, 205, 155, 205);
  EXPECT_EQ(twelve.value, 0.0f);
  EXPECT_EQ(one.value, 100.0f);
}

TEST(Button, ReportsHoverPressAndReleaseAndWorksFromAnInactiveWindow) {
  WidgetFixture f;
  // Covers screen x 101..141 and y 150..170; with the 2-pixel margin the left edge moves out to
  // 99.
  CreateButton(f.gui, *f.window, 1, 50, 40, 20, "edge");  // touches the window border
  Button& button = f.window->buttons[0];
  f.Frame(120, 160, false);
  EXPECT_EQ(button.state, 0) << "widgets of an inactive window do not react";
  f.Frame(120, 160, true);  // the press activates the window and reaches the button
  EXPECT_EQ(f.gui.activeWindow, f.window);
  // An active window's button takes over the mouse state while the mouse is over it: 1 pressed, 2
  // held, 3 released. Hovering without a press gives -1 and being elsewhere gives 0.
  EXPECT_EQ(button.state, 1);
  f.Frame(120, 160, true);
  EXPECT_EQ(button.state, 2);
  f.Frame(120, 160, false);
  EXPECT_EQ(button.state, 3);
  f.Frame(120, 160, false);
  EXPECT_EQ(button.state, -1);
  f.Frame(100, 160, false);  // within the 2-pixel margin
  EXPECT_EQ(button.state, -1);
  // The hit test is strict: 100 lies inside the margin's edge at 99, but 99 itself does not.
  f.Frame(99, 160, false);
  EXPECT_EQ(button.state, 0);

  // Not drawn: its 2-pixel margin would stick out of the window.
  DrawButtons(f.platform, f.images.guiBase, *f.window, true);
  EXPECT_TRUE(f.platform.calls.empty());
  // The margin now starts at screen x 101, inside the window's left edge at 100.
  button.x = 3;
  DrawButtons(f.platform, f.images.guiBase, *f.window, true);
  const auto texts = f.platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 1u);
  // Centred with integer halves: 103 + 20 - 16, 150 + 10 - 8 in the fake's 8 x 16 font.
  EXPECT_EQ(texts[0].x, 107);
  EXPECT_EQ(texts[0].y, 152);
}

TEST(Widgets, AlphaAndColourFollowStateAndFocus) {
  WidgetFixture f;
  CreateButton(f.gui, *f.window, 10, 40, 40, 20, "b");
  CreateTrackBar(f.gui, *f.window, 10, 80, 100, 10, 0);
  CreateText(f.gui, *f.window, 10, 120, "white");
  CreateText(f.gui, *f.window, 10, 140, "red");
  // With two channels at zero the second label shows that dimming scales the colour and does not
  // turn it grey.
  f.window->labels[1].green = 0;
  f.window->labels[1].blue = 0;
  struct Case {
    bool active;
    int16_t state;
    // Buttons and track bars are dimmest in an inactive window, darken while held and brighten
    // under the mouse; a release looks like idle. Labels ignore the widget state and depend on the
    // window's focus alone.
    int buttonAlpha, trackAlpha, labelLevel;
  } cases[] = {{false, 0, 50, 100, 100}, {true, 0, 150, 200, 200}, {true, 2, 100, 150, 200},
               {true, -1, 250, 250, 200}, {true, 3, 150, 200, 200}};
  for (const Case& c : cases) {
    f.window->buttons[0].state = c.state;
    f.window->trackBars[0].state = c.state;
    // The log accumulates over draws, so it is emptied to keep the text count below to this case.
    f.platform.calls.clear();
    DrawButtons(f.platform, f.images.guiBase, *f.window, c.active);
    DrawTrackBars(f.platform, f.images.guiBase, *f.window, c.active);
    DrawLabels(f.platform, *f.window, c.active);
    for (const auto& call : f.platform.calls) {
      if (call.image == f.images.guiBase + 7) {
        EXPECT_EQ(call.alpha, c.buttonAlpha);
      }
      if (call.image == f.images.guiBase + 16) {
        EXPECT_EQ(call.alpha, c.trackAlpha);
      }
    }
    const auto texts = f.platform.CallsOf("text");
    // Texts come in drawing order: the button caption at index 0, then the white and the red
    // label.
    ASSERT_EQ(texts.size(), 3u);
    const uint8_t level = static_cast<uint8_t>(c.labelLevel);
    EXPECT_EQ(texts[1].color.r, level);
    EXPECT_EQ(texts[1].color.g, level);
    EXPECT_EQ(texts[2].color.r, level);
    EXPECT_EQ(texts[2].color.g, 0);
  }
}

TEST(ScrollArea, SelectsRowsWithTheMouseAndClearsTheSelectionBelowTheLastItem) {
  WidgetFixture f;
  CreateScrollArea(f.gui, *f.window, 10, 50, 250, 200);  // screen (110, 150), 250 x 200
  ScrollArea& area = f.window->scrollAreas[0];
  for (int k = 1; k <= 5; ++k) AddScrollAreaItem(area, "item " + std::to_string(k));
  // Rows are 16 pixels high from y 150, so the row is (y - 150) / 16 + 1: 165 gives 1 and 166
  // gives 2. At 230 the result is 6, past the five items, which clears the selection to 0.
  struct Case {
    int y;
    int16_t selected;
  } cases[] = {{151, 1}, {165, 1}, {166, 2}, {190, 3}, {228, 5}, {230, 0}, {300, 0}};
  for (const Case& c : cases) {
    // No row has number 9, so a click that failed to write the selection would show up, even where
    // 0 is expected.
    area.selected = 9;
    f.Click(150, c.y);
    EXPECT_EQ(area.selected, c.selected) << c.y;
  }
  area.selected = 2;
  f.Click(355, 160);  // on the scroll bar column: no selection
  EXPECT_EQ(area.selected, 2);
}

TEST(ScrollArea, WheelScrollsByOneRowPerNotchAndIsClamped) {
  WidgetFixture f;
  CreateScrollArea(f.gui, *f.window, 10, 50, 250, 200);
  ScrollArea& area = f.window->scrollAreas[0];
  f.Frame(150, 160, true);  // activates the window
  f.Frame(150, 160, false);
  f.Frame(150, 160, false, -2);  // empty: 200 % clamped to 100
  EXPECT_EQ(area.scroll, 100.0f);
  f.Frame(150, 160, false, 1);
  EXPECT_EQ(area.scroll, 0.0f);
  // One notch moves 100 / (count + 1) percent: the full 100 while the area is empty, exactly 1
  // with 99 rows. A negative wheel value scrolls down.
  for (int k = 0; k < 99; ++k) AddScrollAreaItem(area, "row");
  f.Frame(150, 160, false, -1);
  EXPECT_EQ(area.scroll, 1.0f);
  f.Frame(600, 160, false, -1);  // not over the area
  EXPECT_EQ(area.scroll, 1.0f);
  // Three notches up from 1 % would give -2, so the lower limit applies.
  f.Frame(150, 160, false, 3);
  EXPECT_EQ(area.scroll, 0.0f);
}

TEST(ScrollArea, DraggingTheBarSetsTheScrollPosition) {
  WidgetFixture f;
  CreateScrollArea(f.gui, *f.window, 10, 50, 250, 200);  // bar column x 348..362
  ScrollArea& area = f.window->scrollAreas[0];
  // 40 rows need 640 pixels against a height of 200, so there is something to scroll.
  for (int k = 0; k < 40; ++k) AddScrollAreaItem(area, "row");
  f.Frame(355, 160, false);
  f.Frame(355, 160, true);
  f.Frame(355, 160, true);
  EXPECT_EQ(f.gui.dragMode, "scrollarea_" + std::to_string(area.id));
  f.Frame(600, 249, true);  // the drag goes on outside the area: (249 - 150 - 5) / 188
  EXPECT_EQ(area.scroll, static_cast<float>(94.0 / 188.0 * 100.0));
  EXPECT_EQ(ScrollOffset(area), 222);  // 50 % of 40 * 16 - 200 + 3, halves to even
  // (900 - 155) / 188 is almost 4, so the upper limit applies.
  f.Frame(600, 900, true);
  EXPECT_EQ(area.scroll, 100.0f);
}

TEST(ScrollArea, DrawsTheVisibleRowsWithTheSelectionInBlack) {
  WidgetFixture f;
  CreateScrollArea(f.gui, *f.window, 10, 10, 250, 320 - 40);
  // The area is about to reach down to 10 + 320 = 330, beyond the 300 pixels the window was
  // created with.
  f.window->height = 400;
  ScrollArea& area = f.window->scrollAreas[0];
  area.height = 320;
  for (int k = 1; k <= 10; ++k) {
    ScrollItem* item = AddScrollAreaItem(area, "row " + std::to_string(k));
    item->red = 200;
  }
  area.selected = 4;
  // The scrollable length would be 10 * 16 - 320 + 3 = -157; a negative length must give offset 0
  // at any scroll position, as the 50 % below confirms.
  EXPECT_EQ(ScrollOffset(area), 0) << "10 rows fit into 320 pixels";
  area.scroll = 50.0f;
  EXPECT_EQ(ScrollOffset(area), 0);
  DrawScrollAreas(f.platform, f.images.guiBase, f.gui, *f.window, true);
  const auto texts = f.platform.CallsOf("text");
  ASSERT_EQ(texts.size(), 10u);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(texts[k].y, 110 + 16 * k + 1);
    // Selection numbers start at 1, so selected row 4 is index 3; its own red of 200 gives way to
    // black.
    EXPECT_EQ(texts[k].color.r, k == 3 ? 0 : 200);
  }
  // Guards the loop below, which would pass without checking anything if no highlight quad were
  // drawn.
  bool highlighted = false;
  for (const auto& q : f.platform.CallsOf("quad")) {
    if (q.image != f.images.guiBase + 22) continue;
    highlighted = true;
    EXPECT_EQ(q.corners[0].y, 110 + 48 + 1);
    EXPECT_EQ(q.alpha, 125);
  }
  EXPECT_TRUE(highlighted);

  // Emptying keeps the rows written before, as a fixed table does; new rows overwrite them.
  area.count = 0;
  // Rows are written at count + 1, so after the reset this one replaces row 1 while row 2 keeps
  // its old text.
  AddScrollAreaItem(area, "new");
  EXPECT_EQ(area.Item(1), "new");
  EXPECT_EQ(area.Item(2), "row 2");
  EXPECT_EQ(area.Item(11), "");
}

TEST(Widgets, EachKindHoldsAtMostAHundredPerWindow) {
  WidgetFixture f;
  for (int k = 0; k < 100; ++k) CreateButton(f.gui, *f.window, 0, 0, 1, 1, "b");
  // A refused button is reported by the return value 100, with the list left as it was; a full
  // scroll area returns null instead.
  EXPECT_EQ(CreateButton(f.gui, *f.window, 0, 0, 1, 1, "refused"), 100);
  EXPECT_EQ(f.window->buttons.size(), 100u);
  ScrollArea area;
  for (int k = 0; k < kMaxScrollItems; ++k) ASSERT_NE(AddScrollAreaItem(area, "x"), nullptr);
  EXPECT_EQ(AddScrollAreaItem(area, "refused"), nullptr);
  EXPECT_EQ(area.count, kMaxScrollItems);
}

}  // namespace
}  // namespace tandem
