#pragma once

#include "platform/dump_json.h"

namespace tandem {

struct Gui;

// The toolkit's mouse state and counters, every window with its widgets, and the window
// animations (windows and animations named by their index in their lists).
DumpJson GuiDump(const Gui& gui);

}  // namespace tandem
