#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localizer.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Kest::L10n::ArgumentFormatter;
using Kest::L10n::DateTimeFormat;
using Kest::L10n::LocaleSpec;
using Kest::L10n::Localizer;

Kest::DateTime At(const std::string& text) {
  Kest::DateTime value;
  EXPECT_TRUE(Kest::DateTime::Create(text, value)) << text;
  return value;
}

TEST(Localizer, DefaultFormatters) {
  const Localizer localizer;
  const LocaleSpec spec;
  std::error_code ec;
  EXPECT_EQ(localizer(-42LL, spec, ec), "-42");
  EXPECT_EQ(localizer(LLONG_MIN, spec, ec), "-9223372036854775808");
  EXPECT_EQ(localizer(LLONG_MAX, spec, ec), "9223372036854775807");
  EXPECT_EQ(localizer(2.5, 1, spec, ec), "2.500000");
  EXPECT_EQ(localizer(-0.0000004, 9, spec, ec), "-0.000000");
  EXPECT_EQ(localizer(1e300, 2, spec, ec).size(), 301u + 7u);
  const Kest::DateTime when = At("2024-02-29T23:59:58.123Z");
  for (const DateTimeFormat& format :
       {DateTimeFormat(DateTimeFormat::SHORT_DATE), DateTimeFormat(std::string("yyyy"))}) {
    EXPECT_EQ(localizer(when, format, spec, ec), "2024-02-29T23:59:58.123Z");
  }
  EXPECT_FALSE(ec);
}

TEST(Localizer, ValueOperatorsHandTheFormatLocalesAndZoneOn) {
  std::vector<std::string> seen;
  ArgumentFormatter formatter;
  formatter.integerFormatter = [&](long long value, const Kest::L10n::LanguagePreference& locales,
                                   std::error_code& ec) {
    seen.push_back(locales.front());
    ec = make_error_code(Kest::L10n::L10nErrc::FormatLocaleNotSupported);
    return std::to_string(value) + "!";
  };
  formatter.doubleFormatter = [&](double, long long precision,
                                  const Kest::L10n::LanguagePreference&, std::error_code&) {
    return std::to_string(precision);
  };
  formatter.dateTimeFormatter = [&](const Kest::DateTime&, DateTimeFormat format,
                                    const Kest::L10n::TimezoneSpec& zone,
                                    const Kest::L10n::LanguagePreference&, std::error_code&) {
    return format.name() + "@" + zone.timeZone();
  };
  const Localizer localizer({"de_DE"}, &Kest::L10n::DefaultMessageTemplateCb, formatter);
  const LocaleSpec spec({"de"}, {"fr-ch"}, Kest::L10n::TimezoneSpec("Europe/Zurich"));
  std::error_code ec;
  EXPECT_EQ(localizer(7LL, spec, ec), "7!");
  EXPECT_EQ(seen, std::vector<std::string>{"fr-ch"});
  EXPECT_EQ(ec, make_error_code(Kest::L10n::L10nErrc::FormatLocaleNotSupported));
  EXPECT_EQ(localizer(1.0, 4, spec, ec), "4");
  EXPECT_EQ(localizer(Kest::DateTime(), DateTimeFormat(DateTimeFormat::LONG_TIME), spec, ec),
            "LONG_TIME@Europe/Zurich");
}

TEST(Localizer, Empty) {
  const ArgumentFormatter full{&Kest::L10n::DefaultIntegerFormatter,
                               &Kest::L10n::DefaultDoubleFormatter,
                               &Kest::L10n::DefaultDateTimeFormatter};
  const Kest::L10n::MessageTemplateCb source = &Kest::L10n::DefaultMessageTemplateCb;
  ArgumentFormatter noDouble = full;
  noDouble.doubleFormatter = nullptr;
  EXPECT_FALSE(Localizer().empty());
  EXPECT_FALSE(Localizer({"en_US"}, source, full).empty());
  EXPECT_TRUE(Localizer({}, source, full).empty());
  EXPECT_TRUE(Localizer({"en_US"}, nullptr, full).empty());
  EXPECT_TRUE(Localizer({"en_US"}, source, noDouble).empty());
  Localizer source2;
  const Localizer target(std::move(source2));
  EXPECT_TRUE(source2.empty());
  EXPECT_FALSE(target.empty());
}

}  // namespace
