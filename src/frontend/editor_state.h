#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/editor_history.h"
#include "frontend/menu_action.h"
#include "gameplay/camera.h"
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

// What the editor's question window asks; the answer decides what happens next.
enum class EditorQuestion {
  kNone,
  kOverwrite,      // the file to save to exists already
  kSaveProblems,   // the level lacks a player or the checker found errors
  kApplyProblems,  // the reader would drop or misread trigger lines
  kLeave,          // Escape with unsaved changes
  kNewLevel,       // "new" with unsaved changes
  kOpenLevel,      // a level chosen in the browser with unsaved changes
  kReport,         // only shows the checker's findings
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
  Camera view;           // the editor's own view of the level
  std::string fileName;  // the file the level came from or was saved to; "" for a new level
  std::string typed;     // the text line of the save or triggers window
  std::vector<std::string> triggerLines;  // the triggers window's copy of the trigger section
  EditorHistory history;                  // the level texts for undo and redo
  std::string savedText;  // the level text as it was last opened or saved
  bool edited = false;    // something may have changed this frame: compare once the mouse is up
  EditorQuestion question = EditorQuestion::kNone;
  std::string questionPath;                 // the file the question is about
  std::vector<std::string> pendingLines;    // trigger lines waiting for "apply anyway"
  std::string browserPath;                  // the level browser's choice inside the editor
  MenuAction browserAction = MenuAction::kNone;  // kGo once the browser's "Go !" was pressed
};

// True when the level differs from what was last opened or saved.
inline bool Unsaved(const EditorState& editor) {
  return editor.history.Current() != editor.savedText;
}

}  // namespace tandem
