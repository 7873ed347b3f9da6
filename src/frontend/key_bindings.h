#pragma once

#include <array>
#include <string>

#include "gameplay/key_map.h"
#include "platform/file_system.h"

namespace tandem {

// The twelve actions in the order keys.ini is written.
inline constexpr std::array<const char*, 12> kKeyActions = {
    "jump", "slide", "left", "right", "shock", "grab",
    "jump2", "slide2", "left2", "right2", "shock2", "grab2"};

// Reads keys.ini: one name(code) per line, names lower-cased; a missing file leaves the map as is.
void LoadKeys(const FileSystem& files, KeyMap& keyMap);

// Writes the twelve bindings to keys.ini; says why (and keys.ini stays as it was) when it could not.
WriteResult SaveKeys(const FileSystem& files, const KeyMap& keyMap);

// The text SaveKeys writes.
std::string KeysText(const KeyMap& keyMap);

}  // namespace tandem
