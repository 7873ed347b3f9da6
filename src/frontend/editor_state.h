#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "physics/vec2.h"

namespace tandem {

// What a click in the editor's world does.
enum class EditorTool {
  kSelect,
  kBox,
  kWheel,
  kPlank,
  kPoisonBox,
  kPlayer1,
  kPlayer2,
  kHalfSpace,
  kWaterSpace,
  kPortal,
  kRegion,
  kLight,
  kMarker,
  kBind,
  kDelete,
};

// The kinds of object the editor can select.
enum class EditorPick { kNone, kEntity, kHalfSpace, kWaterSpace, kPortal, kRegion };

// One selected object: an entity by its slot, the others by their position in their list.
struct EditorSelection {
  EditorPick kind = EditorPick::kNone;
  int32_t index = 0;
};

// The level editor's state from frame to frame; the level itself is the World.
struct EditorState {
  bool open = false;           // the editor loop runs while this is set
  bool testRequested = false;  // the shell plays the scratch level, then returns here
  EditorTool tool = EditorTool::kSelect;
  int32_t grid = 25;  // world pixels between grid lines; placing and moving snap to it
  EditorSelection selection;
  // A left-button drag in the world: where it started and where it was last frame (snapped).
  bool dragging = false;
  Vec2 dragStart;
  Vec2 dragLast;
  int32_t bindFirst = 0;  // entity slot of the first body picked by the bind tool, 0 = none
  // The right button pans the view.
  bool panning = false;
  int32_t panX = 0, panY = 0;
  Vec2 levelCameraPos;  // the level's own camera line, written when it is saved
  double levelZoom = 0.0;
  std::string savePath = "levels\\mine\\mylevel.lvl";  // where "save" writes
  std::string typed;                             // the text line of the save or triggers window
  std::vector<std::string> triggerLines;  // the triggers window's copy of the trigger section
};

}  // namespace tandem
