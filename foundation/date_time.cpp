/*
 * Turns ISO 8601 text, Boost times and counts since the epoch into two fields that describe one
 * instant: a fixed-width UTC text with milliseconds, and whole seconds since 1970. The Create
 * specializations reduce their input to seconds plus 0 to 999 milliseconds and pass that to
 * AssignUtc, directly or through another specialization. AssignUtc checks the supported range and
 * sets both fields together; when parsing or the range check fails, the target keeps its former
 * value.
 */
#include <kest/foundation/date_time.hpp>

#include <cstddef>

namespace Kest {

namespace {

constexpr char kEpochText[] = "1970-01-01T00:00:00.000Z";

constexpr std::size_t kCanonicalLength = sizeof(kEpochText) - 1;
constexpr long long kSecondsPerDay = 86400;
// Julian day number of 1970-01-01, the origin of boost::gregorian::date::day_number.
constexpr long long kEpochJulianDay = 2440588;

// Proleptic Gregorian calendar in plain integer arithmetic (era-based, exact for any
// year in range), so parsing and printing need no Boost calendar objects.
constexpr long long DaysFromCivil(long long year, unsigned month, unsigned day) {
  // The year is counted from March, so a leap day falls at its end and shifts no other month.
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: May has m = 2,
  // giving 61, the 31 of March plus the 30 of April.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080, so
  // 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(dayOfEra) - 719468;
}

struct CivilDate {
  unsigned year;
  unsigned month;
  unsigned day;
};

// Only called for days of the years 1400 to 9999.
CivilDate CivilFromDays(long long days) {
  // Days now count from 0000-03-01 and are positive for the supported years, so plain division
  // finds the era.
  days += 719468;
  const long long era = days / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Leap days are taken out before dividing by 365. The era's last day, 146096, becomes 145999 and
  // so stays in year 399 instead of spilling into year 400.
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Inverts the month formula of DaysFromCivil: day 306 gives shifted month 10, which is January 1
  // of the following calendar year.
  const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const auto year = static_cast<unsigned>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// Boost.Date_Time's calendar range, the one the library supports.
constexpr long long kFirstSecond = DaysFromCivil(1400, 1, 1) * kSecondsPerDay;
// Exclusive bound: year 10000 would not fit the four year digits of the text.
constexpr long long kEndSecond = DaysFromCivil(10000, 1, 1) * kSecondsPerDay;

bool IsLeapYear(unsigned year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

unsigned DaysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned char kLengths[12] = {31, 28, 31, 30, 31, 30,
                                                 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kLengths[month - 1];
}

// Digit value of `c`; anything that is not an ASCII digit yields a value above 9.
unsigned DigitOf(char c) {
  // Characters below '0' wrap around to huge unsigned values, so one comparison with 9 rejects
  // both sides.
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// Reads `count` digits at `p`; false when one of them is not a digit.
bool ReadDigits(const char* p, int count, unsigned& out) {
  unsigned value = 0;
  for (int i = 0; i < count; ++i) {
    const unsigned digit = DigitOf(p[i]);
    if (digit > 9) {
      return false;
    }
    value = value * 10 + digit;
  }
  out = value;
  return true;
}

void WriteDigits(char* out, unsigned value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Floor division: instants before the epoch still split into a day and a second of day.
long long FloorDiv(long long value, long long divisor) {
  // Division truncates toward zero, so -1 / 86400 is 0; since 0 > -1, the result is corrected to
  // -1, leaving second 86399 of the day before.
  const long long quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// Parses "YYYY-MM-DDTHH:MM:SS[.fff...](Z|+HH:MM|-HH:MM)" into the UTC instant.
bool ParseIso8601(const char* p, std::size_t size, long long& utcSeconds, int& millis) {
  constexpr std::size_t kShortest = sizeof("2000-01-01T00:00:00Z") - 1;
  // This check lets the fixed positions up to p[19] be read without further bounds tests.
  if (size < kShortest) {
    return false;
  }
  unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!ReadDigits(p, 4, year) || p[4] != '-' || !ReadDigits(p + 5, 2, month) ||
      p[7] != '-' || !ReadDigits(p + 8, 2, day) || (p[10] != 'T' && p[10] != 't') ||
      !ReadDigits(p + 11, 2, hour) || p[13] != ':' || !ReadDigits(p + 14, 2, minute) ||
      p[16] != ':' || !ReadDigits(p + 17, 2, second)) {
    return false;
  }
  // The month must be checked before DaysInMonth, which uses it as a table index. Second 60 is
  // accepted for leap seconds and runs over into the next minute.
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour > 23 || minute > 59 || second > 60) {
    return false;
  }

  std::size_t pos = 19;
  unsigned fraction = 0;
  if (p[pos] == '.') {
    ++pos;
    int digits = 0;
    for (; pos < size && DigitOf(p[pos]) <= 9; ++pos, ++digits) {
      // Digits after the third are consumed but dropped, and missing ones are filled with zeros
      // below: ".1239" gives 123 and ".5" gives 500.
      if (digits < 3) {
        fraction = fraction * 10 + DigitOf(p[pos]);
      }
    }
    for (; digits < 3; ++digits) {
      fraction *= 10;
    }
  }
  // A zone is mandatory; text that ends after the fraction is refused.
  if (pos >= size) {
    return false;
  }

  long long offset = 0;
  const char zone = p[pos];
  if (zone == 'Z' || zone == 'z') {
    if (size - pos != 1) {
      return false;
    }
  } else if (zone == '+' || zone == '-') {
    unsigned offsetHours = 0, offsetMinutes = 0;
    if (size - pos != 6 || !ReadDigits(p + pos + 1, 2, offsetHours) || p[pos + 3] != ':' ||
        !ReadDigits(p + pos + 4, 2, offsetMinutes) || offsetHours > 23 ||
        offsetMinutes > 59) {
      return false;
    }
    offset = offsetHours * 3600LL + offsetMinutes * 60LL;
    if (zone == '-') {
      offset = -offset;
    }
  } else {
    return false;
  }

  // Local time east of UTC is ahead, so its offset is subtracted: 2000-01-01T01:00:00+02:00
  // becomes 1999-12-31T23:00:00Z. The range is checked afterwards, on the UTC value.
  utcSeconds = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600LL +
               minute * 60LL + second - offset;
  millis = static_cast<int>(fraction);
  return true;
}

// Moves a negative sub-second part into the whole seconds, so millis ends in 0..999.
void NormalizeMillis(long long& seconds, long long& millis) {
  // Expects millis above -1000. For -1500 ms the callers pass -1 and -500, which become -2 and
  // 500.
  if (millis < 0) {
    seconds -= 1;
    millis += 1000;
  }
}

}  // namespace

DateTime::DateTime() : text_(kEpochText), seconds_(0) {}

std::string DateTime::value() { return text_; }

// Refers to the stored text, which a later Create on this object overwrites; the non-const
// overload returns a copy.
const std::string& DateTime::value() const { return text_; }

long long DateTime::timeT() const { return seconds_; }

// Text order equals time order because each text has the same width, is in UTC and runs from year
// to millisecond. Comparing seconds_ would miss the milliseconds.
bool DateTime::operator<(const DateTime& other) const { return text_ < other.text_; }

DateTime DateTime::GetUtcDateTime() {
  DateTime now;
  Create(boost::posix_time::microsec_clock::universal_time(), now);
  return now;
}

// Expects seconds already rounded down and millis in 0..999, which is added on top: half a second
// before the epoch arrives as -1 and 500.
bool DateTime::AssignUtc(long long floorSeconds, int millis, DateTime& target) {
  if (floorSeconds < kFirstSecond || floorSeconds >= kEndSecond) {
    return false;
  }
  const long long days = FloorDiv(floorSeconds, kSecondsPerDay);
  const auto secondOfDay = static_cast<unsigned>(floorSeconds - days * kSecondsPerDay);
  const CivilDate date = CivilFromDays(days);

  char text[kCanonicalLength];
  WriteDigits(text, date.year, 4);
  text[4] = '-';
  WriteDigits(text + 5, date.month, 2);
  text[7] = '-';
  WriteDigits(text + 8, date.day, 2);
  text[10] = 'T';
  WriteDigits(text + 11, secondOfDay / 3600, 2);
  text[13] = ':';
  WriteDigits(text + 14, secondOfDay / 60 % 60, 2);
  text[16] = ':';
  WriteDigits(text + 17, secondOfDay % 60, 2);
  text[19] = '.';
  WriteDigits(text + 20, static_cast<unsigned>(millis), 3);
  text[23] = 'Z';

  target.text_.assign(text, kCanonicalLength);
  // The seconds truncate toward zero: half a second before the epoch is 0.
  target.seconds_ = floorSeconds < 0 && millis > 0 ? floorSeconds + 1 : floorSeconds;
  return true;
}

template <>
bool DateTime::Create(const std::string& input, DateTime& target) {
  long long utcSeconds = 0;
  int millis = 0;
  return ParseIso8601(input.data(), input.size(), utcSeconds, millis) &&
         AssignUtc(utcSeconds, millis, target);
}

template <>
bool DateTime::Create(const boost::posix_time::ptime& input, DateTime& target) {
  // Infinities and not-a-date-time have no calendar day to convert.
  if (input.is_special()) {
    return false;
  }
  const long long days = static_cast<long long>(input.date().day_number()) - kEpochJulianDay;
  // Time of day counts forward from midnight even before 1970, so plain division suffices;
  // microseconds below a full millisecond are cut off.
  const long long micros = input.time_of_day().total_microseconds();
  return AssignUtc(days * kSecondsPerDay + micros / 1000000,
                   static_cast<int>(micros % 1000000 / 1000), target);
}

template <>
bool DateTime::Create(const long long& input, DateTime& target) {
  return AssignUtc(input, 0, target);
}

template <>
bool DateTime::Create(const TimePoint& input, DateTime& target) {
  const long long ticks = input.time_since_epoch().count();
  // A second is 10000000 ticks here. For -15000000 ticks this gives -1 second and -500 ms,
  // normalized to -2 and 500.
  long long seconds = ticks / 10000000;
  long long millis = ticks / 10000 - seconds * 1000;
  NormalizeMillis(seconds, millis);
  return AssignUtc(seconds, static_cast<int>(millis), target);
}

template <>
bool DateTime::Create(const TimeInMilliSeconds& input, DateTime& target) {
  long long seconds = input.count / 1000;
  long long millis = input.count % 1000;
  NormalizeMillis(seconds, millis);
  return AssignUtc(seconds, static_cast<int>(millis), target);
}

template <>
bool DateTime::Create(const TimeInMicroSeconds& input, DateTime& target) {
  // Half a millisecond rounds down; only a remainder of 501 us or more rounds up.
  const long long millis = input.count / 1000 + (input.count % 1000 >= 501 ? 1 : 0);
  // Going through milliseconds carries a round-up into the seconds: 1999501 us becomes 2000 ms,
  // exactly 2 seconds.
  return Create(TimeInMilliSeconds(millis), target);
}

template class ErrorCategory<DateTimeErrorTable>;

// Error codes compare their categories by address, so they must share this one instance.
const std::error_category& DateTimeCategoryInstance() { return DateTimeCategory::Instance(); }

std::error_code make_error_code(DateTimeErrc code) {
  return {static_cast<int>(code), DateTimeCategoryInstance()};
}

}  // namespace Kest
