#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_helpers.hpp>

#include <kest/foundation/strings.hpp>

#include <boost/container/small_vector.hpp>

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>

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

// The first `c` in `text`, or its size. A plain loop: header pieces are a few bytes long,
// shorter than what a memchr call pays for (the Negotiate benchmark rows).
std::size_t FindChar(boost::string_view text, char c) {
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] != c) {
    ++pos;
  }
  return pos;
}

// The non-empty pieces of `text` between the `separator` characters; counting stops
// at kMaxParts.
Parts SplitParts(boost::string_view text, char separator) {
  Parts parts;
  while (!text.empty() && parts.count < kMaxParts) {
    const std::size_t found = FindChar(text, separator);
    if (found != 0) {
      parts.part[parts.count++] = text.substr(0, found);
    }
    text.remove_prefix(std::min(found + 1, text.size()));
  }
  return parts;
}

bool IsRangeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || Kest::detail::IsCDigit(c) ||
         c == '*' || c == '-' || c == '_';
}

// Plain decimals such as "0.9" are read without strtod (the Negotiate benchmark rows):
// with at most 15 digits both the digits and the power of ten are exact doubles, so one
// division rounds exactly as strtod does.
constexpr std::size_t kMaxExactDigits = 15;

bool ReadPlainDecimal(boost::string_view text, double& weight) {
  std::uint64_t digits = 0;
  std::size_t count = 0;
  std::size_t fraction = 0;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (Kest::detail::IsCDigit(c) && count < kMaxExactDigits) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
      fraction += point ? 1 : 0;
    } else {
      return false;
    }
  }
  if (count == 0) {
    return false;
  }
  static constexpr double kPowers[kMaxExactDigits + 1] = {
      1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  weight = static_cast<double>(digits) / kPowers[fraction];
  return true;
}

// strtod's reading of the weight: the longest number at the start, the rest ignored.
bool ReadWeight(boost::string_view text, double& weight) {
  if (ReadPlainDecimal(text, weight)) {
    return true;
  }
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
  const bool hasSemicolon = FindChar(piece, ';') != piece.size();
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

// Stable insertion sort for the few ranges of real headers, where `std::stable_sort`
// would allocate its buffer (the Negotiate benchmark rows); long lists take the library's.
constexpr std::size_t kInsertionSortRanges = 16;

template <class Ranges>
void SortByPreference(Ranges& ranges) {
  if (ranges.size() > kInsertionSortRanges) {
    std::stable_sort(ranges.begin(), ranges.end(), PreferredOver);
    return;
  }
  for (std::size_t i = 1; i < ranges.size(); ++i) {
    const WeightedRange moving = ranges[i];
    std::size_t j = i;
    for (; j > 0 && PreferredOver(moving, ranges[j - 1]); --j) {
      ranges[j] = ranges[j - 1];
    }
    ranges[j] = moving;
  }
}

}  // namespace

LanguagePreference LocaleHelpers::MakeLanguagePreference(boost::string_view text,
                                                         std::error_code& ec) {
  boost::container::small_vector<WeightedRange, kInsertionSortRanges> ranges;
  while (!text.empty()) {
    const std::size_t comma = FindChar(text, ',');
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
  SortByPreference(ranges);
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
