#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tandem {

inline constexpr int kMaxFields = 20;

// Fields 1..20 of a command or level line (index 0 unused).
using Fields = std::array<std::string, kMaxFields + 1>;

// Cuts a line into fields: they start after the first "(", are separated by "," and the last one
// ends at the next ")". Fields 1..n are overwritten; the others keep what they held.
void SplitFields(const std::string& line, Fields& fields);

struct Command {
  std::string name;  // text before the first "(", case kept; "" without "("
  Fields fields;     // unused fields read as ""
};

// Cuts a command text such as createtip(Hello,1000,255,0,0) into its name and fields.
Command SplitCommand(const std::string& text);

// Field types of every text format: an int is the leading integer (blanks and tabs skipped, an
// optional "-", digits; no digits give 0, the fraction is dropped); a real is a decimal number
// rounded to a 32-bit float (empty or unreadable gives 0).
int32_t FieldInt(const std::string& field);
float FieldReal(const std::string& field);

// text, or its first bytes up to at most limit without splitting a UTF-8 character.
std::string CutText(const std::string& text, size_t limit);

}  // namespace tandem
