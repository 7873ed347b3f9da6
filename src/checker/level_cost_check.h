#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "level/level_language.h"
#include "level/split_command.h"

namespace tandem {

struct Trigger;

// What the level checker says about numbers the game cannot use and about what makes frames slow
// or memory grow: the checker reports these at the lines they come from.

// One message per field of the line that holds no usable number: "nan", "inf" or a number beyond
// a 32-bit float (1e999), which the game reads as 0.
std::vector<std::string> UnusableNumbers(const Fields& fields, int count);

// A Constraint's stiffness outside 0..1: relaxation then throws its particles further every
// sub-step until their positions are no numbers at all. Empty when the stiffness is fine.
std::string StiffnessProblem(const Fields& fields);

// Why a trigger can make the game grow without bound: it fires every frame (no events and no
// conditions, or the event keyboardreleased()) and creates something, or a timer's event creates
// timers, which then multiply. A trigger that deletes itself or loads a level is left alone.
std::vector<std::string> GrowthProblems(const Trigger& trigger);

// A count of one kind of line past which every frame pays for each more: the checker warns at the
// first line beyond most.
struct CostlyCount {
  LineKind kind;
  size_t most;
  const char* what;  // plural, "half-spaces"
  const char* why;
};
// The costly count of a line kind, or nullptr when the kind costs little per frame.
const CostlyCount* CostlyCountOf(LineKind kind);
// The warning for the first line past the count.
std::string CostlyCountMessage(const CostlyCount& count);

// The text of a first line without a UTF-8 byte-order mark; the game reads such a line as well.
std::string WithoutByteOrderMark(const std::string& text);

}  // namespace tandem
