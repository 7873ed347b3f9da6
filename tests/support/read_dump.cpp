/*
 * Parses dump text without throwing and searches the resulting tree recursively for the strings
 * that stand for non-finite numbers.
 */
#include "support/read_dump.h"

#include "support/temp_dir.h"

namespace tandem::support {

DumpJson ParseDump(const std::string& text) {
  return DumpJson::parse(text, nullptr, /*allow_exceptions=*/false);
}

DumpJson ReadDump(const std::filesystem::path& file) { return ParseDump(ReadFile(file)); }

bool HasNonFinite(const DumpJson& dump) {
  if (dump.is_string()) {
    const std::string& text = dump.get_ref<const std::string&>();
    return text == "nan" || text == "inf" || text == "-inf";
  }
  // Numbers, booleans, null and a discarded value have no children and end the search here.
  if (!dump.is_structured()) return false;
  for (const DumpJson& child : dump) {
    if (HasNonFinite(child)) return true;
  }
  return false;
}

}  // namespace tandem::support
