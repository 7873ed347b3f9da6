#pragma once

#include "platform/dump_json.h"
#include "script/messages.h"

namespace tandem {

struct ScriptState;

// Adds the messages, the tips (with where each was last drawn: 0, 0 before its first drawing),
// tipPulse and tipPulseStep to the dump object.
void AddMessagesDump(DumpJson& dump, const MessageBoard& board, const TipPlaces& places);
// Adds the event queue, the variables with the current one, the timers and infoWindowY.
void AddScriptDump(DumpJson& dump, const ScriptState& script);

}  // namespace tandem
