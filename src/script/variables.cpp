/*
 * Keeps the level's variables as a list of name and value texts and puts their values into trigger
 * texts. Lookups go through FindVariable, which also moves the current element, so even reading a
 * variable changes where the next NewVar inserts.
 */
#include "script/variables.h"

#include <cctype>
#include <iterator>

#include "level/split_command.h"
#include "script/script_limits.h"

namespace tandem {

namespace {

size_t FindVarOpening(const std::string& text) {
  // Adding 4 to k instead of subtracting it from the size keeps texts shorter than 4 characters
  // from wrapping around.
  for (size_t k = 0; k + 4 <= text.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(text[k])) == 'v' &&
        std::tolower(static_cast<unsigned char>(text[k + 1])) == 'a' &&
        std::tolower(static_cast<unsigned char>(text[k + 2])) == 'r' && text[k + 3] == '[') {
      return k;
    }
  }
  return std::string::npos;
}

}  // namespace

Variable* FindVariable(Variables& variables, const std::string& name) {
  for (auto it = variables.list.begin(); it != variables.list.end(); ++it) {
    if (it->name == name) {
      variables.current = it;
      return &*it;
    }
  }
  if (!variables.list.empty()) variables.current = std::prev(variables.list.end());
  return nullptr;
}

bool NewVar(Variables& variables, const std::string& name, const std::string& value) {
  if (variables.list.size() >= kMaxVariables) return false;
  // An empty list has no element to step past. With a, b, c and a current, the new variable goes
  // between a and b and becomes current itself.
  auto where = variables.current == variables.list.end() ? variables.list.end()
                                                         : std::next(variables.current);
  variables.current = variables.list.insert(
      where, Variable{CutText(value, kMaxVariableText), CutText(name, kMaxVariableText)});
  return true;
}

void SetVar(Variables& variables, const std::string& name, const std::string& value) {
  if (Variable* variable = FindVariable(variables, name)) {
    variable->value = CutText(value, kMaxVariableText);
  }
}

void IncVar(Variables& variables, const std::string& name, int32_t amount) {
  if (Variable* variable = FindVariable(variables, name)) {
    // Added in 64 bits, so 2147483647 plus 1 is stored as 2147483648 instead of overflowing.
    const int64_t sum = int64_t{FieldInt(variable->value)} + amount;
    variable->value = std::to_string(sum);
  }
}

std::string SubstituteVars(Variables& variables, const std::string& text) {
  int32_t replaced = 0;
  return SubstituteVars(variables, text, replaced);
}

std::string SubstituteVars(Variables& variables, const std::string& text, int32_t& replaced) {
  std::string result = text;
  const size_t longest = text.size() + kMaxSubstitutionGrowth;
  for (int done = 0; done < kMaxSubstitutions; ++done) {
    const size_t open = FindVarOpening(result);
    if (open == std::string::npos) break;
    const size_t close = result.find(']', open + 4);
    if (close == std::string::npos) break;
    // For var[hp] at 0 the bracket closes at 6, so the name is the 2 characters from 4.
    const std::string name = result.substr(open + 4, close - open - 4);
    const Variable* variable = FindVariable(variables, name);
    const std::string replacement =
        variable != nullptr ? variable->value : "VAR(" + name + ") NOT FOUND";
    // The length after the replacement is checked first; a reference that would exceed the limit
    // stays in the text unreplaced.
    if (result.size() - (close + 1 - open) + replacement.size() > longest) break;
    result.replace(open, close + 1 - open, replacement);
    ++replaced;
  }
  return result;
}

}  // namespace tandem
