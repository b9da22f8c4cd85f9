/*
 * Implements an enumeration whose unrecognised members carry text. A DateTimeFormat is either a
 * predefined format or _UNKNOWN with a pattern; Enum stores and compares both parts, and name()
 * turns them back into text.
 */
#include <kest/l10n/date_time_format.hpp>

namespace Kest {

Enum::Enum(int value) : value_(value) {}

Enum::Enum(int value, const std::string& unknownStr) : value_(value), unknownStr_(unknownStr) {}

bool Enum::operator==(const Enum& other) const { return compare(other) == 0; }
bool Enum::operator!=(const Enum& other) const { return compare(other) != 0; }
bool Enum::operator<(const Enum& other) const { return compare(other) < 0; }
bool Enum::operator>(const Enum& other) const { return compare(other) > 0; }

// The text breaks ties, so two patterns, which share _UNKNOWN, are equal only when their text is.
int Enum::compare(const Enum& other) const {
  if (value_ != other.value_) {
    return value_ < other.value_ ? -1 : 1;
  }
  return unknownStr_.compare(other.unknownStr_);
}

namespace L10n {

// Indexed by enumerator value, so the order must follow the enumeration.
const char* const DateTimeFormat::Strings::values[14] = {
    "SHORT_DATE",     "MED_DATE",       "LONG_DATE", "FULL_DATE",       "SHORT_TIME",
    "MED_TIME",       "LONG_TIME",      "FULL_TIME", "SHORT_DATE_TIME", "MED_DATE_TIME",
    "LONG_DATE_TIME", "FULL_DATE_TIME", "_UNKNOWN",  nullptr,
};

DateTimeFormat::DateTimeFormat() : Enum(_UNKNOWN) {}

// Numbers out of range, such as -1, become _UNKNOWN without text, the same value as the default
// constructor gives.
DateTimeFormat::DateTimeFormat(int value)
    : Enum(value >= SHORT_DATE && value <= _UNKNOWN ? value : _UNKNOWN) {}

DateTimeFormat::DateTimeFormat(const EnumType& value) : Enum(value) {}

DateTimeFormat::DateTimeFormat(const std::string& pattern) : Enum(_UNKNOWN, pattern) {}

std::string DateTimeFormat::name() const {
  if (value() == _UNKNOWN && !unknownStr().empty()) {
    return unknownStr();
  }
  // The EnumType constructor does not clamp, so the index is checked here.
  const bool named = value() >= SHORT_DATE && value() <= _UNKNOWN;
  return Strings::values[named ? value() : _UNKNOWN];
}

}  // namespace L10n
}  // namespace Kest
