/*
 * Tests a type code that converts between numbers and names. Numbers above the unknown code 22
 * collapse to it, and text that is no known name gives it as well. Codes 16 to 21 are the special
 * range: they keep their number but have no name of their own.
 */
#include <kest/data/data_type.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Kest::Data::DataType;

TEST(DataTypeTest, FromStringMatchesWholeNamesOnly) {
  // Matching is exact: other letter case, surrounding blanks, a prefix such as "LON" and a longer
  // text such as "LONGER" all give 22.
  const struct {
    const char* text;
    std::uint32_t code;
  } cases[] = {
      {"VOID", 0},         {"LONG", 1},         {"BINARY", 4},    {"ERROR", 6},
      {"STRUCTURE", 9},    {"OPAQUE", 10},      {"SECRET", 11},   {"ANY_ERROR", 14},
      {"INTERNALC", 15},   {"_UNKNOWN", 22},    {"long", 22},     {" LONG", 22},
      {"LONG ", 22},       {"LON", 22},         {"LONGER", 22},   {"", 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DataType::FromString(c.text).value(), c.code);
  }
}

TEST(DataTypeTest, FromStringRejectsEmbeddedNul) {
  // The length of 6 includes the NUL and the X. A comparison that stopped at the NUL would see
  // "LONG" and give 1.
  EXPECT_EQ(DataType::FromString(std::string("LONG\0X", 6)).value(), DataType::_UNKNOWN);
}

TEST(DataTypeTest, ConstructionClampsToUnknown) {
  const struct {
    std::uint32_t in;
    std::uint32_t code;
  } cases[] = {{0, 0}, {15, 15}, {16, 16}, {21, 21}, {22, 22}, {23, 22}, {0xffffffffu, 22}};
  // The limit is 22 itself, so 21 and 22 stay as they are and 23 becomes 22.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(DataType(c.in).value(), c.code);
  }
  EXPECT_EQ(DataType().value(), DataType::_UNKNOWN);
  // As an unsigned 32-bit number, -1 is 4294967295, far above the limit.
  EXPECT_EQ(DataType(-1).value(), DataType::_UNKNOWN);
}

TEST(DataTypeTest, ToStringFollowsTheNameRule) {
  const struct {
    std::uint32_t code;
    const char* name;
  } cases[] = {
      {0, "VOID"},       {5, "STRING"},    {10, "OPAQUE"},    {12, "STRUCTURE_REF"},
      {13, "DYNAMIC_STRUCTURE"},            {15, "INTERNALC"}, {16, "_UNKNOWN"},
      {17, "_UNKNOWN"},  {18, "_UNKNOWN"}, {19, "_UNKNOWN"},  {20, "_UNKNOWN"},
      {21, "_UNKNOWN"},  {22, "_UNKNOWN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_STREQ(DataType(c.code).ToString(), c.name);
  }
}

TEST(DataTypeTest, NamesRoundTripForNamedCodes) {
  // The loop ends at 15 because 16 prints as "_UNKNOWN", which would read back as 22.
  for (std::uint32_t code = 0; code <= 15; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(DataType::FromString(DataType(code).ToString()), DataType(code));
  }
}

TEST(DataTypeTest, NameTableEndsWithUnknownAndNull) {
  EXPECT_STREQ(DataType::Strings::values[0], "VOID");
  EXPECT_STREQ(DataType::Strings::values[15], "INTERNALC");
  // The table is shorter than the code range: "_UNKNOWN" is at index 16 although its code is 22,
  // so a code cannot be used as an index unchecked.
  EXPECT_STREQ(DataType::Strings::values[16], "_UNKNOWN");
  EXPECT_EQ(DataType::Strings::values[17], nullptr);
}

TEST(DataTypeTest, ComparesAsWholeNumber) {
  EXPECT_EQ(DataType(DataType::LIST), DataType(8));
  // Code 20 has no name but is still a value of its own when compared.
  EXPECT_NE(DataType(DataType::LIST), DataType(20));
  DataType copy = DataType(DataType::SECRET);
  EXPECT_EQ(copy.value(), DataType::SECRET);
}

}  // namespace
