#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/editor_state.h"

namespace tandem {

// Edits of a level in the canonical layout, as the level writer makes it.

// The text without one object and what hangs on it. An entity (named by its id) takes its
// particles, every constraint that touches them, its liquid boxes, lights and markers with it;
// a half-space, water space, portal or region is named by its 1-based position in its section.
// Trigger lines are never touched.
std::string RemoveFromLevelText(const std::string& text, EditorPick kind, int32_t idOrIndex);

// The non-empty lines between "--TRIGGERS--" and "--CAMERA--".
std::vector<std::string> TriggerSectionLines(const std::string& text);

// The text with its trigger section replaced by lines; an empty line goes before every
// "NewTrigger", as the writer puts it.
std::string ReplaceTriggerSection(const std::string& text, const std::vector<std::string>& lines);

}  // namespace tandem
