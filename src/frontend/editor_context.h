#pragma once

#include <functional>
#include <string>

#include "frontend/editor_state.h"
#include "frontend/frontend_context.h"
#include "level/level_objects.h"
#include "level/trigger.h"

namespace tandem {

// What the level editor reaches: everything of the front end, the level's own records and its
// triggers. The shell fills it from the game, with the editor's own view as the front end's camera
// and the editor's own strings as the level browser's path and action, so that the editor never
// borrows the game's.
struct EditorContext {
  FrontendContext frontend;
  // The game's camera: a level's camera line sets it when a level is built, and the screen size
  // comes from it.
  Camera& levelCamera;
  LevelObjects& level;
  Triggers& triggers;
  EditorState& editor;
  // Empties the World and every list of the level and builds the level of a file (a game path);
  // false when the file cannot be read.
  std::function<bool(const std::string&)> loadLevel;
  // Empties the World and every list that lives with a level; the windows stay.
  std::function<void()> clearScene;
};

}  // namespace tandem
