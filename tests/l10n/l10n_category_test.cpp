/*
 * Checks the error category for localization: its name, the text for each code, and how codes
 * built from the enumeration or from a plain number compare.
 */
#include <kest/l10n/l10n_category.hpp>

#include <gtest/gtest.h>

namespace {

using Kest::L10n::L10nErrc;

TEST(L10nCategory, NamesAndMessages) {
  const std::error_category& category = Kest::L10n::L10nCategoryInstance();
  EXPECT_STREQ(category.name(), "Kest Localization Error");
  const struct {
    int code;
    const char* message;
  } rows[] = {
      {0, "localization error"},
      {1, "Requested locale not supported"},
      {2, "Requested format locale not supported"},
      {3, "Incorrect value of accept-language or kest-ctx-format-locale header"},
      {4, "Default message formatter - no formatString"},
      {5, "Unknown message ID"},
      {6, "Failed to load localization bundle"},
      {7, "Failed to localize ErrorValue"},
      {8, "localization error"},
      {99, "localization error"},
      {-1, "localization error"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(category.message(row.code), row.message) << row.code;
  }
}

TEST(L10nCategory, CodesCompareByValue) {
  const std::error_code fromEnum = L10nErrc::UnknownMessageId;
  EXPECT_EQ(fromEnum, Kest::L10n::make_error_code(5));
  EXPECT_EQ(&fromEnum.category(), &Kest::L10n::L10nCategoryInstance());
  // Equality needs the same category as well as the same number, so another category's 5 is a
  // different error.
  EXPECT_NE(fromEnum, std::error_code(5, std::generic_category()));
}

}  // namespace
