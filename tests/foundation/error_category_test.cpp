/*
 * Checks the category template that turns a table of code and text pairs into a
 * std::error_category. A small table made here tests the message lookup. The library's own
 * categories are then reached by template, by accessor and from finished error codes, and all
 * three routes must lead to one object.
 */
#include <kest/foundation/error_category.hpp>

#include <kest/foundation/date_time.hpp>
#include <kest/foundation/format.hpp>
#include <kest/foundation/strings.hpp>

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace {

// The gap at 2 and the negative value mean that a lookup has to match values; using the code as an
// index would fail.
enum class SampleErrc { First = 1, Third = 3, Negative = -2 };

// The template takes everything from these static members: `name` becomes the category's name,
// `texts` is searched for the code, and `other` is the message when no entry matches.
struct SampleTable {
  static constexpr const char* name = "Sample Error";
  static constexpr Kest::ErrorText texts[] = {
      {SampleErrc::First, "first"},
      {SampleErrc::Third, "third"},
      {SampleErrc::Negative, "negative"},
  };
  static constexpr const char* other = "sample error";
};

using SampleCategory = Kest::ErrorCategory<SampleTable>;

TEST(ErrorCategory, MessagesComeFromTheTableAndOtherwiseTheFallback) {
  const SampleCategory& category = SampleCategory::Instance();
  EXPECT_EQ(&category, &SampleCategory::Instance());
  EXPECT_STREQ(category.name(), "Sample Error");
  const struct {
    int value;
    const char* message;
  } rows[] = {{1, "first"}, {3, "third"}, {-2, "negative"},
              {0, "sample error"}, {2, "sample error"}, {4, "sample error"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(category.message(row.value), row.message);
    EXPECT_EQ(std::error_code(row.value, category).message(), row.message);
  }
}

// The object that the program reaches through the template is the one the library's
// own error codes carry: one object per category across the library boundary.
TEST(ErrorCategory, LibraryCategoriesHaveOneObjectEach) {
  const struct {
    const char* name;
    const std::error_category* through_template;
    const std::error_category* through_accessor;
    // Made by the library's own function, so its category pointer shows which object the library
    // uses.
    std::error_code made;
  } rows[] = {
      {"Kest Format Error", &Kest::FormatCategory::Instance(), &Kest::FormatCategoryInstance(),
       Kest::make_error_code(Kest::FormatError::MoreSpecifiersThanExpected)},
      {"Kest Tools Error", &Kest::ToolsCategory::Instance(), &Kest::ToolsCategoryInstance(),
       Kest::make_error_code(Kest::ToolsErrc::OutOfRange)},
      {"Kest DateTime Error", &Kest::DateTimeCategory::Instance(),
       &Kest::DateTimeCategoryInstance(), Kest::make_error_code(Kest::DateTimeErrc::CreateFailed)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(row.through_template->name(), row.name);
    EXPECT_EQ(row.through_template, row.through_accessor);
    EXPECT_EQ(&row.made.category(), row.through_template);
  }
  std::error_code parsed;
  // "x" is no number, so the failed parse fills in the code inside the library.
  Kest::ParseInt("x", parsed, 10);
  EXPECT_EQ(&parsed.category(), &Kest::ToolsCategory::Instance());
}

}  // namespace
