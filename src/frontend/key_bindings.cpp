/*
 * Reads and writes the key map as lines of name(code); KeysText builds the whole text before
 * SaveKeys hands it over in one write.
 */
#include "frontend/key_bindings.h"

#include <cctype>

#include "level/split_command.h"
#include "platform/file_system.h"

namespace tandem {

namespace {
constexpr const char* kKeysFile = "keys.ini";
}

void LoadKeys(const FileSystem& files, KeyMap& keyMap) {
  LineReader reader = files.OpenLines(kKeysFile);
  if (!reader.IsOpen()) return;
  std::string line;
  while (reader.Next(line)) {
    Command command = SplitCommand(line);
    if (command.name.empty()) continue;
    std::string name = command.name;
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A line "Jump(57)" sets "jump" to 57.
    keyMap.Set(name, static_cast<int16_t>(FieldInt(command.fields[1])));
  }
}

std::string KeysText(const KeyMap& keyMap) {
  std::string text;
  for (const char* action : kKeyActions) {
    text += std::string(action) + "(" + std::to_string(keyMap[action]) + ")\r\n";
  }
  return text;
}

WriteResult SaveKeys(const FileSystem& files, const KeyMap& keyMap) {
  return files.WriteFile(kKeysFile, KeysText(keyMap));
}

}  // namespace tandem
