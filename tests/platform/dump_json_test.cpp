/*
 * Checks the JSON text that dumps produce and the index lookup that names list elements. Fields
 * are chained or added one by one to an object, then printed without indentation and with
 * non-ASCII characters escaped, so that the whole text can be compared.
 */
#include "platform/dump_json.h"

#include <gtest/gtest.h>

#include <limits>
#include <list>
#include <string>

namespace tandem {
namespace {

TEST(DumpJson, WritesNumbersAtFullPrecisionAndEscapesTexts) {
  // JSON has no literal for NaN or infinity, so these come out as the strings "nan" and "-inf".
  const DumpJson list =
      DumpJson::array({DumpValue(int16_t{-3}), DumpNumber(std::numeric_limits<double>::quiet_NaN()),
                       DumpNumber(-std::numeric_limits<double>::infinity()), DumpJson::object()});
  const DumpJson json = DumpFields()("tenth", 0.1f)("third", 1.0 / 3.0)("whole", 2.0)(
      "text", std::string("a\"b\\c\n\x01\xff"))("list", list)("after", true);
  // A byte that is not UTF-8 (0xff) still comes out as its own escape.
  EXPECT_EQ(json.dump(-1, ' ', true),
            "{\"tenth\":0.10000000149011612,\"third\":0.3333333333333333,\"whole\":2.0,"
            "\"text\":\"a\\\"b\\\\c\\n\\u0001\\u00ff\",\"list\":[-3,\"nan\",\"-inf\",{}],"
            "\"after\":true}");
}

TEST(DumpJson, KeepsTheOrderFieldsAreListedInAndNamesListElementsByIndex) {
  DumpJson object = DumpJson::object();
  DumpField(object, "zeta", 1);
  DumpField(object, "alpha", std::string("\xe9"));
  DumpField(object, "zeta", 2);  // a field listed again keeps its place
  EXPECT_EQ(object.dump(-1, ' ', true), "{\"zeta\":2,\"alpha\":\"\\u00e9\"}");

  const std::list<int> numbers = {4, 5, 6};
  EXPECT_EQ(IndexIn(numbers, &numbers.back()), 2);
  EXPECT_EQ(IndexIn(numbers, static_cast<const int*>(nullptr)), -1);
  // Equal to the list's middle element but stored elsewhere: the match goes by address, not by
  // value.
  const int stranger = 5;
  EXPECT_EQ(IndexIn(numbers, &stranger), -1);
}

}  // namespace
}  // namespace tandem
