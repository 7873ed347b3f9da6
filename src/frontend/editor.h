#pragma once

#include <string>

#include "platform/file_system.h"

namespace tandem {

struct EditorContext;

// The file the editor writes the level to when it rebuilds it or plays it: beside settings.ini,
// outside the level directory, so the level browser never lists it.
inline constexpr const char* kEditorScratchPath = "editor.tmp";

// Opens the editor on the working copy it kept when it was last left (also by an earlier run of
// the game), or on a new, empty level without a file name. The menu scene goes.
void OpenEditor(const EditorContext& ctx);

// One editor frame: the toolbar, the view (right-button drag pans, the wheel zooms), placing,
// selecting, moving, rotating and deleting objects, undo and redo, and the editor's windows.
// Escape leaves, after asking when the level has unsaved changes.
void UpdateEditor(const EditorContext& ctx);

// Builds the level of path (a game path) into the editor, keeping the editor's view.
bool LoadLevelIntoEditor(const EditorContext& ctx, const std::string& path);

// Opens a level file for editing under its own name; on failure the level stays as it was.
void OpenLevelFile(const EditorContext& ctx, const std::string& path);

// An empty level without a file name; the history starts again.
void StartNewLevel(const EditorContext& ctx);

// Writes the edited level in the canonical layout to path, with the level's own camera line,
// creating the player's level folder when needed; says why when it was not written.
WriteResult SaveEditedLevel(const EditorContext& ctx, const std::string& path);

// The edited level in the canonical layout, with the level's own camera line.
std::string EditedLevelText(const EditorContext& ctx);

// Writes a level text to the scratch file and reads it back, keeping the editor's view: what the
// game will load is what the editor shows. False when the scratch file cannot be written.
bool RebuildLevel(const EditorContext& ctx, const std::string& text);

// Lets the water surfaces reach over the editor's view, as they do in play, so that the water is
// drawn where it acts.
void ShowWaterSurfaces(const EditorContext& ctx);

}  // namespace tandem
