#pragma once

#include <filesystem>
#include <string>

#include "platform/dump_json.h"

namespace tandem::support {

// The state dump read back as the game wrote it (docs/dump-format.md), fields in their order.
// Every test reads dumps through these. A text that is not one JSON value gives a discarded value
// (is_discarded()), which any lookup then refuses.
DumpJson ParseDump(const std::string& text);
DumpJson ReadDump(const std::filesystem::path& file);

// True when some number of the dump was not finite: the dump writes those as "nan", "inf", "-inf".
bool HasNonFinite(const DumpJson& dump);

}  // namespace tandem::support
