#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <string>

namespace tandem {

// A named text variable of the level's triggers; numbers are kept as decimal text.
struct Variable {
  std::string value;
  std::string name;
};

// The level's variables with the list's current element: the variable found by the last lookup
// (the last variable when it found none), after which NewVar inserts.
struct Variables {
  Variables() = default;
  // A copy's current variable is the one at the same position of its own list.
  Variables(const Variables& other) { *this = other; }
  Variables& operator=(const Variables& other) {
    if (this == &other) return *this;
    list = other.list;
    current = std::next(
        list.begin(),
        std::distance(other.list.cbegin(), std::list<Variable>::const_iterator(other.current)));
    return *this;
  }

  std::list<Variable> list;
  std::list<Variable>::iterator current = list.end();

  void Clear() {
    list.clear();
    current = list.end();
  }
};

// A substitution stops after this many references, so values that refer to themselves end.
inline constexpr int kMaxSubstitutions = 64;
// ... and before the text would grow by more than this many characters.
inline constexpr size_t kMaxSubstitutionGrowth = 4096;

// The first variable named exactly name, or nullptr; moves the current element (see Variables).
Variable* FindVariable(Variables& variables, const std::string& name);
// Inserts a variable after the current element without looking for one of the same name; name
// and value are cut at kMaxVariableText. False (nothing inserted) when kMaxVariables exist.
bool NewVar(Variables& variables, const std::string& name, const std::string& value);
// The first variable of that name gets value (cut at kMaxVariableText); nothing when there is
// none.
void SetVar(Variables& variables, const std::string& name, const std::string& value);
// The first variable of that name gets its value read as an int plus amount, as decimal text.
void IncVar(Variables& variables, const std::string& name, int32_t amount);
// Replaces every var[name] (the "var[" in any case) by the variable's value, or by
// "VAR(name) NOT FOUND", searching again from the start after each replacement.
std::string SubstituteVars(Variables& variables, const std::string& text);
// The same, adding the number of references replaced to replaced.
std::string SubstituteVars(Variables& variables, const std::string& text, int32_t& replaced);

}  // namespace tandem
