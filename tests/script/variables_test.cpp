/*
 * Drives the script variable store and its text substitution through their edge cases. Every test
 * builds its own store, adds entries with NewVar, and then checks the text SubstituteVars returns
 * or the list that SetVar and IncVar leave behind. The store is an ordered list with a current
 * element, which lookups move and NewVar inserts after, so the order of calls within a test
 * matters. Size expectations use the limits from script_limits.h, so they follow those constants
 * when they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_limits.h"
#include "script/variables.h"

namespace tandem {
namespace {

// Keeps list order, so one comparison checks both the values and where NewVar placed each entry.
std::vector<std::string> Names(const Variables& variables) {
  std::vector<std::string> names;
  for (const Variable& v : variables.list) names.push_back(v.name + "=" + v.value);
  return names;
}

// The scan restarts after a replacement: "var[pointer] points" becomes "var[score] points", then
// "7 points". The prefix matches in any case, but the name must match exactly. The not-found text
// uses round brackets, so it is not taken for another reference.
TEST(SubstituteVars, ReplacesEveryReferenceFromTheStartAgain) {
  Variables variables;
  NewVar(variables, "score", "7");
  NewVar(variables, "pointer", "var[score]");
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Points: var[score]", "Points: 7"},
      {"var[score]/VAR[score]", "7/7"},
      {"Var[score]!", "7!"},
      {"var[Score]", "VAR(Score) NOT FOUND"},
      {"var[score", "var[score"},
      {"no references", "no references"},
      {"var[pointer] points", "7 points"},  // a value that holds a reference is expanded too
      {"var[]", "VAR() NOT FOUND"},
      {"]var[score]", "]7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SubstituteVars(variables, c.text), c.expected) << c.text;
  }
}

TEST(SubstituteVars, ValuesThatReferToThemselvesStopAtTheBound) {
  Variables variables;
  NewVar(variables, "same", "var[same]");  // never shrinks nor grows
  NewVar(variables, "double", "var[double]var[double]");
  NewVar(variables, "huge", std::string(100000, 'x'));

  // Each replacement yields the same text again, so a growth limit alone would never end this
  // loop.
  EXPECT_EQ(SubstituteVars(variables, "var[same]"), "var[same]");

  // Each replacement swaps 11 characters for 22, so the text gains 11 each time and still holds a
  // reference when the bound stops it.
  const std::string grown = SubstituteVars(variables, "a var[double] b");
  EXPECT_LE(grown.size(), std::string("a var[double] b").size() + kMaxSubstitutionGrowth);
  EXPECT_NE(grown.find("var[double]"), std::string::npos);

  // A stored value is cut to kMaxVariableText; many references to it stop at the growth bound
  // and the rest stay as written.
  EXPECT_EQ(SubstituteVars(variables, "var[huge]"), std::string(kMaxVariableText, 'x'));
  std::string many;
  for (int k = 0; k < 10; ++k) many += "var[huge]";
  const std::string cut = SubstituteVars(variables, many);
  EXPECT_LE(cut.size(), many.size() + kMaxSubstitutionGrowth);
  // A replacement adds less than kMaxVariableText, so stopping further below the bound would mean
  // giving up while another value still fitted.
  EXPECT_GT(cut.size(), many.size() + kMaxSubstitutionGrowth - kMaxVariableText);
  EXPECT_NE(cut.find("var[huge]"), std::string::npos);
  // The bound limits growth, not total length: a long input is kept whole and its reference is
  // still resolved.
  const std::string text = std::string(200000, 'y') + "var[score]";
  EXPECT_EQ(SubstituteVars(variables, text), std::string(200000, 'y') + "VAR(score) NOT FOUND");
}

// Reading stops at the first character that is not part of an integer, so "3.9" counts as 3 and
// "abc" as 0. The oversized value reads as 2147483647, and adding 2147483647 gives 4294967294,
// which a 32-bit sum could not hold.
TEST(Variables, IncVarReadsTheValueAsAnInt) {
  struct Case {
    const char* value;
    int32_t amount;
    const char* expected;
  } cases[] = {
      {"7", -2, "5"},
      {"3.9", 1, "4"},
      {"abc", 6, "6"},
      {"-12", 2, "-10"},
      {"99999999999999999999", 2147483647, "4294967294"},  // saturated read, 64-bit sum
      {"-2147483648", -2147483647 - 1, "-4294967296"},
  };
  for (const Case& c : cases) {
    Variables variables;
    NewVar(variables, "v", c.value);
    IncVar(variables, "v", c.amount);
    EXPECT_EQ(variables.list.front().value, c.expected) << c.value;
  }
  // Neither call creates a variable that is missing.
  Variables none;
  IncVar(none, "missing", 1);
  SetVar(none, "missing", "1");
  EXPECT_TRUE(none.list.empty());
}

TEST(Variables, LookupsUseTheFirstOfANameAndNewVarGoesAfterTheLastLookup) {
  Variables variables;
  NewVar(variables, "a", "1");
  NewVar(variables, "b", "2");
  NewVar(variables, "c", "3");
  // Writes the value it already has; only the current element moves, to a, which is why d lands
  // between a and b.
  SetVar(variables, "a", "1");
  NewVar(variables, "d", "0");
  EXPECT_EQ(Names(variables), (std::vector<std::string>{"a=1", "d=0", "b=2", "c=3"}));

  // A lookup that finds nothing leaves the current element on the last variable.
  SetVar(variables, "nothing", "x");
  NewVar(variables, "e", "5");
  EXPECT_EQ(variables.list.back().name, "e");

  // The current element is e, so this duplicate goes to the back and the earlier b hides it from
  // lookups.
  NewVar(variables, "b", "second");
  SetVar(variables, "b", "changed");
  EXPECT_EQ(FindVariable(variables, "b")->value, "changed");
  EXPECT_EQ(variables.list.back().value, "second");
  EXPECT_EQ(FindVariable(variables, "B"), nullptr);
}

TEST(Variables, NewVarRefusesPastTheCapacityAndValuesAreCutWhenStored) {
  Variables variables;
  // Duplicates of one name each take up a place in the capacity.
  for (size_t k = 0; k < kMaxVariables; ++k) ASSERT_TRUE(NewVar(variables, "v", "1"));
  EXPECT_FALSE(NewVar(variables, "w", "2"));
  EXPECT_EQ(variables.list.size(), kMaxVariables);
  EXPECT_EQ(FindVariable(variables, "w"), nullptr);

  Variables texts;
  NewVar(texts, std::string(3000, 'n'), std::string(3000, 'v'));
  EXPECT_EQ(texts.list.front().name.size(), kMaxVariableText);
  EXPECT_EQ(texts.list.front().value.size(), kMaxVariableText);
  // A value that doubles itself stops growing at the cut.
  NewVar(texts, "a", "ab");
  // Uncut, 20 doublings would turn 2 characters into 2097152.
  for (int k = 0; k < 20; ++k) SetVar(texts, "a", SubstituteVars(texts, "var[a]var[a]"));
  EXPECT_EQ(FindVariable(texts, "a")->value.size(), kMaxVariableText);
}

}  // namespace
}  // namespace tandem
