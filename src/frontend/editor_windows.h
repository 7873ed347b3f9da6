#pragma once

#include <string>
#include <vector>

namespace tandem {

struct EditorContext;

inline constexpr const char* kPropertiesTitle = "properties";
inline constexpr const char* kTriggersTitle = "triggers";
inline constexpr const char* kSaveTitle = "save level";
inline constexpr const char* kWordsTitle = "trigger words";

// The properties of the selection: its type ("<" and ">" step through the usual ones), and for a
// body its mass and friction on two track bars. Opens once; it does not become active.
void OpenPropertiesWindow(const EditorContext& ctx);
// Shows the new selection's values in the properties window, if it is open.
void RefreshPropertiesWindow(const EditorContext& ctx);

// The level's trigger lines as text: a line is edited in the text line below the list ("edit"
// copies the selected line, "replace" and "insert" put the text line back, "remove" drops the
// selected line) and "apply" reads the lines into the level as the game reads a level file.
void OpenTriggersWindow(const EditorContext& ctx);

// The events, conditions and actions of the trigger language with their fields, from the tables
// the level checker judges trigger texts by.
void OpenWordsWindow(const EditorContext& ctx);

// Reads trigger lines into the level as the game reads a level file, then shows what the level
// checker finds in the result.
void ApplyTriggerLines(const EditorContext& ctx, const std::vector<std::string>& lines);

// The triggers window's lines from the level, when it is open.
void RefreshTriggersWindow(const EditorContext& ctx);

// The file name to save under, typed into the window ("" for a new level); "save" writes the
// level after the checks of RequestSave.
void OpenSaveWindow(const EditorContext& ctx);
void CloseSaveWindow(const EditorContext& ctx);

// The editor windows of one frame; typed holds the characters typed since the last frame. True
// while a window that takes typing is active, so that the keys do not also edit the level.
bool UpdateEditorWindows(const EditorContext& ctx, const std::string& typed);

}  // namespace tandem
