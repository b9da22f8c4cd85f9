#pragma once

#include <kest/export.hpp>

#include <cstdint>
#include <string>

namespace Kest {

// The base of the library's enumeration classes: a value and, for a value without a name
// of its own, a text that stands for it. Orders by value, then by text. A value type.
class KEST_API Enum {
 public:
  Enum(int value);
  Enum(int value, const std::string& unknownStr);
  Enum(const Enum& other) = default;
  // The source keeps its value and loses its text.
  Enum(Enum&& other) noexcept = default;
  Enum& operator=(const Enum& other) = default;
  Enum& operator=(Enum&& other) noexcept = default;
  ~Enum() = default;

  int value() const noexcept { return value_; }
  const std::string& unknownStr() const noexcept { return unknownStr_; }

  bool operator==(const Enum& other) const;
  bool operator!=(const Enum& other) const;
  // Negative, zero or positive: values first, equal values by their texts byte-wise.
  int compare(const Enum& other) const;
  bool operator<(const Enum& other) const;
  bool operator>(const Enum& other) const;

 protected:
  Enum() = default;

 private:
  std::int32_t value_ = 0;
  std::string unknownStr_;
};

namespace L10n {

// How a date-time argument is written: one of twelve styles, or `_UNKNOWN` with the host's
// own pattern in `unknownStr`, which the library hands to the host's date-time formatter
// unread. A value type.
class KEST_API DateTimeFormat : public Enum {
 public:
  // Fixed to `int`, so that any value a host passes is a valid one.
  enum EnumType : int {
    SHORT_DATE = 0,
    MED_DATE = 1,
    LONG_DATE = 2,
    FULL_DATE = 3,
    SHORT_TIME = 4,
    MED_TIME = 5,
    LONG_TIME = 6,
    FULL_TIME = 7,
    SHORT_DATE_TIME = 8,
    MED_DATE_TIME = 9,
    LONG_DATE_TIME = 10,
    FULL_DATE_TIME = 11,
    _UNKNOWN = 12,
  };

  // The names of values 0 to 12, then a null end marker.
  struct KEST_API Strings {
    static const char* const values[14];
  };

  DateTimeFormat();
  // Values outside 0 to 12 become _UNKNOWN.
  DateTimeFormat(int value);
  // Stored as given.
  DateTimeFormat(const EnumType& value);
  // A custom pattern: _UNKNOWN with the pattern as its text.
  DateTimeFormat(const std::string& pattern);
  DateTimeFormat(const DateTimeFormat& other) = default;
  DateTimeFormat(DateTimeFormat&& other) noexcept = default;
  DateTimeFormat& operator=(const DateTimeFormat& other) = default;
  DateTimeFormat& operator=(DateTimeFormat&& other) noexcept = default;
  ~DateTimeFormat() = default;

  operator EnumType() const { return static_cast<EnumType>(value()); }

  // The custom pattern when there is one, else the value's table name; values outside the
  // table are named "_UNKNOWN".
  std::string name() const;
};

}  // namespace L10n
}  // namespace Kest
