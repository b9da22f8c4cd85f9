/*
 * Works out a caller's locale settings from the application context. Each setting is looked up and
 * replaced by a fallback when absent or empty before the language lists are parsed, because the
 * parser rejects empty text. The result holds either the settings so gathered or the plain
 * defaults.
 */
#include <kest/l10n/locale_spec.hpp>

#include <kest/core/execution_context.hpp>

namespace Kest {
namespace L10n {
namespace {

// Application-context keys of the caller's language, format locale and time zone.
constexpr char kAcceptLanguageKey[] = "accept-language";
constexpr char kFormatLocaleKey[] = "format-locale";
constexpr char kTimezoneKey[] = "timezone";

// The effective text of `key`, empty when absent.
boost::string_view Setting(const Core::ExecutionContext* context, const char* key) {
  if (context == nullptr) {
    return {};
  }
  const auto found = context->applicationContext.find(key);
  if (found == context->applicationContext.end()) {
    return {};
  }
  return found->second.effective();
}

boost::string_view Or(boost::string_view text, boost::string_view fallback) {
  return text.empty() ? fallback : text;
}

}  // namespace

// The defaults pass through the same parser as caller text and so come out lower-cased: "en_US" is
// stored as "en_us".
LocaleSpec::LocaleSpec()
    : messageLocales(LocaleHelpers::MakeLanguagePreference(LocaleHelpers::defaultLocale(),
                                                           messageLocalesError)),
      formatLocales(LocaleHelpers::MakeLanguagePreference(LocaleHelpers::defaultFmtLocale(),
                                                          formatLocalesError)),
      timeZone(LocaleHelpers::defaultTimezone()) {}

LocaleSpec::LocaleSpec(const LanguagePreference& messages, const LanguagePreference& formats,
                       const TimezoneSpec& zone)
    : messageLocales(messages), formatLocales(formats), timeZone(zone) {}

// Never returns null, and a null context gives the defaults. `ec` is not cleared here, so a code
// already set on entry also yields the default spec.
std::shared_ptr<LocaleSpec> LocaleSpecHelpers::ExtractLocaleSpec(
    const std::shared_ptr<Core::ExecutionContext>& context, std::error_code& ec) {
  const Core::ExecutionContext* settings = context.get();
  const boost::string_view acceptLanguage = Setting(settings, kAcceptLanguageKey);
  const boost::string_view messageText = Or(acceptLanguage, LocaleHelpers::defaultLocale());
  // The accepted language stands in for a missing format locale: with only "de-DE" given, both
  // lists hold "de-de".
  const boost::string_view formatText = Or(Or(Setting(settings, kFormatLocaleKey), acceptLanguage),
                                           LocaleHelpers::defaultFmtLocale());
  const boost::string_view zoneText =
      Or(Setting(settings, kTimezoneKey), LocaleHelpers::defaultTimezone());
  LanguagePreference messages = LocaleHelpers::MakeLanguagePreference(messageText, ec);
  LanguagePreference formats = LocaleHelpers::MakeLanguagePreference(formatText, ec);
  // One malformed language text discards all three settings, the time zone included.
  if (ec) {
    return std::make_shared<LocaleSpec>();
  }
  return std::make_shared<LocaleSpec>(messages, formats, TimezoneSpec(zoneText));
}

}  // namespace L10n
}  // namespace Kest
