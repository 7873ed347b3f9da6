#pragma once

namespace tandem {

class Platform;

// A framed rectangle: the fill image over (x, y)-(x + w, y + h), the corner image e x e at the
// four corners (turned 0, 90, 180, 270 degrees) and the edge image stretched over the four
// border strips of width e, all with the given alpha.
void DrawPanel(Platform& platform, int x, int y, int w, int h, int e, int fill, int corner,
               int edge, int alpha);

// True when x1 < px < x2 and y1 < py < y2.
bool PointInRect(int x1, int y1, int x2, int y2, int px, int py);

}  // namespace tandem
