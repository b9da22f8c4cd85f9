#include <kest/l10n/locale_helpers.hpp>

#include <algorithm>

namespace Kest {
namespace L10n {
namespace {

constexpr char kAnyLocale[] = "*";
constexpr char kDefaultLocale[] = "en_US";
constexpr char kDefaultFmtLocale[] = "C";
constexpr char kDefaultTimezone[] = "Etc/UTC";

bool IsSeparator(char c) { return c == '-' || c == '_'; }

// Same length; per position both separators, or equal bytes once bit 0x20 is set.
bool TagsMatch(boost::string_view a, boost::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(IsSeparator(a[i]) && IsSeparator(b[i])) && (a[i] | 0x20) != (b[i] | 0x20)) {
      return false;
    }
  }
  return true;
}

// The candidate without its last subtag; a one-character subtag left at the end goes with
// it ("zh-hant-x-tw" gives "zh-hant"). Empty when nothing is left to try. `hyphenFree` is
// false for a new range and set once a candidate has no "-", which then holds for every
// shorter one: the "-" search is not repeated, so shortening a range all the way reads
// each of its characters a bounded number of times.
boost::string_view Shorten(boost::string_view candidate, bool& hyphenFree) {
  std::size_t cut = hyphenFree ? boost::string_view::npos : candidate.rfind('-');
  if (cut == boost::string_view::npos) {
    hyphenFree = true;
    cut = candidate.rfind('_');
    if (cut == boost::string_view::npos) {
      return {};
    }
  } else if (cut == 1) {
    // "x-..." and "i-..." ranges have no shorter form.
    return {};
  }
  if (cut > 1 && IsSeparator(candidate[cut - 2])) {
    cut -= 2;
  }
  return candidate.substr(0, cut);
}

}  // namespace

TimezoneSpec::TimezoneSpec(boost::string_view timeZone)
    : timeZone_(timeZone.data(), timeZone.size()) {}

boost::string_view LocaleHelpers::anyLocale() { return kAnyLocale; }
char LocaleHelpers::anyLocaleChar() { return kAnyLocale[0]; }
boost::string_view LocaleHelpers::defaultLocale() { return kDefaultLocale; }
boost::string_view LocaleHelpers::defaultFmtLocale() { return kDefaultFmtLocale; }
boost::string_view LocaleHelpers::defaultTimezone() { return kDefaultTimezone; }

std::string LocaleHelpers::Lookup(const std::vector<std::string>& requested,
                                  const std::vector<std::string>& available) {
  if (available.empty() || requested.empty() || requested.back() == anyLocale()) {
    return {};
  }
  std::size_t longest = 0;
  for (const std::string& locale : available) {
    longest = std::max(longest, locale.size());
  }
  for (const std::string& range : requested) {
    bool hyphenFree = false;
    for (boost::string_view candidate = range; !candidate.empty();
         candidate = Shorten(candidate, hyphenFree)) {
      // Longer than every available name, so none can match.
      if (candidate.size() > longest) {
        continue;
      }
      for (const std::string& locale : available) {
        if (TagsMatch(candidate, locale)) {
          return locale;
        }
      }
    }
  }
  return {};
}

}  // namespace L10n
}  // namespace Kest
