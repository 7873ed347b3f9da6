#pragma once

#include <functional>
#include <string>

#include "frontend/editor_state.h"
#include "frontend/frontend_context.h"
#include "level/level_objects.h"
#include "level/trigger.h"

namespace tandem {

// What the level editor reaches: everything of the front end, the level's own records and its
// triggers. The shell fills it from the game.
struct EditorContext {
  FrontendContext frontend;
  LevelObjects& level;
  Triggers& triggers;
  EditorState& editor;
  // Empties the World and every list of the level and builds the level of a file (a game path);
  // false when the file cannot be read.
  std::function<bool(const std::string&)> loadLevel;
};

}  // namespace tandem
