#pragma once

#include <span>

namespace tandem {

class Platform;

// A framed rectangle: the fill image over (x, y)-(x + w, y + h), the corner image e x e at the
// four corners (turned 0, 90, 180, 270 degrees) and the edge image stretched over the four
// border strips of width e, all with the given alpha.
void DrawPanel(Platform& platform, int x, int y, int w, int h, int e, int fill, int corner,
               int edge, int alpha);

// Where a panel of DrawPanels stands, with its alpha.
struct PanelRect {
  int x, y, w, h, alpha;
};

// Many panels of the same images, drawn layer by layer (every fill, then every corner, then
// every edge) so that a renderer that batches quads of one image draws them in three batches.
// The corners are drawn as quads turned by their corner order.
void DrawPanels(Platform& platform, std::span<const PanelRect> panels, int e, int fill, int corner,
                int edge);

// True when x1 < px < x2 and y1 < py < y2.
bool PointInRect(int x1, int y1, int x2, int y2, int px, int py);

}  // namespace tandem
