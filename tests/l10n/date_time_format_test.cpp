/*
 * Covers the date and time format enumeration and the base type it shares with other enumerations.
 * A format is a number plus an optional text for formats outside the known names, and the tests
 * fix how the two are built, named, compared and moved.
 */
#include <kest/l10n/date_time_format.hpp>

#include <gtest/gtest.h>

namespace {

using Kest::Enum;
using Kest::L10n::DateTimeFormat;

// Integers outside the known range become 12, and a text also gets 12 but serves as the name
// itself, unless it is empty.
TEST(DateTimeFormat, ValuesAndNames) {
  const struct {
    DateTimeFormat format;
    int value;
    const char* name;
  } rows[] = {
      {DateTimeFormat(), 12, "_UNKNOWN"},
      {DateTimeFormat(0), 0, "SHORT_DATE"},
      {DateTimeFormat(11), 11, "FULL_DATE_TIME"},
      {DateTimeFormat(13), 12, "_UNKNOWN"},
      {DateTimeFormat(-1), 12, "_UNKNOWN"},
      {DateTimeFormat(DateTimeFormat::MED_TIME), 5, "MED_TIME"},
      {DateTimeFormat(std::string("yyyy")), 12, "yyyy"},
      {DateTimeFormat(std::string()), 12, "_UNKNOWN"},
      // The enumeration constructor stores any value; the name falls back.
      {DateTimeFormat(static_cast<DateTimeFormat::EnumType>(40)), 40, "_UNKNOWN"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.format.value(), row.value) << row.name;
    EXPECT_EQ(row.format.name(), row.name) << row.value;
  }
  // The name table ends in a null pointer, one past the entry for 12.
  EXPECT_EQ(DateTimeFormat::Strings::values[13], nullptr);
  EXPECT_EQ(static_cast<DateTimeFormat::EnumType>(DateTimeFormat(3)), DateTimeFormat::FULL_DATE);
}

// The text only breaks ties: (1, "b") sorts before 2, which has no text.
TEST(Enum, OrdersByValueThenText) {
  const Enum a(1, "a");
  const Enum b(1, "b");
  const Enum two(2);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(b > a);
  EXPECT_LT(b.compare(two), 0);
  EXPECT_TRUE(two > b);
  EXPECT_TRUE(Enum(1, "a") == a);
  EXPECT_EQ(a.compare(Enum(1, "a")), 0);
}

// Moving takes the text away but leaves the number.
TEST(Enum, MovedFromKeepsItsValue) {
  DateTimeFormat source(std::string("HH:mm"));
  const DateTimeFormat target(std::move(source));
  EXPECT_EQ(target.unknownStr(), "HH:mm");
  EXPECT_EQ(source.value(), 12);
  EXPECT_TRUE(source.unknownStr().empty());
}

}  // namespace
