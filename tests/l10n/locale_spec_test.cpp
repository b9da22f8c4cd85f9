/*
 * Checks how locale settings in an execution context become a specification of message locales,
 * format locales and time zone. Each test builds a context from a small map, extracts the
 * specification and compares its parts with plain string lists. Absent settings fall back to
 * defaults, and a setting that cannot be parsed sends the whole specification back to them, with
 * the error code telling the caller.
 */
#include <kest/core/execution_context.hpp>
#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_spec.hpp>

#include <gtest/gtest.h>

#include <boost/optional.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using Kest::L10n::LocaleSpec;
using Kest::L10n::LocaleSpecHelpers;
using Strings = std::vector<std::string>;

// Copies the ranges in order of preference, so that they compare with a plain list.
Strings Of(const Kest::L10n::LanguagePreference& preference) {
  return Strings(preference.begin(), preference.end());
}

struct Setting {
  std::string base;
  // None means no override, whereas an empty string is an override that replaces the base with
  // nothing.
  boost::optional<std::string> overrideValue;
};

// Creates an entry for each named setting only, so a key left out of the map is truly absent from
// the context.
std::shared_ptr<Kest::Core::ExecutionContext> ContextWith(
    const std::map<std::string, Setting>& settings) {
  auto context = std::make_shared<Kest::Core::ExecutionContext>();
  for (const auto& setting : settings) {
    auto& entry = context->applicationContext[setting.first];
    entry.base = setting.second.base;
    entry.overrideValue = setting.second.overrideValue;
  }
  return context;
}

// The locales come out in lower case, as parsed preferences do, while the time zone keeps its
// spelling.
TEST(LocaleSpec, Defaults) {
  const LocaleSpec spec;
  EXPECT_EQ(Of(spec.messageLocales), Strings{"en_us"});
  EXPECT_EQ(Of(spec.formatLocales), Strings{"c"});
  EXPECT_EQ(spec.timeZone.timeZone(), "Etc/UTC");
  EXPECT_FALSE(spec.messageLocalesError);
  EXPECT_FALSE(spec.formatLocalesError);
}

struct ExtractRow {
  const char* name;
  std::map<std::string, Setting> settings;
  Strings messages;
  Strings formats;
  const char* zone;
};

// Format locales come from their own setting if it has text, otherwise from the languages, and "c"
// is left when both are missing. An override counts even when empty: base "de" with an empty
// override acts as if no language were given. The time zone text is passed on unchecked.
TEST(ExtractLocaleSpec, ReadsTheApplicationContext) {
  const ExtractRow rows[] = {
      {"no settings", {}, {"en_us"}, {"c"}, "Etc/UTC"},
      {"languages only",
       {{"accept-language", {"de-DE,en;q=0.5", {}}}},
       {"de-de", "en"},
       {"de-de", "en"},
       "Etc/UTC"},
      {"format locale only", {{"format-locale", {"fr-FR", {}}}}, {"en_us"}, {"fr-fr"}, "Etc/UTC"},
      {"empty override hides the base",
       {{"accept-language", {"de", std::string()}}},
       {"en_us"},
       {"c"},
       "Etc/UTC"},
      {"override wins",
       {{"accept-language", {"de", std::string("fr")}}, {"format-locale", {"", {}}}},
       {"fr"},
       {"fr"},
       "Etc/UTC"},
      {"any time zone text", {{"timezone", {"Not/A Zone!", {}}}}, {"en_us"}, {"c"}, "Not/A Zone!"},
      {"keys are case-sensitive", {{"Accept-Language", {"de", {}}}}, {"en_us"}, {"c"}, "Etc/UTC"},
  };
  for (const ExtractRow& row : rows) {
    std::error_code ec;
    const auto spec = LocaleSpecHelpers::ExtractLocaleSpec(ContextWith(row.settings), ec);
    EXPECT_FALSE(ec) << row.name;
    EXPECT_EQ(Of(spec->messageLocales), row.messages) << row.name;
    EXPECT_EQ(Of(spec->formatLocales), row.formats) << row.name;
    EXPECT_EQ(spec->timeZone.timeZone(), row.zone) << row.name;
  }
}

// There is no partial result: in the second row "de" is valid, but the bad format locale discards
// it too. A code set before the call counts as a failure and is kept as it was.
TEST(ExtractLocaleSpec, FailureGivesTheDefaultSpecification) {
  const std::error_code bad = make_error_code(Kest::L10n::L10nErrc::BadLanguagePreference);
  const struct {
    const char* name;
    std::map<std::string, Setting> settings;
    std::error_code before;
    std::error_code after;
  } rows[] = {
      {"bad languages", {{"accept-language", {"de;q=x", {}}}}, {}, bad},
      {"bad format locale",
       {{"accept-language", {"de", {}}}, {"format-locale", {"f r", {}}}},
       {},
       bad},
      {"code already set",
       {{"accept-language", {"de", {}}}},
       std::make_error_code(std::errc::io_error),
       std::make_error_code(std::errc::io_error)},
  };
  for (const auto& row : rows) {
    // Starts from the row's own code, since an earlier failure would otherwise spill into the next
    // row.
    std::error_code ec = row.before;
    const auto spec = LocaleSpecHelpers::ExtractLocaleSpec(ContextWith(row.settings), ec);
    EXPECT_EQ(ec, row.after) << row.name;
    EXPECT_EQ(Of(spec->messageLocales), Strings{"en_us"}) << row.name;
    EXPECT_EQ(Of(spec->formatLocales), Strings{"c"}) << row.name;
    EXPECT_EQ(spec->timeZone.timeZone(), "Etc/UTC") << row.name;
  }
}

TEST(ExtractLocaleSpec, EachCallMakesANewSpecification) {
  const auto context = ContextWith({});
  std::error_code ec;
  // Both results stay alive until the comparison is done, so different addresses prove two
  // separate objects.
  EXPECT_NE(LocaleSpecHelpers::ExtractLocaleSpec(context, ec),
            LocaleSpecHelpers::ExtractLocaleSpec(context, ec));
  // A null context is accepted and read as one without settings, which is not an error.
  EXPECT_EQ(Of(LocaleSpecHelpers::ExtractLocaleSpec(nullptr, ec)->messageLocales),
            Strings{"en_us"});
  EXPECT_FALSE(ec);
}

}  // namespace
