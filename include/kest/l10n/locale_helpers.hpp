#pragma once

#include <kest/export.hpp>

#include <boost/utility/string_view.hpp>

#include <string>
#include <system_error>
#include <vector>

namespace Kest {
namespace L10n {

// A caller's language ranges, most preferred first, lower-cased and without weights, as
// `LocaleHelpers::MakeLanguagePreference` reads them from Accept-Language text. Usable
// wherever a vector of strings is expected. A value type.
class LanguagePreference : public std::vector<std::string> {
 public:
  using std::vector<std::string>::vector;
};

// The time zone of one call. Only a name: the library hands it to the host's date-time
// formatter and never reads it. A value type.
class KEST_API TimezoneSpec {
 public:
  explicit TimezoneSpec(boost::string_view timeZone);
  TimezoneSpec(const TimezoneSpec& other) = default;
  TimezoneSpec(TimezoneSpec&& other) noexcept = default;
  TimezoneSpec& operator=(const TimezoneSpec& other) = default;
  TimezoneSpec& operator=(TimezoneSpec&& other) noexcept = default;
  ~TimezoneSpec() = default;

  const std::string& timeZone() const noexcept { return timeZone_; }

 private:
  std::string timeZone_;
};

// Accept-Language negotiation and the library's default locale names. Stateless; every
// function may run in any number of threads at once.
struct KEST_API LocaleHelpers {
  static boost::string_view anyLocale();
  static char anyLocaleChar();
  static boost::string_view defaultLocale();
  static boost::string_view defaultFmtLocale();
  static boost::string_view defaultTimezone();

  // Reads Accept-Language text ("de-CH,de;q=0.9,*;q=0.1"): ranges ordered by weight (ties:
  // the longer range first, then text order), "*" ranges last, lower-cased. Weights use "."
  // as the decimal point. A defect anywhere, an empty text, or a code already in `ec`
  // gives an empty preference; `ec` then holds L10nErrc::BadLanguagePreference (or the
  // code it held). `ec` is never cleared.
  static LanguagePreference MakeLanguagePreference(boost::string_view text, std::error_code& ec);

  // The entry of `available` (as spelled there) that best matches `requested`: each range
  // in turn, shortened subtag by subtag, is compared ignoring ASCII case and treating "-"
  // and "_" alike. Empty when nothing matches or when the last range is "*" (the caller
  // takes any locale, which is the caller's fallback). Time grows linearly with the
  // ranges' length, however long a range is.
  static std::string Lookup(const std::vector<std::string>& requested,
                            const std::vector<std::string>& available);
};

}  // namespace L10n
}  // namespace Kest
