/*
 * Checks how a line of a level is cut into a command name and numbered fields, and how a field's
 * text becomes a number. SplitFields writes into an array the caller owns and may reuse, while
 * SplitCommand starts with empty fields. FieldInt and FieldReal then turn the text into a value
 * and give 0 where no number can be read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "level/split_command.h"

namespace tandem {
namespace {

TEST(SplitFields, CutsFieldsBetweenTheFirstParenthesisAndTheClosingOne) {
  struct Case {
    const char* line;
    std::vector<std::string> fields;  // expected fields 1..n
  };
  // Cutting starts after the first parenthesis, or at the start of the line if there is none, and
  // stops at the first closing one, so Nested gives a(b and c. A field with no comma or closing
  // parenthesis after it is not stored, which leaves field 2 of Open empty. Blanks are kept.
  const Case cases[] = {
      {"Entity(1.0,0.5,7,box)", {"1.0", "0.5", "7", "box"}},
      {"Region(0,0,5,5,1, lamp shade )trailing", {"0", "0", "5", "5", "1", " lamp shade "}},
      {"no parenthesis,here)", {"no parenthesis", "here"}},
      {"Open(1,2", {"1", ""}},
      {"Empty()", {""}},
      {"Nested(a(b,c)d)", {"a(b", "c"}},
  };
  for (const Case& c : cases) {
    Fields fields{};
    SplitFields(c.line, fields);
    for (size_t k = 0; k < c.fields.size(); ++k) {
      EXPECT_EQ(fields[k + 1], c.fields[k]) << c.line << " field " << k + 1;
    }
  }
}

TEST(SplitFields, KeepsTheFieldsALineDoesNotGive) {
  Fields fields{};
  SplitFields("Particle(1,2,3,4,5,6,7,8,9)", fields);
  // Only fields 1 and 2 are overwritten, so 3 to 9 still hold the particle's values.
  SplitFields("Portal(a,b)", fields);
  EXPECT_EQ(fields[1], "a");
  EXPECT_EQ(fields[2], "b");
  EXPECT_EQ(fields[3], "3");
  EXPECT_EQ(fields[9], "9");
  EXPECT_EQ(fields[10], "");
}

TEST(SplitFields, StoresTwentyFieldsAtMost) {
  std::string line = "Many(";
  for (int k = 1; k <= 25; ++k) line += std::to_string(k) + (k < 25 ? "," : ")");
  Fields fields{};
  SplitFields(line, fields);
  EXPECT_EQ(fields[1], "1");
  // The five surplus values must neither overwrite field 20 nor be joined to it.
  EXPECT_EQ(fields[20], "20");
}

TEST(SplitCommand, EmptiesTheFieldsAndKeepsTheNamesCase) {
  Command command = SplitCommand("createTip(Hello,1000,255,0,0)");
  EXPECT_EQ(command.name, "createTip");
  EXPECT_EQ(command.fields[1], "Hello");
  EXPECT_EQ(command.fields[5], "0");
  EXPECT_EQ(command.fields[6], "");
  EXPECT_EQ(FieldInt(command.fields[6]), 0);

  // Without a parenthesis not even the whole word is taken as a name.
  Command bare = SplitCommand("levelstart");
  EXPECT_EQ(bare.name, "");
}

TEST(FieldInt, ReadsTheLeadingInteger) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Digits are read up to the first other character, so -3.9 gives -3 without rounding. A leading
  // plus gives 0, and values out of range stop at the limits of the type.
  const Case cases[] = {
      {"12.7", 12},        {"-3.9", -3},         {" \t42x", 42}, {"abc", 0},
      {"", 0},             {"-", 0},             {"+5", 0},      {"007", 7},
      {"99999999999999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999999999999", std::numeric_limits<int32_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldInt(c.text), c.value) << c.text;
}

TEST(FieldReal, ReadsADecimalNumberAsA32BitFloat) {
  struct Case {
    const char* text;
    float value;
  };
  // An exponent without digits is dropped, so 2e+ gives 2. Text for infinity or NaN, hexadecimal
  // text and 1e39, which is past the range of a float, give 0.
  const Case cases[] = {
      {"0.1", 0.1f},   {"-0.1", -0.1f}, {"", 0.0f},      {"1e3", 1000.0f}, {"12abc", 12.0f},
      {".5", 0.5f},    {"5.", 5.0f},    {"2e", 2.0f},    {"2e+", 2.0f},    {" 7.25", 7.25f},
      {"nan", 0.0f},   {"inf", 0.0f},   {"-inf", 0.0f},  {"0x10", 0.0f},   {"1e39", 0.0f},
      {"-", 0.0f},     {".", 0.0f},     {"abc", 0.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldReal(c.text), c.value) << c.text;
  // Stored into a 64-bit field the 32-bit value stays.
  EXPECT_EQ(static_cast<double>(FieldReal("0.1")), 0.10000000149011612);
}

TEST(FieldReal, RoundsOnceStraightTo32Bits) {
  // Just above the midpoint between 1 and the next float: rounding through a double first would
  // land exactly on the midpoint and then round down to 1.
  EXPECT_EQ(FieldReal("1.0000000596046447753906251"), std::nextafter(1.0f, 2.0f));
}

}  // namespace
}  // namespace tandem
