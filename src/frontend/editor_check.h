#pragma once

#include <string>
#include <vector>

#include "checker/level_check.h"

namespace tandem {

struct EditorContext;

// Where the editor writes a level text for the level checker to read.
inline constexpr const char* kEditorCheckPath = "editor_check.tmp";

// What the level checker finds in a level text, with the line numbers of the file as it will be
// saved. A text that cannot be written for the checker gives one error that says so.
std::vector<LevelProblem> CheckLevelText(const EditorContext& ctx, const std::string& text);

// True when one of the problems is an error.
bool HasError(const std::vector<LevelProblem>& problems);

// The lines of a trigger section that the reader would drop, read as another kind of line, or
// cut short, each as "line N: what happens", followed by the line itself.
std::vector<std::string> TriggerLineLosses(const std::vector<std::string>& lines);

}  // namespace tandem
