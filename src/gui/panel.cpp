/*
 * Draws framed rectangles from three images, with the border outside the given rectangle, so that
 * a panel covers e more pixels on every side. DrawPanel paints one panel at a time and DrawPanels
 * paints many layer by layer, both with the same geometry. PointInRect is a separate containment
 * test.
 */
#include "gui/panel.h"

#include "platform/platform.h"

namespace tandem {

namespace {

// The order of the points turns the image: the first gets its top-left corner and the rest follow
// clockwise.
void Quad(Platform& platform, int image, int x1, int y1, int x2, int y2, int x3, int y3, int x4,
          int y4, int alpha) {
  const ScreenPoint corners[4] = {{static_cast<float>(x1), static_cast<float>(y1)},
                                  {static_cast<float>(x2), static_cast<float>(y2)},
                                  {static_cast<float>(x3), static_cast<float>(y3)},
                                  {static_cast<float>(x4), static_cast<float>(y4)}};
  platform.DrawImageQuad(image, corners, alpha);
}

}  // namespace

void DrawPanel(Platform& platform, int x, int y, int w, int h, int e, int fill, int corner,
               int edge, int alpha) {
  Quad(platform, fill, x, y, x + w, y, x + w, y + h, x, y + h, alpha);
  // With x = 10, w = 100 and e = 2 the corners start at 8 and 110, and the panel spans 8 to 112.
  platform.DrawImage(corner, x - e, y - e, e, e, 0.0, alpha);
  platform.DrawImage(corner, x + w, y - e, e, e, 90.0, alpha);
  platform.DrawImage(corner, x + w, y + h, e, e, 180.0, alpha);
  platform.DrawImage(corner, x - e, y + h, e, e, 270.0, alpha);
  // In each of the four strips the first two points are the outer side, so the top of the edge
  // image faces outwards all round.
  Quad(platform, edge, x, y - e, x + w, y - e, x + w, y, x, y, alpha);
  Quad(platform, edge, x + w + e, y, x + w + e, y + h, x + w, y + h, x + w, y, alpha);
  Quad(platform, edge, x + w, y + h + e, x, y + h + e, x, y + h, x + w, y + h, alpha);
  Quad(platform, edge, x - e, y + h, x - e, y, x, y, x, y + h, alpha);
}

void DrawPanels(Platform& platform, std::span<const PanelRect> panels, int e, int fill, int corner,
                int edge) {
  // Where panels overlap, the border of an earlier one shows over the fill of a later one, unlike
  // DrawPanel called for each in turn.
  for (const PanelRect& p : panels) {
    Quad(platform, fill, p.x, p.y, p.x + p.w, p.y, p.x + p.w, p.y + p.h, p.x, p.y + p.h, p.alpha);
  }
  for (const PanelRect& p : panels) {
    const int l = p.x - e, t = p.y - e, r = p.x + p.w, b = p.y + p.h;
    // Each corner square with the image's top-left corner where the turn puts it.
    Quad(platform, corner, l, t, l + e, t, l + e, t + e, l, t + e, p.alpha);
    // Each list starts at the outermost point of its corner, which gives the same turn as the
    // angles in DrawPanel.
    Quad(platform, corner, r + e, t, r + e, t + e, r, t + e, r, t, p.alpha);
    Quad(platform, corner, r + e, b + e, r, b + e, r, b, r + e, b, p.alpha);
    Quad(platform, corner, l, b + e, l, b, l + e, b, l + e, b + e, p.alpha);
  }
  for (const PanelRect& p : panels) {
    const int x = p.x, y = p.y, w = p.w, h = p.h;
    Quad(platform, edge, x, y - e, x + w, y - e, x + w, y, x, y, p.alpha);
    Quad(platform, edge, x + w + e, y, x + w + e, y + h, x + w, y + h, x + w, y, p.alpha);
    Quad(platform, edge, x + w, y + h + e, x, y + h + e, x, y + h, x + w, y + h, p.alpha);
    Quad(platform, edge, x - e, y + h, x - e, y, x, y, x, y + h, p.alpha);
  }
}

// Points on the border are outside, so a rectangle one unit wide holds no whole-number point and
// an empty or reversed one holds none at all.
bool PointInRect(int x1, int y1, int x2, int y2, int px, int py) {
  return x1 < px && px < x2 && y1 < py && py < y2;
}

}  // namespace tandem
