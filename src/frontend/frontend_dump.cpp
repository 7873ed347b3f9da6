/*
 * Turns the start-up settings and the editor's state into JSON fields, reading both without
 * changing them.
 */
#include "frontend/frontend_dump.h"

#include <utility>

#include "frontend/editor_state.h"
#include "frontend/settings.h"

namespace tandem {

DumpJson SettingsDump(const Settings& settings, double screenWidth, double screenHeight) {
  DumpJson modes = DumpJson::array();
  // The modes are collected first, in the order of the settings, because the finished array is
  // moved into the outer object as one field.
  for (const ScreenMode& mode : settings.screenModes) {
    modes.push_back(DumpFields()("width", mode.width)("height", mode.height)("depth", mode.depth)(
                        "refresh", mode.refresh)
                        .Take());
  }
  return DumpFields()("screenWidth", screenWidth)("screenHeight", screenHeight)(
      "windowed", settings.windowed)("soundVolume", settings.soundVolume)("screenModes",
                                                                          std::move(modes));
}

DumpJson EditorDump(const EditorState& editor) {
  // Indexed by the number of the EditorPick value, so a new or moved kind has to be matched here,
  // or the lookup gives the wrong name or runs past the end.
  static constexpr const char* kPicks[] = {"none",       "entity", "halfSpace",
                                           "waterSpace", "portal", "region"};
  return DumpFields()("open", editor.open ? 1 : 0)("tool", static_cast<int>(editor.tool))(
      "selection", kPicks[static_cast<int>(editor.selection.kind)])(
      "selectionIndex", editor.selection.index)("grid", editor.grid)("fileName", editor.fileName)(
      "unsaved", Unsaved(editor) ? 1 : 0)("undoSteps", static_cast<int>(editor.history.Steps()))(
      "question", static_cast<int>(editor.question))("typed", editor.typed)(
      "triggerLines", static_cast<int>(editor.triggerLines.size()));
}

}  // namespace tandem
