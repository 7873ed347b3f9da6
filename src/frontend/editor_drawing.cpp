/*
 * Draws the editor's own layer around the level: the grid, the marks and selection outline, the
 * toolbar and the texts. Points of the level are projected to the screen first and drawn there
 * with widths and handle sizes in screen pixels, so these do not shrink with the zoom. The toolbar
 * and the labels are drawn by separate calls but take tile places, lit state and pictures from the
 * same functions, which keeps names and tiles aligned. The editor's state is only read here.
 */
#include "frontend/editor_drawing.h"

#include <cmath>
#include <iterator>

#include "frontend/editor_context.h"
#include "frontend/editor_toolbar.h"
#include "frontend/nth_of.h"
#include "gameplay/view_projection.h"
#include "gui/panel.h"
#include "platform/platform.h"
#include "render/draw_primitives.h"
#include "render/image_registry.h"

namespace tandem {

namespace {

// Colour images of the world image table.
constexpr int kYellowImage = 36, kGrayImage = 42, kWhiteImage = 32, kLightBlueImage = 33,
              kPurpleImage = 38, kOrangeImage = 39;
constexpr int kHalfSpaceIcon = 24, kWaterSpaceIcon = 27;
constexpr int kIconSize = 32, kHandleSize = 24;
// The least distance on the screen between faint lines. With a grid of 16 at scale 0.25 they would
// stand 4 pixels apart and are left out, while the bright ones, 16 pixels apart, stay.
constexpr double kMinGridPixels = 6.0;
constexpr double kLineReach = 4000.0;  // world pixels drawn each way of a line's point
constexpr Color kTextColour{255, 255, 255};
constexpr Color kRegionTextColour{255, 230, 140};

void WorldLine(Platform& platform, const View& view, Vec2 a, Vec2 b, float width, int image,
               int alpha) {
  const Vec2 sa = ScreenPosition(view, a);
  const Vec2 sb = ScreenPosition(view, b);
  // A line shorter than a pixel is skipped: it would show next to nothing, and at length zero it
  // has no direction to give it a width.
  if (Length(sb - sa) < 1.0) return;
  DrawThickLine(platform, RoundToInt(sa.x), RoundToInt(sa.y), RoundToInt(sb.x), RoundToInt(sb.y),
                width, image, alpha);
}

// Goes round the corners from min and back to it. A side that shrinks below a pixel is dropped by
// WorldLine.
void WorldRect(Platform& platform, const View& view, Vec2 min, Vec2 max, int image) {
  const Vec2 tr{max.x, min.y}, bl{min.x, max.y};
  WorldLine(platform, view, min, tr, 2.0f, image, 255);
  WorldLine(platform, view, tr, max, 2.0f, image, 255);
  WorldLine(platform, view, max, bl, 2.0f, image, 255);
  WorldLine(platform, view, bl, min, 2.0f, image, 255);
}

// Centres the image on the point: at 24 pixels, a point at x 100 gives an image from 88 to 112.
void Handle(Platform& platform, const View& view, Vec2 at, int image) {
  const Vec2 s = ScreenPosition(view, at);
  platform.DrawImage(image, RoundToInt(s.x) - kHandleSize / 2, RoundToInt(s.y) - kHandleSize / 2,
                     kHandleSize, kHandleSize, 0.0, 255);
}

// Turns a tile's picture into an image number. Effect and light pictures are counted from their
// base in the registry, so picture 3 with a base of 100 is image 103. The result -1 means no
// picture, and callers must test for it before drawing.
int TileImageNumber(const EditorContext& ctx, const EditorTile& tile) {
  const ImageRegistry& images = ctx.frontend.images;
  switch (tile.group) {
    case TileImage::kNone:
      return -1;
    case TileImage::kWorld:
      return tile.image;
    case TileImage::kEffect:
      return images.effectBase + tile.image;
    case TileImage::kLight:
      return images.lightBase + tile.image;
  }
  return -1;
}

// A tile that runs an action stays unlit even when its tool field equals the current tool.
bool TileLit(const EditorContext& ctx, const EditorTile& tile) {
  return tile.action == EditorAction::kNone && tile.tool == ctx.editor.tool;
}

// Outlines the selected object in yellow. An index that no longer fits its list draws nothing;
// bodies are checked by hand because they count from 1 up to and including entityCount.
void DrawSelection(const EditorContext& ctx, const View& view) {
  Platform& platform = ctx.frontend.platform;
  const World& world = ctx.frontend.world;
  const EditorSelection& s = ctx.editor.selection;
  switch (s.kind) {
    case EditorPick::kNone:
      return;
    case EditorPick::kEntity:
      if (s.index >= 1 && s.index <= world.entityCount) {
        const Entity& body = world.entities[s.index];
        WorldRect(platform, view, body.min - Vec2{4, 4}, body.max + Vec2{4, 4}, kYellowImage);
      }
      return;
    case EditorPick::kHalfSpace:
      if (const HalfSpace* h = NthOf(world.halfSpaces, s.index)) {
        // Only the direction of v counts, not its length: (3, 4) becomes (0.6, 0.8) and then
        // (2400, 3200), which is taken to both sides of p.
        const Vec2 d = Normalize(h->v) * kLineReach;
        WorldLine(platform, view, h->p - d, h->p + d, 3.0f, kYellowImage, 255);
      }
      return;
    case EditorPick::kWaterSpace:
      if (const WaterSpace* w = NthOf(world.waterSpaces, s.index)) {
        const Vec2 d = Normalize(w->v) * kLineReach;
        WorldLine(platform, view, w->p - d, w->p + d, 3.0f, kYellowImage, 255);
      }
      return;
    case EditorPick::kPortal:
      if (const Portal* p = NthOf(world.portals, s.index)) {
        // Wider than the 6 pixels DrawEditorMarks gives a portal and drawn after it, so the yellow
        // covers the portal's own colour.
        WorldLine(platform, view, {p->x1, p->y1}, {p->x2, p->y2}, 8.0f, kYellowImage, 255);
      }
      return;
    case EditorPick::kRegion:
      if (const Region* r = NthOf(ctx.level.regions, s.index)) {
        WorldRect(platform, view, {static_cast<double>(r->minx), static_cast<double>(r->miny)},
                  {static_cast<double>(r->maxx), static_cast<double>(r->maxy)}, kYellowImage);
      }
      return;
  }
}

}  // namespace

void DrawEditorGrid(const EditorContext& ctx, const View& view) {
  Platform& platform = ctx.frontend.platform;
  const Camera& camera = ctx.frontend.camera;
  const int32_t grid = ctx.editor.grid;
  // Screen pixels for one world pixel: a zoom of 0.75 gives 0.25.
  const double scale = 1.0 - camera.zoom;
  // A grid of 0 would divide by zero below and never move the loops on.
  if (grid <= 0 || scale <= 0.0) return;
  const bool minor = grid * scale >= kMinGridPixels;
  // The visible corners in world coordinates, so that only lines crossing the view are drawn.
  const Vec2 tl = ScreenToWorld(camera, 0.0, 0.0);
  const Vec2 br = ScreenToWorld(camera, camera.screenWidth, camera.screenHeight);
  // Multiplied in 64 bits, as four times a large grid may not fit in 32.
  const int64_t major = 4LL * grid;
  // The faint lines first, then the bright ones: a renderer that batches quads of one image then
  // draws the grid in two batches.
  for (const bool strong : {false, true}) {
    if (!strong && !minor) continue;
    const int image = strong ? kWhiteImage : kGrayImage;
    const int alpha = strong ? 45 : 60;
    // Starts at the multiple of the grid at or before the left edge: with an edge at -70 and a
    // grid of 32, floor gives -3 and x starts at -96. Lines thus stay fixed to the world's origin
    // while the view pans.
    for (int64_t x = static_cast<int64_t>(std::floor(tl.x / grid)) * grid; x <= br.x; x += grid) {
      // Each pass takes only its own lines. Testing for zero alone also works left of the origin,
      // where the remainder is negative: with a grid of 32, -128 is bright and -96 is faint.
      if ((x % major == 0) != strong) continue;
      // The casts are needed, since braces refuse to turn an int64_t into a double by themselves.
      WorldLine(platform, view, {static_cast<double>(x), tl.y}, {static_cast<double>(x), br.y},
                1.0f, image, alpha);
    }
    for (int64_t y = static_cast<int64_t>(std::floor(tl.y / grid)) * grid; y <= br.y; y += grid) {
      if ((y % major == 0) != strong) continue;
      WorldLine(platform, view, {tl.x, static_cast<double>(y)}, {br.x, static_cast<double>(y)},
                1.0f, image, alpha);
    }
  }
}

void DrawEditorMarks(const EditorContext& ctx, const View& view) {
  Platform& platform = ctx.frontend.platform;
  const World& world = ctx.frontend.world;
  for (const Portal& portal : world.portals) {
    const Vec2 a{portal.x1, portal.y1}, b{portal.x2, portal.y2};
    WorldLine(platform, view, a, b, 6.0f,
              portal.connected != nullptr ? kPurpleImage : kLightBlueImage, 255);
    // A thin line joins the middles of connected portals. It is drawn from each portal that has a
    // partner, so two that name each other get it twice.
    if (portal.connected != nullptr) {
      const Vec2 from = (a + b) * 0.5;
      const Vec2 to{(portal.connected->x1 + portal.connected->x2) / 2,
                    (portal.connected->y1 + portal.connected->y2) / 2};
      WorldLine(platform, view, from, to, 1.0f, kPurpleImage, 120);
    }
  }
  for (const HalfSpace& h : world.halfSpaces) Handle(platform, view, h.p, kHalfSpaceIcon);
  for (const WaterSpace& w : world.waterSpaces) Handle(platform, view, w.p, kWaterSpaceIcon);
  const int32_t first = ctx.editor.bindFirst;
  // Bodies count from 1, so a bindFirst of 0 means that no bind has been started.
  if (first >= 1 && first <= world.entityCount) {
    const Entity& body = world.entities[first];
    // The margin of 6 against the selection's 4 keeps the two outlines apart when one body has
    // both.
    WorldRect(platform, view, body.min - Vec2{6, 6}, body.max + Vec2{6, 6}, kOrangeImage);
  }
  // Last, so that the selection lies over the other marks.
  DrawSelection(ctx, view);
}

void DrawEditorToolbar(const EditorContext& ctx) {
  Platform& platform = ctx.frontend.platform;
  const int guiBase = ctx.frontend.images.guiBase;
  const double width = ctx.frontend.camera.screenWidth;
  const double height = ctx.frontend.camera.screenHeight;
  PanelRect tiles[kEditorTileCount];
  for (int k = 0; k < kEditorTileCount; ++k) {
    tiles[k] = {TileX(width, k), TileY(width, height, k), kTileWidth, kTileHeight,
                TileLit(ctx, kEditorTiles[k]) ? 250 : 120};
  }
  // All tiles go out in one call, and before the pictures, which would otherwise be covered.
  DrawPanels(platform, tiles, 2, guiBase + kGuiButtonFill, guiBase + kGuiButtonCorner,
             guiBase + kGuiButtonEdge);
  for (int k = 0; k < kEditorTileCount; ++k) {
    const int image = TileImageNumber(ctx, kEditorTiles[k]);
    if (image >= 0) {
      platform.DrawImage(image, tiles[k].x + (kTileWidth - kIconSize) / 2, tiles[k].y + 3,
                         kIconSize, kIconSize, 0.0, 255);
    }
  }
}

void DrawEditorLabels(const EditorContext& ctx, const View& view) {
  Platform& platform = ctx.frontend.platform;
  // Every region shows the id its triggers name it by.
  for (const Region& region : ctx.level.regions) {
    const Vec2 at = ScreenPosition(view, {static_cast<double>(region.minx),
                                          static_cast<double>(region.miny)});
    platform.DrawText(RoundToInt(at.x) + 3, RoundToInt(at.y) + 2,
                      "region " + std::to_string(region.id), kRegionTextColour, kBlack, true);
  }
  const double screenWidth = ctx.frontend.camera.screenWidth;
  const double screenHeight = ctx.frontend.camera.screenHeight;
  for (int k = 0; k < kEditorTileCount; ++k) {
    const EditorTile& tile = kEditorTiles[k];
    const int top = TileY(screenWidth, screenHeight, k);
    const int width = platform.TextWidth(tile.label);
    const bool pictured = TileImageNumber(ctx, tile) >= 0;
    // Under a picture the name sits near the tile's lower edge; without one it stands about the
    // middle. A tile 60 high would put it 43 or 22 pixels down.
    const int y = pictured ? top + kTileHeight - 17 : top + kTileHeight / 2 - 8;
    const Color colour = TileLit(ctx, tile) ? Color{255, 255, 120} : kTextColour;
    platform.DrawText(TileX(screenWidth, k) + kTileWidth / 2 - width / 2, y, tile.label, colour,
                      kBlack, true);
  }
  const std::string help =
      "editor: left places or selects and drags, right drag pans, wheel zooms, R turns (Shift: "
      "back), Del deletes, Ctrl+Z undoes, Ctrl+Y redoes, Esc leaves";
  platform.DrawText(kToolbarMargin, TileY(screenWidth, screenHeight, 0) - 22, help, kTextColour,
                    kBlack, true);
}

}  // namespace tandem
