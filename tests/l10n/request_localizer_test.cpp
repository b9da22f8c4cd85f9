/*
 * Asks twice for the default localizer and locale spec and compares the two pairs: separate
 * objects, equal content.
 */
#include <kest/l10n/request_localizer.hpp>

#include <gtest/gtest.h>

namespace {

using Kest::L10n::RequestLocalizerHelper;

TEST(RequestLocalizer, DefaultPairsAreNewAndEqual) {
  const auto first = RequestLocalizerHelper::GetDefaultRequestLocalizer();
  const auto second = RequestLocalizerHelper::GetDefaultRequestLocalizer();
  // Fatal, since the checks below dereference these pointers.
  ASSERT_TRUE(first.localizer && first.localeSpec);
  // Pointers are compared here, so a shared or cached object would fail; the contents are compared
  // further down.
  EXPECT_NE(first.localizer, second.localizer);
  EXPECT_NE(first.localeSpec, second.localeSpec);
  EXPECT_FALSE(first.localizer->empty());
  EXPECT_EQ(first.localizer->availableLocales(), second.localizer->availableLocales());
  EXPECT_EQ(first.localizer->logger(), nullptr);
  EXPECT_EQ(first.localeSpec->messageLocales, second.localeSpec->messageLocales);
  EXPECT_EQ(first.localeSpec->formatLocales, second.localeSpec->formatLocales);
  EXPECT_EQ(first.localeSpec->timeZone.timeZone(), "Etc/UTC");
}

}  // namespace
