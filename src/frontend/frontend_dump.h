#pragma once

#include "platform/dump_json.h"

namespace tandem {

struct EditorState;
struct Settings;

// The start-up settings with the screen size the run uses (the camera keeps it).
DumpJson SettingsDump(const Settings& settings, double screenWidth, double screenHeight);
// The editor: open, the tool, the selection, the file and its changes, the question asked.
DumpJson EditorDump(const EditorState& editor);

}  // namespace tandem
