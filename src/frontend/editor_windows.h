#pragma once

#include <string>

namespace tandem {

struct EditorContext;

inline constexpr const char* kPropertiesTitle = "properties";
inline constexpr const char* kTriggersTitle = "triggers";
inline constexpr const char* kSaveTitle = "save level";

// The properties of the selection: its type ("<" and ">" step through the usual ones), and for a
// body its mass and friction on two track bars. Opens once; it does not become active.
void OpenPropertiesWindow(const EditorContext& ctx);
// Shows the new selection's values in the properties window, if it is open.
void RefreshPropertiesWindow(const EditorContext& ctx);

// The level's trigger lines as text: a line is edited in the text line below the list ("edit"
// copies the selected line, "replace" and "insert" put the text line back, "remove" drops the
// selected line) and "apply" reads the lines into the level as the game reads a level file.
void OpenTriggersWindow(const EditorContext& ctx);

// The file name to save under, typed into the window; "save" writes the level.
void OpenSaveWindow(const EditorContext& ctx);

// The editor windows of one frame; typed holds the characters typed since the last frame. True
// while a window that takes typing is active, so that the keys do not also edit the level.
bool UpdateEditorWindows(const EditorContext& ctx, const std::string& typed);

}  // namespace tandem
