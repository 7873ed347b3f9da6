/*
 * Describes the editor's toolbar as a table of tiles and works out where each tile stands. A
 * tile's place follows from its index in the table and the screen size; nothing is stored, so
 * callers agree with TileAt as long as they pass the same size. The number of tiles per row sets
 * the number of rows, and TileAt runs the same position functions to turn a point back into an
 * index.
 */
#pragma once

#include <cstdint>
#include <iterator>

#include "frontend/editor_state.h"

namespace tandem {

// What a toolbar tile does besides choosing a tool.
enum class EditorAction {
  kNone,
  kProperties,
  kTriggers,
  kTestPlay,
  kSave,
  kOpen,
  kNewLevel,
  kUndo,
  kRedo,
};

// Where a tile's picture comes from: a world image, an effect image, a light image, or none.
enum class TileImage { kNone, kWorld, kEffect, kLight };

struct EditorTile {
  const char* label;
  EditorTool tool;
  EditorAction action;
  TileImage group;
  int32_t image;  // within its group
};

// The index here is the k of TileX and TileY and the result of TileAt, so reordering entries moves
// the tiles. Entries with an action carry kSelect as their tool.
inline constexpr EditorTile kEditorTiles[] = {
    {"select", EditorTool::kSelect, EditorAction::kNone, TileImage::kNone, 0},
    {"box", EditorTool::kBox, EditorAction::kNone, TileImage::kWorld, 1},
    {"wheel", EditorTool::kWheel, EditorAction::kNone, TileImage::kWorld, 25},
    {"plank", EditorTool::kPlank, EditorAction::kNone, TileImage::kWorld, 7},
    {"poison", EditorTool::kPoisonBox, EditorAction::kNone, TileImage::kWorld, 16},
    {"player", EditorTool::kPlayer1, EditorAction::kNone, TileImage::kWorld, 0},
    {"player2", EditorTool::kPlayer2, EditorAction::kNone, TileImage::kWorld, 5},
    {"ground", EditorTool::kHalfSpace, EditorAction::kNone, TileImage::kWorld, 24},
    {"water", EditorTool::kWaterSpace, EditorAction::kNone, TileImage::kWorld, 27},
    {"portals", EditorTool::kPortal, EditorAction::kNone, TileImage::kWorld, 47},
    {"region", EditorTool::kRegion, EditorAction::kNone, TileImage::kWorld, 21},
    {"light", EditorTool::kLight, EditorAction::kNone, TileImage::kLight, 4},
    {"marker", EditorTool::kMarker, EditorAction::kNone, TileImage::kEffect, 17},
    {"bind", EditorTool::kBind, EditorAction::kNone, TileImage::kWorld, 26},
    {"delete", EditorTool::kDelete, EditorAction::kNone, TileImage::kNone, 0},
    {"props", EditorTool::kSelect, EditorAction::kProperties, TileImage::kNone, 0},
    {"triggers", EditorTool::kSelect, EditorAction::kTriggers, TileImage::kNone, 0},
    {"test", EditorTool::kSelect, EditorAction::kTestPlay, TileImage::kNone, 0},
    {"save", EditorTool::kSelect, EditorAction::kSave, TileImage::kNone, 0},
    {"open", EditorTool::kSelect, EditorAction::kOpen, TileImage::kNone, 0},
    {"new", EditorTool::kSelect, EditorAction::kNewLevel, TileImage::kNone, 0},
    {"undo", EditorTool::kSelect, EditorAction::kUndo, TileImage::kNone, 0},
    {"redo", EditorTool::kSelect, EditorAction::kRedo, TileImage::kNone, 0},
};
inline constexpr int kEditorTileCount = static_cast<int>(std::size(kEditorTiles));

// Tiles stand in rows along the bottom of the screen, as many in a row as the width takes.
inline constexpr int kTileWidth = 60;
inline constexpr int kTileHeight = 54;
inline constexpr int kTileStep = 63;
inline constexpr int kRowStep = 58;
inline constexpr int kToolbarMargin = 8;

// n tiles need n * 63 - 3 pixels, as the last has no gap after it, so one gap is added to the room
// first. Width 800 gives 800 - 16 + 3 = 787, and 787 / 63 = 12. The result is at least 1, since
// the functions below divide by it.
inline int TilesPerRow(double screenWidth) {
  const int room = static_cast<int>(screenWidth) - 2 * kToolbarMargin + (kTileStep - kTileWidth);
  return room / kTileStep > 0 ? room / kTileStep : 1;
}
inline int ToolbarRows(double screenWidth) {
  const int perRow = TilesPerRow(screenWidth);
  // Rounds up: 23 tiles at 12 in a row give 34 / 12 = 2 rows.
  return (kEditorTileCount + perRow - 1) / perRow;
}
inline int TileX(double screenWidth, int k) {
  return kToolbarMargin + (k % TilesPerRow(screenWidth)) * kTileStep;
}
inline int TileY(double screenWidth, double screenHeight, int k) {
  const int row = k / TilesPerRow(screenWidth);
  // Rows count from the top but are anchored at the bottom: with height 600 and two rows, row 1
  // starts at 538 and row 0 at 480.
  return static_cast<int>(screenHeight) - kToolbarMargin - kTileHeight -
         (ToolbarRows(screenWidth) - 1 - row) * kRowStep;
}

// The tile under a screen point, or -1.
inline int TileAt(double screenWidth, double screenHeight, int x, int y) {
  // The gaps between tiles, 3 pixels across and 4 down, belong to no tile and give -1.
  for (int k = 0; k < kEditorTileCount; ++k) {
    const int left = TileX(screenWidth, k), top = TileY(screenWidth, screenHeight, k);
    if (x >= left && x < left + kTileWidth && y >= top && y < top + kTileHeight) return k;
  }
  return -1;
}

}  // namespace tandem
