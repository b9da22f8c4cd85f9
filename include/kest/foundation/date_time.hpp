#pragma once

#include <kest/export.hpp>
#include <kest/foundation/error_category.hpp>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <chrono>
#include <ratio>
#include <string>
#include <system_error>
#include <type_traits>

namespace Kest {

// A count of milliseconds since 1970-01-01T00:00:00Z; selects that `DateTime::Create`.
struct TimeInMilliSeconds {
  constexpr explicit TimeInMilliSeconds(long long c = 0) noexcept : count(c) {}
  long long count;
};

// A count of microseconds since 1970-01-01T00:00:00Z; selects that `DateTime::Create`.
struct TimeInMicroSeconds {
  constexpr explicit TimeInMicroSeconds(long long c = 0) noexcept : count(c) {}
  long long count;
};

// One UTC instant with millisecond precision, held as its canonical ISO 8601 text
// ("1970-01-01T00:00:00.000Z", the form date-times travel in inside values) and as whole
// seconds since the epoch. Build one with `Create` (or `MakeDateTime`); instants outside
// the years 1400 to 9999 are rejected.
class KEST_API DateTime {
 public:
  // The system clock in 100 ns ticks, as the time-point `Create` takes it.
  using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
  using TimePoint = std::chrono::time_point<std::chrono::system_clock, Ticks>;

  DateTime();
  DateTime(const DateTime& other) = default;
  DateTime(DateTime&& other) noexcept = default;
  DateTime& operator=(const DateTime& other) = default;
  DateTime& operator=(DateTime&& other) noexcept = default;
  ~DateTime() = default;

  std::string value();
  const std::string& value() const;
  // Whole seconds since the epoch, truncated toward zero.
  long long timeT() const;

  // Orders by canonical text, which is time order for the supported years.
  bool operator<(const DateTime& other) const;

  // The current time from the system clock.
  static DateTime GetUtcDateTime();

  // Sets `target` from `input` and returns true, or returns false and leaves `target`
  // untouched. Inputs: std::string (ISO 8601 with zone), boost::posix_time::ptime,
  // long long (seconds), TimePoint, TimeInMilliSeconds, TimeInMicroSeconds.
  template <typename T>
  static bool Create(const T& input, DateTime& target) = delete;

 private:
  // Stores the instant `floorSeconds` + `millis` ms (millis in 0..999) when it lies in
  // the supported years; false leaves `target` untouched.
  static bool AssignUtc(long long floorSeconds, int millis, DateTime& target);

  std::string text_;
  long long seconds_;
};

template <>
KEST_API bool DateTime::Create(const std::string& input, DateTime& target);
template <>
KEST_API bool DateTime::Create(const boost::posix_time::ptime& input, DateTime& target);
template <>
KEST_API bool DateTime::Create(const long long& input, DateTime& target);
template <>
KEST_API bool DateTime::Create(const DateTime::TimePoint& input, DateTime& target);
template <>
KEST_API bool DateTime::Create(const TimeInMilliSeconds& input, DateTime& target);
template <>
KEST_API bool DateTime::Create(const TimeInMicroSeconds& input, DateTime& target);

// Codes of `DateTimeCategory`.
enum class DateTimeErrc {
  CreateFailed = 1,
};

// Name and messages of the error category of date-time construction.
struct KEST_API DateTimeErrorTable {
  static constexpr const char* name = "Kest DateTime Error";
  static constexpr ErrorText texts[] = {
      {DateTimeErrc::CreateFailed, "Failed to create DateTime."},
  };
  static constexpr const char* other = "format error";
};

// Use `DateTimeCategoryInstance` for the singleton.
using DateTimeCategory = ErrorCategory<DateTimeErrorTable>;
extern template class ErrorCategory<DateTimeErrorTable>;

KEST_API const std::error_category& DateTimeCategoryInstance();
KEST_API std::error_code make_error_code(DateTimeErrc code);

// `DateTime::Create` that reports failure through `ec` (DateTimeErrc::CreateFailed) and
// then returns the default date-time; `ec` is left untouched on success.
template <typename T>
DateTime MakeDateTime(const T& input, std::error_code& ec) {
  static_assert(std::is_same<T, std::string>::value ||
                    std::is_same<T, TimeInMilliSeconds>::value ||
                    std::is_same<T, TimeInMicroSeconds>::value,
                "MakeDateTime takes text, milliseconds or microseconds");
  DateTime result;
  if (!DateTime::Create(input, result)) {
    ec = make_error_code(DateTimeErrc::CreateFailed);
  }
  return result;
}

}  // namespace Kest

namespace std {
template <>
struct is_error_code_enum<Kest::DateTimeErrc> : true_type {};
}  // namespace std
