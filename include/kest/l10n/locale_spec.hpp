#pragma once

#include <kest/export.hpp>
#include <kest/l10n/locale_helpers.hpp>

#include <memory>
#include <system_error>

namespace Kest {
namespace Core {
class ExecutionContext;
}  // namespace Core

namespace L10n {

// The languages and formats of one call: the message-language preference, the preference
// for number and date formats, and the time zone. Shared as a pointer to const once
// built, then never changed, so any number of threads may read it.
class KEST_API LocaleSpec {
 public:
  // "en_US" messages, "C" formats, "Etc/UTC"; the two codes record how reading the two
  // default preferences went.
  LocaleSpec();
  // Both codes cleared.
  LocaleSpec(const LanguagePreference& messageLocales, const LanguagePreference& formatLocales,
             const TimezoneSpec& timeZone);
  LocaleSpec(const LocaleSpec& other) = default;
  LocaleSpec(LocaleSpec&& other) noexcept = default;
  LocaleSpec& operator=(const LocaleSpec& other) = default;
  LocaleSpec& operator=(LocaleSpec&& other) noexcept = default;
  ~LocaleSpec() = default;

  std::error_code messageLocalesError;
  std::error_code formatLocalesError;
  LanguagePreference messageLocales;
  LanguagePreference formatLocales;
  TimezoneSpec timeZone;
};

// Builds a call's locale specification from its execution context. Stateless.
struct KEST_API LocaleSpecHelpers {
  // Reads "accept-language", "format-locale" (else the accept-language text) and
  // "timezone" from the application context; empty texts count as absent, and absent
  // settings take the defaults. When either preference is bad, or `ec` already held a
  // code, `ec` holds it and the result is the default specification. A null context reads
  // as one without settings. `ec` is never cleared.
  static std::shared_ptr<LocaleSpec> ExtractLocaleSpec(
      const std::shared_ptr<Core::ExecutionContext>& context, std::error_code& ec);
};

}  // namespace L10n
}  // namespace Kest
