#pragma once

#include <string>
#include <vector>

#include "frontend/editor_state.h"
#include "checker/level_check.h"

namespace tandem {

struct EditorContext;

inline constexpr const char* kQuestionTitle = "editor question";

// The question window, centred and active: a headline, a list of lines (problems are coloured by
// their severity) and up to three buttons. It replaces an earlier question; until it is answered
// the editor leaves the level alone.
void AskQuestion(const EditorContext& ctx, EditorQuestion kind, const std::string& headline,
                 const std::vector<std::string>& lines, const std::vector<std::string>& buttons);

// The checker's findings as question lines: "line N: error: message", then the line itself.
std::vector<std::string> ProblemLines(const std::vector<LevelProblem>& problems);

// The button released in the question window this frame (1-based), 0 for none, -1 when the
// window was closed without an answer (its close button or Escape). A question that holds the
// editor keeps its window active.
int QuestionAnswer(const EditorContext& ctx, bool holds);

// Closes the question window and forgets the question.
void CloseQuestion(const EditorContext& ctx);

}  // namespace tandem
