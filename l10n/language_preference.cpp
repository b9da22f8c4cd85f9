#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_helpers.hpp>

#include <kest/foundation/strings.hpp>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "foundation/detail/c_locale.hpp"

namespace Kest {
namespace L10n {
namespace {

// The "C" locale as an object, so that weights read "." as the decimal point whatever
// locale the host process runs in.
class CNumericLocale {
 public:
  CNumericLocale() : locale_(newlocale(LC_NUMERIC_MASK, "C", locale_t())) {}
  ~CNumericLocale() {
    if (locale_ != locale_t()) {
      freelocale(locale_);
    }
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

  locale_t get() const { return locale_; }

 private:
  locale_t locale_;
};

// Up to this many non-empty parts are kept by `SplitParts`; one more means "too many".
constexpr std::size_t kMaxParts = 3;

struct Parts {
  boost::string_view part[kMaxParts];
  std::size_t count = 0;
};

// The non-empty pieces of `text` between the `separator` characters; counting stops
// at kMaxParts.
Parts SplitParts(boost::string_view text, char separator) {
  Parts parts;
  while (!text.empty() && parts.count < kMaxParts) {
    const std::size_t found = std::min(text.find(separator), text.size());
    if (found != 0) {
      parts.part[parts.count++] = text.substr(0, found);
    }
    text.remove_prefix(std::min(found + 1, text.size()));
  }
  return parts;
}

bool IsRangeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || detail::IsCDigit(c) || c == '*' ||
         c == '-' || c == '_';
}

// strtod's reading of the weight: the longest number at the start, the rest ignored.
bool ReadWeight(boost::string_view text, double& weight) {
  static const CNumericLocale cLocale;
  const std::string terminated(text.data(), text.size());
  char* end = nullptr;
  const int savedErrno = errno;
  errno = 0;
  const double value = strtod_l(terminated.c_str(), &end, cLocale.get());
  const bool ok = end != terminated.c_str() && errno != ERANGE;
  errno = savedErrno;
  if (ok) {
    weight = value;
  }
  return ok;
}

struct WeightedRange {
  boost::string_view range;
  double weight;
};

// One comma-separated piece: "range" or "range;q=weight". False on any defect.
bool ParsePiece(boost::string_view piece, WeightedRange& out) {
  piece = Trim(piece, TrimBoth);
  const Parts parts = SplitParts(piece, ';');
  const bool hasSemicolon = piece.find(';') != boost::string_view::npos;
  if (parts.count == 0 || parts.count > 2 || (parts.count == 1 && hasSemicolon)) {
    return false;
  }
  out.range = Trim(parts.part[0], TrimEnd);
  // A range of blanks only (" ;q=1" inside a piece) would leave nothing to match.
  if (out.range.empty() || !std::all_of(out.range.begin(), out.range.end(), IsRangeChar)) {
    return false;
  }
  out.weight = 1.0;
  if (parts.count == 1) {
    return true;
  }
  const Parts assignment = SplitParts(parts.part[1], '=');
  if (assignment.count != 2) {
    return false;
  }
  const boost::string_view key = Trim(assignment.part[0], TrimBoth);
  if (key.empty() || (key.front() != 'q' && key.front() != 'Q')) {
    return false;
  }
  return ReadWeight(assignment.part[1], out.weight);
}

bool IsAnyRange(boost::string_view range) {
  return range.size() == 1 && range.front() == LocaleHelpers::anyLocaleChar();
}

// Higher weights first, a NaN weight after every number; a strict weak ordering.
bool HeavierThan(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) {
    return !std::isnan(a) && std::isnan(b);
  }
  return a > b;
}

// Ranges other than "*" first, then by weight, then the longer range first.
bool PreferredOver(const WeightedRange& a, const WeightedRange& b) {
  const bool anyA = IsAnyRange(a.range);
  const bool anyB = IsAnyRange(b.range);
  if (anyA != anyB) {
    return anyB;
  }
  if (HeavierThan(a.weight, b.weight)) {
    return true;
  }
  if (HeavierThan(b.weight, a.weight)) {
    return false;
  }
  return a.range.size() > b.range.size();
}

}  // namespace

LanguagePreference LocaleHelpers::MakeLanguagePreference(boost::string_view text,
                                                         std::error_code& ec) {
  std::vector<WeightedRange> ranges;
  while (!text.empty()) {
    const std::size_t comma = std::min(text.find(','), text.size());
    const boost::string_view piece = text.substr(0, comma);
    text.remove_prefix(std::min(comma + 1, text.size()));
    if (piece.empty()) {
      continue;
    }
    WeightedRange parsed{};
    if (!ParsePiece(piece, parsed)) {
      ec = make_error_code(L10nErrc::BadLanguagePreference);
    }
    if (ec) {
      return {};
    }
    ranges.push_back(parsed);
  }
  if (ranges.empty()) {
    ec = make_error_code(L10nErrc::BadLanguagePreference);
    return {};
  }
  std::stable_sort(ranges.begin(), ranges.end(), PreferredOver);
  LanguagePreference result;
  result.reserve(ranges.size());
  for (const WeightedRange& range : ranges) {
    result.emplace_back(range.range.data(), range.range.size());
    InplaceLower(result.back());
  }
  return result;
}

}  // namespace L10n
}  // namespace Kest
