#pragma once

#include <string>

#include "frontend/editor_state.h"

namespace tandem {

struct EditorContext;

// The editor's working copy: the level as it stands after every edit, and its file name with
// whether it was saved, kept beside settings.ini so that leaving the editor or the game loses
// nothing.
inline constexpr const char* kWorkingCopyPath = "editor_work.tmp";
inline constexpr const char* kWorkingCopyNotePath = "editor_work.ini";

// Compares the level with the history's current state; a change becomes a new state and is
// written to the working copy.
void RecordEdit(const EditorContext& ctx);

// One step back or forward in the history; false when there is none.
bool UndoEdit(const EditorContext& ctx);
bool RedoEdit(const EditorContext& ctx);

// Writes the working copy and its note.
void WriteWorkingCopy(const EditorContext& ctx);
// Builds the working copy into the editor with its file name; false when there is none.
bool OpenWorkingCopy(const EditorContext& ctx);

// Saves the level to path, asking first when the checker finds an error (a missing player
// among them) and when path is another existing file. after names the question just answered
// with yes, so that the steps before it are not asked again.
void RequestSave(const EditorContext& ctx, const std::string& path, EditorQuestion after);

}  // namespace tandem
