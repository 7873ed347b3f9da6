#include "gui/panel.h"

#include "platform/platform.h"

namespace tandem {

namespace {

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
  platform.DrawImage(corner, x - e, y - e, e, e, 0.0, alpha);
  platform.DrawImage(corner, x + w, y - e, e, e, 90.0, alpha);
  platform.DrawImage(corner, x + w, y + h, e, e, 180.0, alpha);
  platform.DrawImage(corner, x - e, y + h, e, e, 270.0, alpha);
  Quad(platform, edge, x, y - e, x + w, y - e, x + w, y, x, y, alpha);
  Quad(platform, edge, x + w + e, y, x + w + e, y + h, x + w, y + h, x + w, y, alpha);
  Quad(platform, edge, x + w, y + h + e, x, y + h + e, x, y + h, x + w, y + h, alpha);
  Quad(platform, edge, x - e, y + h, x - e, y, x, y, x, y + h, alpha);
}

bool PointInRect(int x1, int y1, int x2, int y2, int px, int py) {
  return x1 < px && px < x2 && y1 < py && py < y2;
}

}  // namespace tandem
