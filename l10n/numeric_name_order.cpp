#include <kest/l10n/map_values_range.hpp>

#include <cstdint>
#include <limits>

#include "foundation/detail/c_locale.hpp"

namespace Kest {
namespace L10n {
namespace {

// `std::stol` on a 32-bit long: blanks, a sign, digits; false when no digit starts the
// text or the number does not fit.
bool ReadNumber(boost::string_view text, std::int64_t& number) {
  std::size_t pos = 0;
  while (pos < text.size() && Kest::detail::IsCSpace(text[pos])) {
    ++pos;
  }
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos == text.size() || !Kest::detail::IsCDigit(text[pos])) {
    return false;
  }
  constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
  std::int64_t value = 0;
  for (; pos < text.size() && Kest::detail::IsCDigit(text[pos]); ++pos) {
    value = value * 10 + (text[pos] - '0');
    if (value > kLimit) {
      return false;
    }
  }
  number = negative ? -value : value;
  return number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool NumericNameOrder(boost::string_view a, boost::string_view b) {
  std::int64_t numberA = 0;
  std::int64_t numberB = 0;
  const bool readA = ReadNumber(a, numberA);
  const bool readB = ReadNumber(b, numberB);
  if (readA != readB) {
    return readA;
  }
  return readA ? numberA < numberB : a < b;
}

}  // namespace L10n
}  // namespace Kest
