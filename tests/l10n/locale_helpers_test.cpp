#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_helpers.hpp>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using Kest::L10n::LanguagePreference;
using Kest::L10n::LocaleHelpers;
using Strings = std::vector<std::string>;

std::error_code BadPreference() {
  return make_error_code(Kest::L10n::L10nErrc::BadLanguagePreference);
}

struct AcceptedRow {
  const char* text;
  Strings ranges;
};

TEST(MakeLanguagePreference, OrdersAcceptedTexts) {
  const AcceptedRow rows[] = {
      {"de-DE,de;q=0.9,en;q=0.8", {"de-de", "de", "en"}},
      {"en;q=0.5,fr-CA;q=0.5", {"fr-ca", "en"}},
      {"fr;q=0.5,en;q=0.5", {"fr", "en"}},
      {"*,de;q=0.5", {"de", "*"}},
      {"de;q=0.5,*", {"de", "*"}},
      {"en;q=0.5;", {"en"}},
      {"en ; Q = 0.7,de;q=0.6", {"en", "de"}},
      {"en;quality=0.7,de;q=0.8", {"de", "en"}},
      {",en", {"en"}},
      {"en,,fr", {"en", "fr"}},
      {"  EN-us  ", {"en-us"}},
      // Weights are used as they stand: 0, negative and above 1.
      {"a;q=0,b;q=-1,c;q=2", {"c", "a", "b"}},
      // strtod reads the longest number and ignores the rest.
      {"a;q=0.3xyz,b;q=0.4", {"b", "a"}},
      // A NaN weight sorts below every number, stably among NaNs.
      {"a;q=nan,b;q=-5,c;q=nan,d", {"d", "b", "a", "c"}},
      {"zh_Hant_TW;q=0.1,x-*;q=0.2", {"x-*", "zh_hant_tw"}},
      // Long and short spellings of weights compare as their exact values.
      {"a;q=0.3,b;q=0.30000000000000004,c;q=.3,d;q=0.300", {"b", "a", "c", "d"}},
      {"a;q=0.123456789012345,b;q=0.1234567890123451", {"b", "a"}},
      {"a;q=1.,b;q=0.5e1,c;q=0x1p-1", {"b", "a", "c"}},
  };
  for (const AcceptedRow& row : rows) {
    std::error_code ec;
    const LanguagePreference preference = LocaleHelpers::MakeLanguagePreference(row.text, ec);
    EXPECT_EQ(Strings(preference.begin(), preference.end()), row.ranges) << row.text;
    EXPECT_FALSE(ec) << row.text;
  }
}

TEST(MakeLanguagePreference, ShortAndLongWeightSpellingsAreEqual) {
  // Up to 15 digits and with a 16th trailing zero a weight must read as the same number;
  // equal weights of equally long ranges keep the text order.
  unsigned long long seed = 12345;
  for (int round = 0; round < 500; ++round) {
    std::string digits;
    for (int i = 0; i < 15; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      digits.push_back(static_cast<char>('0' + (seed >> 33) % 10));
    }
    const std::string weight = digits.insert(static_cast<std::size_t>(round % 16), ".");
    for (const std::string& text :
         {"a;q=" + weight + ",b;q=" + weight + "0", "a;q=" + weight + "0,b;q=" + weight}) {
      std::error_code ec;
      const LanguagePreference preference = LocaleHelpers::MakeLanguagePreference(text, ec);
      EXPECT_EQ(Strings(preference.begin(), preference.end()), (Strings{"a", "b"})) << text;
    }
  }
}

TEST(MakeLanguagePreference, RejectsDefectiveTexts) {
  const char* const rows[] = {
      "",       "en;q=abc", "en;q=1e999", "en;x=1",  "en;q=1;x=2", "en;",
      "en_US!", "e n",      ",",          "en, ,fr", "en;q",       "en;=1",
      ";en",    "; ;q=1",   "en;q=1=2",   "en;q= ",  "de,en;q=x",
  };
  for (const char* text : rows) {
    std::error_code ec;
    EXPECT_TRUE(LocaleHelpers::MakeLanguagePreference(text, ec).empty()) << text;
    EXPECT_EQ(ec, BadPreference()) << text;
  }
}

TEST(MakeLanguagePreference, CodeAlreadySetFailsAndStays) {
  std::error_code ec = std::make_error_code(std::errc::io_error);
  EXPECT_TRUE(LocaleHelpers::MakeLanguagePreference("en", ec).empty());
  EXPECT_EQ(ec, std::make_error_code(std::errc::io_error));
}

TEST(MakeLanguagePreference, WeightsIgnoreTheProcessLocale) {
  // Where a comma-decimal locale is installed, it must not change how "0.9" reads.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::error_code ec;
  const LanguagePreference preference =
      LocaleHelpers::MakeLanguagePreference("a;q=0.5,b;q=0.9", ec);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(Strings(preference.begin(), preference.end()), (Strings{"b", "a"}))
      << (switched ? "with a comma locale" : "in the C locale");
  EXPECT_FALSE(ec);
}

struct LookupRow {
  Strings requested;
  Strings available;
  const char* expected;
};

TEST(LocaleLookup, PicksTheBestAvailableLocale) {
  const LookupRow rows[] = {
      {{"de-de"}, {"en_US", "DE"}, "DE"},
      {{"en-us"}, {"en_US"}, "en_US"},
      {{"pt-br", "en"}, {"pt", "en"}, "pt"},
      {{"fr"}, {"en_US"}, ""},
      {{"fr"}, {}, ""},
      {{}, {"en_US"}, ""},
      {{"de", "*"}, {"de"}, ""},
      // Shortening, one subtag at a time.
      {{"de-ch"}, {"de"}, "de"},
      {{"zh-hant-x-tw"}, {"zh-hant-x", "zh-hant"}, "zh-hant"},
      {{"de_at-1996"}, {"de"}, "de"},
      {{"de_at-1996"}, {"de-AT"}, "de-AT"},
      {{"x-lang"}, {"x"}, ""},
      {{"x_lang"}, {"x"}, "x"},
      // Exact matches of a later range lose to a shortened earlier one.
      {{"en-gb", "fr"}, {"fr", "en"}, "en"},
      // The first available spelling that matches wins.
      {{"en-us"}, {"EN_us", "en-US"}, "EN_us"},
      // While a "-" is left, the last one is the cut and "_" after it is no cut point.
      {{"zh-hant_tw"}, {"zh_hant", "zh"}, "zh"},
      {{"ab_cd-ef_gh"}, {"ab_cd-ef", "AB-CD"}, "AB-CD"},
      {{"zh_hant-tw"}, {"zh_HANT"}, "zh_HANT"},
      {{"x_lang-y"}, {"x"}, "x"},
      // Without "-" the last "_" is the cut, one-character subtags included.
      {{"de_a_b"}, {"de_a", "de"}, "de"},
      {{"de_at_b"}, {"de_at"}, "de_at"},
      {{"a_b_c"}, {"a_b", "a"}, "a"},
      // Trailing and leading separators.
      {{"de-"}, {"de"}, "de"},
      {{"de_"}, {"de"}, "de"},
      {{"de--"}, {"de-"}, "de-"},
      {{"de__"}, {"de", "de_"}, "de_"},
      {{"a-b-"}, {"a"}, "a"},
      {{"a-b"}, {"a"}, ""},
      {{"-de"}, {"de", "-"}, ""},
      {{"_de"}, {"de", "_"}, ""},
      // A range that shortens to nothing hands over to the next one.
      {{"q_r", "de-ch_x"}, {"q", "de"}, "q"},
      {{"q-r", "de-ch_x"}, {"q", "de"}, "de"},
  };
  for (const LookupRow& row : rows) {
    EXPECT_EQ(LocaleHelpers::Lookup(row.requested, row.available), row.expected)
        << (row.requested.empty() ? std::string("(none)") : row.requested.front());
  }
}

struct LongRangeRow {
  const char* subtag;  // separator included
  std::size_t repeats;
  const char* tail;
  Strings available;
  const char* expected;
};

TEST(LocaleLookup, ShortensLongRangesAllTheWay) {
  const LongRangeRow rows[] = {
      {"AB_", 21846, "", {"ab_ab", "fr"}, "ab_ab"},
      {"AB_", 21846, "", {"ab", "fr"}, "ab"},
      {"ab-", 21846, "ab", {"ab_AB", "fr"}, "ab_AB"},
      {"ab-", 21846, "", {"ab", "fr"}, "ab"},
      // One-character subtags go two at a time, so the count of them decides the end.
      {"a_", 32768, "a", {"a_a", "a", "fr"}, "a"},
      {"a_", 32767, "a", {"a_a", "a", "fr"}, "a_a"},
      {"x-", 32768, "x", {"x", "fr"}, "x"},
      {"x-", 32767, "x", {"x", "fr"}, "fr"},
      {"x-", 32768, "", {"x", "fr"}, "x"},
      // A range whose shortened forms are not available hands over to the next one.
      {"ab_", 21846, "", {"ab-ab-ab-a", "fr"}, "fr"},
  };
  for (const LongRangeRow& row : rows) {
    std::string text;
    for (std::size_t i = 0; i < row.repeats; ++i) {
      text += row.subtag;
    }
    text += row.tail;
    const std::size_t length = text.size();
    text += ",fr";
    std::error_code ec;
    const LanguagePreference preference = LocaleHelpers::MakeLanguagePreference(text, ec);
    ASSERT_EQ(preference.size(), 2u) << row.subtag << row.repeats;
    EXPECT_EQ(preference.front().size(), length) << row.subtag << row.repeats;
    EXPECT_EQ(LocaleHelpers::Lookup(preference, row.available), row.expected)
        << row.subtag << row.repeats << row.tail;
  }
}

TEST(LocaleHelpers, DefaultNames) {
  EXPECT_EQ(LocaleHelpers::anyLocale(), "*");
  EXPECT_EQ(LocaleHelpers::anyLocaleChar(), '*');
  EXPECT_EQ(LocaleHelpers::defaultLocale(), "en_US");
  EXPECT_EQ(LocaleHelpers::defaultFmtLocale(), "C");
  EXPECT_EQ(LocaleHelpers::defaultTimezone(), "Etc/UTC");
}

}  // namespace
