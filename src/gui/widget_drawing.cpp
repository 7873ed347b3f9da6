/*
 * Draws the widgets of one window, one function for each kind. Widget positions are relative to
 * the window: a widget is first tested against the window's rectangle and skipped whole if it does
 * not fit, then the window's position is added to get screen coordinates. An inactive window gets
 * fainter panels and darker labels. Image numbers are offsets from guiBase.
 */
#include "gui/panel.h"
#include "gui/widgets.h"
#include "gui/window.h"
#include "physics/vec2.h"
#include "platform/platform.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

constexpr int kNoteMargin = 14;  // room for the scroll bar right of a row's note

// Both corners strictly inside the window's own rectangle.
bool Inside(const Window& w, int x1, int y1, int x2, int y2) {
  // Two opposite corners are enough because both rectangles are upright. A widget that touches the
  // window's rim counts as outside.
  return PointInRect(0, 0, w.width, w.height, x1, y1) && PointInRect(0, 0, w.width, w.height, x2, y2);
}

void Quad(Platform& platform, int image, float x1, float y1, float x2, float y2, float x3, float y3,
          float x4, float y4, int alpha) {
  const ScreenPoint corners[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
  platform.DrawImageQuad(image, corners, alpha);
}

// An inactive window overrides the button's state; in an active one state 2 is fainter and state
// -1 stronger than the rest.
int ButtonAlpha(int16_t state, bool active) {
  if (!active) return 50;
  if (state == 2) return 100;
  if (state == -1) return 250;
  return 150;
}

int TrackBarAlpha(int16_t state, bool active) {
  if (!active) return 100;
  if (state == 2) return 150;
  if (state == -1) return 250;
  return 200;
}

}  // namespace

void DrawButtons(Platform& platform, int guiBase, const Window& w, bool active) {
  for (const Button& b : w.buttons) {
    // The 2 is the border width given to DrawPanel below, so the frame must fit as well: a button
    // at x = 3 is drawn, one at x = 2 is not.
    if (!Inside(w, b.x - 2, b.y - 2, b.x + b.width + 2, b.y + b.height + 2)) continue;
    const int u = w.x + b.x, v = w.y + b.y;
    DrawPanel(platform, u, v, b.width, b.height, 2, guiBase + kGuiButtonFill,
              guiBase + kGuiButtonCorner, guiBase + kGuiButtonEdge, ButtonAlpha(b.state, active));
    platform.DrawText(u + b.width / 2 - platform.TextWidth(b.text) / 2,
                      v + b.height / 2 - platform.TextHeight(b.text) / 2, b.text, kWhite, kBlack,
                      true);
  }
}

void DrawTrackBars(Platform& platform, int guiBase, const Window& w, bool active) {
  for (const TrackBar& t : w.trackBars) {
    if (!Inside(w, t.x, t.y, t.x + t.width, t.y + t.height)) continue;
    const int u = w.x + t.x, v = w.y + t.y;
    const int alpha = TrackBarAlpha(t.state, active);
    DrawPanel(platform, u, v, t.width, t.height, 2, guiBase + kGuiTrackFill,
              guiBase + kGuiTrackCorner, guiBase + kGuiTrackEdge, alpha);
    const float l = static_cast<float>(u + 5), r = static_cast<float>(u + t.width - 5);
    const float top = static_cast<float>(v), bottom = static_cast<float>(v + t.height);
    Quad(platform, guiBase + kGuiTrackGroove, l, top, r, top, r, bottom, l, bottom, alpha);
    // Maps 0 to 100 onto the knob's centre. With a width of 112, the values 0, 50 and 100 put it
    // at 6, 56 and 106, so the knob, 5 pixels to each side, stays one pixel inside the bar.
    const double c = u + static_cast<double>(t.value) * (t.width - 12) * 0.01 + 6;
    const float kl = static_cast<float>(RoundToInt(c - 5)), kr = static_cast<float>(RoundToInt(c + 5));
    const float kt = static_cast<float>(v + 1), kb = static_cast<float>(v + t.height - 1);
    Quad(platform, guiBase + kGuiTrackKnob, kl, kt, kr, kt, kr, kb, kl, kb, alpha);
  }
}

void DrawLabels(Platform& platform, const Window& w, bool active) {
  // Used as brightness here: a full channel of 255 becomes 200 in an active window and 100 in an
  // inactive one. The scroll areas use the same numbers as alpha.
  const int f = active ? 200 : 100;
  for (const Label& label : w.labels) {
    // A label stores no size, so its far corner comes from the measured text.
    if (!Inside(w, label.x, label.y, label.x + platform.TextWidth(label.text),
                label.y + platform.TextHeight(label.text))) {
      continue;
    }
    const Color color{static_cast<uint8_t>(label.red / 255 * f),
                      static_cast<uint8_t>(label.green / 255 * f),
                      static_cast<uint8_t>(label.blue / 255 * f)};
    platform.DrawText(w.x + label.x, w.y + label.y, label.text, color, kBlack, true);
  }
}

void DrawScrollAreas(Platform& platform, int guiBase, const Gui& gui, const Window& w, bool active) {
  const int f = active ? 200 : 100;
  for (const ScrollArea& a : w.scrollAreas) {
    if (!Inside(w, a.x, a.y, a.x + a.width, a.y + a.height)) continue;
    const int X = w.x + a.x, Y = w.y + a.y;
    // Subtracted from every row's top below, so a larger offset moves the rows up.
    const int o = ScrollOffset(a);
    DrawPanel(platform, X, Y, a.width, a.height, 2, guiBase + kGuiAreaFill,
              guiBase + kGuiAreaCorner, guiBase + kGuiAreaEdge, f);
    const float gl = static_cast<float>(X + a.width - 8), gr = static_cast<float>(X + a.width - 3);
    // The groove's left side is 5 pixels shorter at both ends than its right side, which gives it
    // slanted ends.
    Quad(platform, guiBase + kGuiAreaGroove, gl, static_cast<float>(Y + 5), gr,
         static_cast<float>(Y), gr, static_cast<float>(Y + a.height), gl,
         static_cast<float>(Y + a.height - 5), f);
    // The track bar's mapping turned downwards: with a height of 112 and scroll 50 the centre is
    // at 56 and the knob spans 51 to 61.
    const int k = RoundToInt(static_cast<double>(a.scroll) * (a.height - 12) * 0.01 + 6);
    // The drag mode carries the area's id, so other areas keep their normal knob. In an inactive
    // window the knob has alpha 100 either way.
    const bool dragged = gui.dragMode == "scrollarea_" + std::to_string(a.id);
    const float kl = static_cast<float>(X + a.width - 10), kr = static_cast<float>(X + a.width - 1);
    const float kt = static_cast<float>(Y + k - 5), kb = static_cast<float>(Y + k + 5);
    Quad(platform, guiBase + kGuiAreaKnob, kl, kt, kr, kt, kr, kb, kl, kb, dragged ? 100 : f);

    // No clipping is set here, so a row that would stick out at the top or bottom is left out
    // whole. The r + 1 is where its text starts.
    const auto rowVisible = [&a](int r) { return r >= 0 && r + 1 < a.height - kScrollRowHeight; };
    // Rows count from 1, so row 1 without an offset has its top at 0. A selection of 0 then lies
    // one row above the area and gets no bar.
    const int selectedRow = kScrollRowHeight * a.selected - o - kScrollRowHeight;
    if (rowVisible(selectedRow)) {
      const float sl = static_cast<float>(X), sr = static_cast<float>(X + a.width);
      const float st = static_cast<float>(Y + selectedRow + 1);
      const float sb = static_cast<float>(Y + selectedRow + 17);
      // Drawn before the texts so that the selected row's black text lies on top of the bar.
      Quad(platform, guiBase + kGuiAreaSelected, sl, st, sr, st, sr, sb, sl, sb, 125);
    }
    for (int j = 1; j <= a.count; ++j) {
      const int r = kScrollRowHeight * j - o - kScrollRowHeight;
      if (!rowVisible(r)) continue;
      // Row numbers start at 1, the items at 0.
      const ScrollItem& item = a.items[j - 1];
      const Color color = j == a.selected ? kBlack : Color{item.red, item.green, item.blue};
      platform.DrawText(X, Y + r + 1, item.text, color, kBlack, true);
      if (!item.note.empty()) {
        // Right-aligned: the note ends 14 pixels from the area's right edge, 4 short of the knob,
        // whose left side is at 10.
        platform.DrawText(X + a.width - kNoteMargin - platform.TextWidth(item.note), Y + r + 1,
                          item.note, color, kBlack, true);
      }
    }
  }
}

}  // namespace tandem
