/*
 * Holds the callbacks that turn values and message ids into text, and supplies plain defaults for
 * them. The call operators hand a number or date-time to the matching formatter with the format
 * locales of the spec, while message formatting also fetches templates through the template
 * callback. The defaults ignore the requested locale.
 */
#include <kest/l10n/localizer.hpp>

#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_spec.hpp>

#include <charconv>
#include <cstdio>

namespace Kest {
namespace L10n {

// Fails for each id, and Render answers this code with an empty string. It is not reached for a
// message with its own template in the default locale.
std::string DefaultMessageTemplateCb(const std::string& id, boost::string_view,
                                     std::error_code& ec) {
  ec = make_error_code(L10nErrc::NoTemplateSource);
  return id;
}

std::string DefaultIntegerFormatter(long long value, const LanguagePreference&, std::error_code&) {
  // 24 characters hold the longest 64-bit value, -9223372036854775808 with 20, so the conversion
  // cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return std::string(digits, result.ptr);
}

std::string DefaultDoubleFormatter(double value, long long, const LanguagePreference&,
                                   std::error_code&) {
  // printf's own "%f", so that the decimal separator follows the C library's locale.
  char small[64];
  const int length = std::snprintf(small, sizeof small, "%f", value);
  if (length < 0) {
    return {};
  }
  // snprintf returns the length without the terminator: 2.5 gives "2.500000" and 8, while 1e300
  // gives 308 and needs the larger buffer, whose extra byte for the terminator is popped again.
  if (static_cast<std::size_t>(length) < sizeof small) {
    return std::string(small, static_cast<std::size_t>(length));
  }
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(&large[0], large.size(), "%f", value);
  large.pop_back();
  return large;
}

// NamedText recognises this very function by its address and then reads value() directly without
// calling it, so a change here must be made there as well.
std::string DefaultDateTimeFormatter(const DateTime& value, DateTimeFormat, const TimezoneSpec&,
                                     const LanguagePreference&, std::error_code&) {
  return value.value();
}

Localizer::Localizer()
    : availableLocales_{std::string(LocaleHelpers::defaultLocale())},
      messageTemplateCb_(&DefaultMessageTemplateCb),
      argumentFormatter_{&DefaultIntegerFormatter, &DefaultDoubleFormatter,
                         &DefaultDateTimeFormatter} {}

Localizer::Localizer(const std::vector<std::string>& availableLocales,
                     const MessageTemplateCb& messageTemplateCb,
                     const ArgumentFormatter& argumentFormatter)
    : Localizer(availableLocales, messageTemplateCb, argumentFormatter, LocalizerSpec()) {}

Localizer::Localizer(const std::vector<std::string>& availableLocales,
                     const MessageTemplateCb& messageTemplateCb,
                     const ArgumentFormatter& argumentFormatter, const LocalizerSpec& spec)
    : availableLocales_(availableLocales),
      messageTemplateCb_(messageTemplateCb),
      argumentFormatter_(argumentFormatter),
      logger_(spec.logger) {}

Localizer::Localizer(const Localizer& other) = default;
Localizer::Localizer(Localizer&& other) noexcept = default;
Localizer& Localizer::operator=(const Localizer& other) = default;
Localizer& Localizer::operator=(Localizer&& other) noexcept = default;
Localizer::~Localizer() = default;

// The call operators do not test for this, and calling an empty std::function throws
// std::bad_function_call. The logger is not considered.
bool Localizer::empty() const {
  return availableLocales_.empty() || !messageTemplateCb_ || !argumentFormatter_.integerFormatter ||
         !argumentFormatter_.doubleFormatter || !argumentFormatter_.dateTimeFormatter;
}

std::string Localizer::operator()(long long value, const LocaleSpec& spec,
                                  std::error_code& ec) const {
  return argumentFormatter_.integerFormatter(value, spec.formatLocales, ec);
}

std::string Localizer::operator()(double value, long long precision, const LocaleSpec& spec,
                                  std::error_code& ec) const {
  return argumentFormatter_.doubleFormatter(value, precision, spec.formatLocales, ec);
}

std::string Localizer::operator()(const DateTime& value, DateTimeFormat format,
                                  const LocaleSpec& spec, std::error_code& ec) const {
  return argumentFormatter_.dateTimeFormatter(value, std::move(format), spec.timeZone,
                                              spec.formatLocales, ec);
}

}  // namespace L10n
}  // namespace Kest
