/*
 * Draws the large flat parts of the world and the markers over entities. Half-planes are filled by
 * finding where their boundary line crosses two opposite screen edges and building a quad from
 * those crossings and two screen corners; half-spaces and deep water share that path. Regions are
 * rectangles drawn under a fill budget for each call, and markers share one circling angle that
 * the caller keeps between calls.
 */
#include "render/world_layers.h"

#include <algorithm>
#include <cmath>

#include "level/level_objects.h"
#include "physics/geometry.h"
#include "physics/rotate_point.h"
#include "render/draw_primitives.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

constexpr int kRegionImage = 21;
constexpr double kRegionFillScreens = 8.0;
constexpr int kHalfSpaceLineImage = 9;

// Where a line crosses the screen: for a steep line the x of the top (a) and bottom (b) edges,
// for a shallow one the y of the left (c) and right (d) edges; screen coordinates.
struct EdgeCrossing {
  bool steep = false;
  double first = 0.0;   // a or c
  double second = 0.0;  // b or d
};

// Here q is projected but still includes the camera offset, which is subtracted at the end. With
// the camera at (100, 50), height 600, q = (400, 350) and v = (1, 2), the line meets the top edge
// at x = 150 and the bottom edge at x = 450.
EdgeCrossing CrossScreen(const View& view, Vec2 q, Vec2 v) {
  const double camX = view.camX;
  const double camY = view.camY;
  // Dividing by the larger component keeps the quotient bounded. A zero v would land in the steep
  // branch and divide by zero, so callers test HasDirection first.
  if (std::fabs(v.y) >= std::fabs(v.x)) {
    return {true, q.x + v.x * (camY - q.y) / v.y - camX,
            q.x + v.x * (camY + view.height - q.y) / v.y - camX};
  }
  return {false, q.y + v.y * (camX - q.x) / v.x - camY,
          q.y + v.y * (camX + view.width - q.x) / v.x - camY};
}

void DrawCorners(Platform& platform, int image, const Vec2 (&quad)[4], int alpha) {
  ScreenPoint corners[4];
  for (int k = 0; k < 4; ++k) {
    corners[k] = {static_cast<float>(quad[k].x), static_cast<float>(quad[k].y)};
  }
  platform.DrawImageQuad(image, corners, alpha);
}

// The normal points to the free side, so the quad takes the screen corners on the opposite side: a
// steep line with n.x >= 0 fills the left part, a shallow one with n.y >= 0 the upper part. The
// sign of the other component changes which corner comes first, and so how the image lies on the
// quad, but not the area covered.
void FillCrossing(Platform& platform, const View& view, const EdgeCrossing& e, Vec2 n, int image,
                  int alpha) {
  const double w = view.width;
  const double h = view.height;
  Vec2 quad[4];
  if (e.steep) {
    const double a = e.first, b = e.second;
    if (n.x >= 0.0) {
      if (n.y > 0.0) {
        quad[0] = {a, 0}, quad[1] = {b, h}, quad[2] = {0, h}, quad[3] = {0, 0};
      } else {
        quad[0] = {b, h}, quad[1] = {0, h}, quad[2] = {0, 0}, quad[3] = {a, 0};
      }
    } else if (n.y > 0.0) {
      quad[0] = {a, 0}, quad[1] = {w, 0}, quad[2] = {w, h}, quad[3] = {b, h};
    } else {
      quad[0] = {b, h}, quad[1] = {a, 0}, quad[2] = {w, 0}, quad[3] = {w, h};
    }
  } else {
    const double c = e.first, d = e.second;
    if (n.y >= 0.0) {
      if (n.x > 0.0) {
        quad[0] = {w, 0}, quad[1] = {w, d}, quad[2] = {0, c}, quad[3] = {0, 0};
      } else {
        quad[0] = {0, 0}, quad[1] = {w, 0}, quad[2] = {w, d}, quad[3] = {0, c};
      }
    } else if (n.x > 0.0) {
      quad[0] = {0, c}, quad[1] = {w, d}, quad[2] = {w, h}, quad[3] = {0, h};
    } else {
      quad[0] = {w, d}, quad[1] = {w, h}, quad[2] = {0, h}, quad[3] = {0, c};
    }
  }
  DrawCorners(platform, image, quad, alpha);
}

// A line without a direction has no solid side to fill.
bool HasDirection(Vec2 v) { return v.x != 0.0 || v.y != 0.0; }

// The area of the rectangle with corners a and b that lies on the screen, in pixels.
double OnScreenArea(const View& view, Vec2 a, Vec2 b) {
  // Clamping both ends makes a rectangle beyond the screen collapse to zero width or height. On an
  // 800-pixel wide screen, x from -100 to 300 counts as 300.
  const double w = std::clamp(std::max(a.x, b.x), 0.0, view.width) -
                   std::clamp(std::min(a.x, b.x), 0.0, view.width);
  const double h = std::clamp(std::max(a.y, b.y), 0.0, view.height) -
                   std::clamp(std::min(a.y, b.y), 0.0, view.height);
  return w * h;
}

}  // namespace

void FillHalfPlane(Platform& platform, const View& view, Vec2 q, Vec2 v, Vec2 n, int image,
                   int alpha) {
  if (!HasDirection(v)) return;
  FillCrossing(platform, view, CrossScreen(view, q, v), n, image, alpha);
}

void DrawHalfSpace(Platform& platform, const View& view, Random& random, const HalfSpace& h) {
  if (!HasDirection(h.v)) return;
  const Vec2 q = ProjectPoint(view, RoundToInt(h.p.x), RoundToInt(h.p.y));
  const EdgeCrossing e = CrossScreen(view, q, h.v);
  FillCrossing(platform, view, e, h.n, ColorImage(h.type, random), 100);
  const double w = view.width;
  const double ht = view.height;
  // The normal is subtracted below, which moves the band's second edge into the solid side.
  const Vec2 off{3.0 * h.n.x, 3.0 * h.n.y};
  Vec2 band[4];
  if (e.steep) {
    const double a = e.first, b = e.second;
    // The two sides list their corners in different orders so that the band keeps the same winding
    // whichever way the normal points.
    if (h.n.x >= 0.0) {
      band[0] = {a - off.x, -off.y}, band[1] = {a, 0}, band[2] = {b, ht},
      band[3] = {b - off.x, ht - off.y};
    } else {
      band[0] = {b, ht}, band[1] = {a, 0}, band[2] = {a - off.x, -off.y},
      band[3] = {b - off.x, ht - off.y};
    }
  } else {
    const double c = e.first, d = e.second;
    if (h.n.y >= 0.0) {
      band[0] = {-off.x, c - off.y}, band[1] = {w - off.x, d - off.y}, band[2] = {w, d},
      band[3] = {0, c};
    } else {
      band[0] = {0, c}, band[1] = {w, d}, band[2] = {w - off.x, d - off.y},
      band[3] = {-off.x, c - off.y};
    }
  }
  // Drawn after the translucent fill and fully opaque, so the edge stays visible on top of it.
  DrawCorners(platform, kHalfSpaceLineImage, band, 255);
}

void DrawWaterSpace(Platform& platform, const View& view, Random& random, const WaterSpace& w,
                    double depth) {
  // Going against the normal leads into the water: with n = (0, -1), p.y = 100 and depth = 200 the
  // fill starts at y = 300. The line keeps its direction, so sloped water is cut parallel to its
  // surface.
  const Vec2 deep{w.p.x - depth * w.n.x, w.p.y - depth * w.n.y};
  const Vec2 q = ProjectPoint(view, RoundToInt(deep.x), RoundToInt(deep.y));
  FillHalfPlane(platform, view, q, w.v, w.n, ColorImage(w.type, random), 100);
}

void DrawRegions(Platform& platform, const View& view, Random& random,
                 const std::list<Region>& regions) {
  // Areas are drawn until they have covered the screen kRegionFillScreens times in the frame;
  // past that a region shows only its frame, so many large regions cannot stall a frame.
  const double budget = kRegionFillScreens * view.width * view.height;
  // On an 800 by 600 screen the budget is 3,840,000 pixels, enough for eight full-screen regions.
  double filled = 0.0;
  for (const Region& region : regions) {
    const int image = region.type.empty() ? kRegionImage : ColorImage(region.type, random);
    const Vec2 a = ScreenPosition(view, {static_cast<double>(region.minx),
                                         static_cast<double>(region.miny)});
    const Vec2 b = ScreenPosition(view, {static_cast<double>(region.maxx),
                                         static_cast<double>(region.maxy)});
    const Vec2 quad[4] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const double shown = OnScreenArea(view, a, b);
    // A region that does not fit leaves the sum unchanged, so a smaller one later in the list may
    // still be filled. One wholly off the screen adds 0.
    if (filled + shown <= budget) {
      filled += shown;
      DrawCorners(platform, image, quad, 100);
    }
    // Regions without a type have no frame, so past the budget they leave no picture.
    if (region.type.empty()) continue;
    const int ax = RoundToInt(a.x), ay = RoundToInt(a.y);
    const int bx = RoundToInt(b.x), by = RoundToInt(b.y);
    DrawThickLine(platform, ax, ay, bx, ay, 5.0f, image, 100);
    DrawThickLine(platform, bx, ay, bx, by, 5.0f, image, 100);
    DrawThickLine(platform, bx, by, ax, by, 5.0f, image, 100);
    DrawThickLine(platform, ax, by, ax, ay, 5.0f, image, 100);
  }
}

void DrawMarkers(Platform& platform, const View& view, const std::list<Marker>& markers,
                 float& markerAngle) {
  for (const Marker& marker : markers) {
    if (marker.entity == nullptr) continue;
    const int w = platform.ImageWidth(marker.image);
    const int h = platform.ImageHeight(marker.image);
    const Vec2 s = ScreenPosition(view, marker.entity->center);
    int32_t bx = RoundToInt(s.x);
    // The image is centred on (bx, by), so the centre is held half an image away from each edge to
    // keep the whole marker visible.
    const int32_t right = RoundToInt(view.width - w / 2.0);
    if (bx > right) {
      bx = right;
    } else if (bx < w / 2) {
      bx = w / 2;
    }
    int32_t by = RoundToInt(s.y);
    const int32_t bottom = RoundToInt(view.height - h / 2.0);
    if (by > bottom) {
      by = bottom;
    } else if (by < h / 2) {
      by = h / 2;
    }
    // While the entity's centre is on the screen, the clamped position is replaced by a point
    // circling it. The starting point lies above the centre by half the image plus 50 zoomed
    // pixels: 66 for h = 32 and z = 0.
    if (s.x > 0.0 && s.x < view.width && s.y > 0.0 && s.y < view.height) {
      const Vec2 circling = RotatePoint(RoundEven(s.x), RoundEven(s.y - h / 2.0 - (1.0 - view.z) * 50.0),
                                        s.x, s.y, markerAngle);
      bx = RoundToInt(circling.x);
      by = RoundToInt(circling.y);
      // The wrap comes after this marker has used the angle, so markers later in the list already
      // use 0 in the same call.
      if (markerAngle > 360.0f) markerAngle = 0.0f;
    }
    // Measured from the final position, clamped or circling, so the image turns towards the entity
    // in both cases. The division by kPi converts radians to degrees.
    const double angle =
        AngleOfPoint({static_cast<double>(bx), static_cast<double>(by)}, s) / kPi * 180.0;
    platform.DrawImage(marker.image, bx - w / 2, by - h / 2, w, h, angle, 255);
  }
  markerAngle += 1.0f;
}

}  // namespace tandem
