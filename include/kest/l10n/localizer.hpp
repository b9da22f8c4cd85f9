#pragma once

#include <kest/export.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/foundation/log.hpp>
#include <kest/l10n/date_time_format.hpp>
#include <kest/l10n/locale_helpers.hpp>

#include <boost/utility/string_view.hpp>

#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Kest {

class NamedMessageBuilder;
class PositionalMessageBuilder;

namespace L10n {

class LocaleSpec;

// Gives a message's template in one locale; reports a failure (an unknown identifier, say)
// in the error code. A `LocalizationBundle` has this shape.
using MessageTemplateCb = std::function<std::string(
    const std::string& id, boost::string_view locale, std::error_code& ec)>;

// The host's formatters of numbers and date-times, given the caller's format locales.
struct KEST_API ArgumentFormatter {
  std::function<std::string(long long value, const LanguagePreference& formatLocales,
                            std::error_code& ec)>
      integerFormatter;
  std::function<std::string(double value, long long precision,
                            const LanguagePreference& formatLocales, std::error_code& ec)>
      doubleFormatter;
  std::function<std::string(const DateTime& value, DateTimeFormat format,
                            const TimezoneSpec& timeZone, const LanguagePreference& formatLocales,
                            std::error_code& ec)>
      dateTimeFormatter;
};

// Further settings of a Localizer: the host's logger for localization failures; empty for
// none.
struct KEST_API LocalizerSpec {
  std::shared_ptr<Log::Logger> logger;
};

// The callbacks of a default Localizer. The template source always answers
// L10nErrc::NoTemplateSource, so messages fall back to their own English templates.
// Numbers are plain decimal, doubles "%f" (the precision is not used), date-times their
// ISO 8601 text; the formatters never report a failure.
KEST_API std::string DefaultMessageTemplateCb(const std::string& id, boost::string_view locale,
                                              std::error_code& ec);
KEST_API std::string DefaultIntegerFormatter(long long value,
                                             const LanguagePreference& formatLocales,
                                             std::error_code& ec);
KEST_API std::string DefaultDoubleFormatter(double value, long long precision,
                                            const LanguagePreference& formatLocales,
                                            std::error_code& ec);
KEST_API std::string DefaultDateTimeFormatter(const DateTime& value, DateTimeFormat format,
                                              const TimezoneSpec& timeZone,
                                              const LanguagePreference& formatLocales,
                                              std::error_code& ec);

// Renders localizable messages, numbers and date-times for one call's LocaleSpec: picks
// the message locale among its available locales, fetches the template, formats the
// arguments through the host's formatters and logs failures to the host's logger (at
// Debug). Holds no catalogue or locale rules of its own. Never changed once built: any
// number of threads may use one at once, so its callbacks must allow that too.
// Its callbacks, logger and log records run inside its operations and must not assign to
// or destroy the Localizer they serve; one shared as `std::shared_ptr<const Localizer>`
// cannot be changed. `MessageHelpers` hold their own reference to it, so a call-out may
// reset the request localizer's pointer while they run. Their exceptions pass through.
class KEST_API Localizer {
 public:
  // The one locale "en_US" with the default callbacks and no logger.
  Localizer();
  // Nothing is checked: an empty callback throws `std::bad_function_call` when it is
  // needed.
  Localizer(const std::vector<std::string>& availableLocales,
            const MessageTemplateCb& messageTemplateCb, const ArgumentFormatter& argumentFormatter);
  Localizer(const std::vector<std::string>& availableLocales,
            const MessageTemplateCb& messageTemplateCb, const ArgumentFormatter& argumentFormatter,
            const LocalizerSpec& spec);
  Localizer(const Localizer& other);
  // The source is left empty().
  Localizer(Localizer&& other) noexcept;
  Localizer& operator=(const Localizer& other);
  Localizer& operator=(Localizer&& other) noexcept;
  ~Localizer();

  // True when there is no locale or any callback is missing: such a Localizer cannot be
  // used.
  bool empty() const;

  const std::vector<std::string>& availableLocales() const { return availableLocales_; }
  const MessageTemplateCb& messageTemplateCb() const { return messageTemplateCb_; }
  const ArgumentFormatter& argumentFormatter() const { return argumentFormatter_; }
  std::shared_ptr<Log::Logger> logger() const { return logger_; }

  // The host's formatter on `spec`'s format locales (and time zone); whatever the
  // formatter stores in `ec` stays there.
  std::string operator()(long long value, const LocaleSpec& spec, std::error_code& ec) const;
  std::string operator()(double value, long long precision, const LocaleSpec& spec,
                         std::error_code& ec) const;
  std::string operator()(const DateTime& value, DateTimeFormat format, const LocaleSpec& spec,
                         std::error_code& ec) const;

  // The message in `spec`'s language. Failures leave their code in `ec` (never cleared)
  // and give a fallback text: empty without a template source, the identifier for an
  // unknown one, the template unchanged when a named placeholder has no argument. The
  // message must stay unchanged while it is formatted, by the callbacks as well.
  std::string formatString(const NamedMessageBuilder& message, const LocaleSpec& spec,
                           std::error_code& ec) const;
  std::string formatString(const PositionalMessageBuilder& message, const LocaleSpec& spec,
                           std::error_code& ec) const;

 private:
  std::vector<std::string> availableLocales_;
  MessageTemplateCb messageTemplateCb_;
  ArgumentFormatter argumentFormatter_;
  std::shared_ptr<Log::Logger> logger_;
};

}  // namespace L10n
}  // namespace Kest
