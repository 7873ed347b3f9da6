#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tandem::fuzz {

// One fuzz target: takes any bytes and answers "" when the game handled them, or what went wrong.
// Memory faults and undefined behaviour show up through the sanitizers of the build.
struct FuzzTarget {
  const char* name;  // also the corpus directory below tests/fuzz/corpus/
  std::string (*run)(const uint8_t* data, size_t size);
};

// A level file (bytes before the first NUL; the rest is the trigger file t.txt) is loaded and,
// with both players found or not, played for a few hundred frames with changing keys.
std::string FuzzLevelPlay(const uint8_t* data, size_t size);

// A level file is loaded and saved; the saved file must load again to the same tables, which
// write the same text.
std::string FuzzLevelSave(const uint8_t* data, size_t size);

// Lines of trigger texts run against a small level with both players: a line starting with "?"
// is a condition, any other an action. Then they run as one trigger for a few frames.
std::string FuzzTriggerTexts(const uint8_t* data, size_t size);

// settings.ini (bytes before the first NUL) and keys.ini (the rest) read by the start-up steps;
// the rewritten settings.ini and the saved keys.ini must read back to the same values.
std::string FuzzConfigFiles(const uint8_t* data, size_t size);

// An input script parsed and polled frame by frame, up to the last frame a script can name.
std::string FuzzInputScript(const uint8_t* data, size_t size);

std::span<const FuzzTarget> FuzzTargets();

}  // namespace tandem::fuzz
