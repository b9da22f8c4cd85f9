/*
 * Checks that text, counts of seconds, milliseconds or microseconds, clock time points and Boost
 * ptimes all turn into the same kind of DateTime: a UTC text with three fraction digits plus whole
 * seconds since 1970. Most tables run through two helpers, which start from a non-default target
 * and check either the new value or that a refused input changed nothing. Supported instants run
 * from the start of 1400 to the end of 9999. A random comparison with Boost's calendar then covers
 * that range, and the last tests deal with ordering, copying and error codes.
 */
#include <kest/foundation/date_time.hpp>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <initializer_list>
#include <random>
#include <string>

namespace {

using Kest::DateTime;
using Kest::TimeInMicroSeconds;
using Kest::TimeInMilliSeconds;

constexpr char kEpochText[] = "1970-01-01T00:00:00.000Z";
constexpr long long kFirstSupportedSecond = -17987443200;  // 1400-01-01T00:00:00Z
constexpr long long kLastSupportedSecond = 253402300799;   // 9999-12-31T23:59:59Z

// A target that is not the default, so "left untouched" is visible.
DateTime Sentinel() {
  DateTime sentinel;
  EXPECT_TRUE(DateTime::Create(std::string("2001-02-03T04:05:06.789Z"), sentinel));
  return sentinel;
}

// The cast reads the text through a const object, while ExpectRejected reads it through a
// non-const one, so both ways are exercised. ASSERT_TRUE leaves just this helper on failure; the
// caller goes on with its next row.
template <typename Input>
void ExpectCreated(const Input& input, const std::string& text, long long seconds) {
  DateTime target = Sentinel();
  ASSERT_TRUE(DateTime::Create(input, target));
  EXPECT_EQ(static_cast<const DateTime&>(target).value(), text);
  EXPECT_EQ(target.timeT(), seconds);
}

// Compares both the text and the seconds with a fresh sentinel, so a refused input that changed
// just one of them would still be noticed.
template <typename Input>
void ExpectRejected(const Input& input) {
  DateTime target = Sentinel();
  EXPECT_FALSE(DateTime::Create(input, target));
  EXPECT_EQ(target.value(), Sentinel().value());
  EXPECT_EQ(target.timeT(), Sentinel().timeT());
}

TEST(DateTime, DefaultIsTheEpoch) {
  const DateTime epoch;
  EXPECT_EQ(epoch.value(), kEpochText);
  EXPECT_EQ(epoch.timeT(), 0);
}

TEST(DateTimeFromText, AcceptedForms) {
  struct Case {
    const char* text;
    const char* canonical;
    long long seconds;
  };
  // An offset is subtracted to reach UTC: 00:30 at +01:00 is 23:30 the day before, 1577836800 +
  // 1800 - 3600 = 1577835000. Extra fraction digits are cut, not rounded, so .1239999999 gives
  // .123. Second 60 runs on into the next minute. Before 1970 the seconds are cut toward zero:
  // 23:59:59.500 is -500 ms and gives 0, while 23:59:58.999 is -1001 ms and gives -1.
  const Case cases[] = {
      {"2020-01-01T00:00:00Z", "2020-01-01T00:00:00.000Z", 1577836800},
      {"2020-01-01t00:00:00.5z", "2020-01-01T00:00:00.500Z", 1577836800},
      {"2020-01-01T00:00:00.123456Z", "2020-01-01T00:00:00.123Z", 1577836800},
      {"2020-01-01T00:00:00.1239999999Z", "2020-01-01T00:00:00.123Z", 1577836800},
      {"2020-01-01T00:00:00.Z", "2020-01-01T00:00:00.000Z", 1577836800},
      {"2020-01-01T00:00:00.05+00:00", "2020-01-01T00:00:00.050Z", 1577836800},
      {"2020-01-01T00:30:00+01:00", "2019-12-31T23:30:00.000Z", 1577835000},
      {"2020-01-01T23:30:00-01:00", "2020-01-02T00:30:00.000Z", 1577925000},
      {"2020-01-01T00:00:00-00:00", "2020-01-01T00:00:00.000Z", 1577836800},
      {"2020-03-01T05:00:00+23:59", "2020-02-29T05:01:00.000Z", 1582952460},
      {"2026-12-26T08:15:30.123+02:00", "2026-12-26T06:15:30.123Z", 1798265730},
      {"2016-12-31T23:59:60Z", "2017-01-01T00:00:00.000Z", 1483228800},
      {"2016-06-30T12:30:60.250Z", "2016-06-30T12:31:00.250Z", 1467289860},
      {"2000-02-29T00:00:00Z", "2000-02-29T00:00:00.000Z", 951782400},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00.000Z", 1709164800},
      {"2021-04-30T00:00:00Z", "2021-04-30T00:00:00.000Z", 1619740800},
      {"1969-12-31T23:59:59Z", "1969-12-31T23:59:59.000Z", -1},
      {"1969-12-31T23:59:59.500Z", "1969-12-31T23:59:59.500Z", 0},
      {"1969-12-31T23:59:58.999Z", "1969-12-31T23:59:58.999Z", -1},
      {"1400-01-01T00:00:00Z", "1400-01-01T00:00:00.000Z", kFirstSupportedSecond},
      {"1399-12-31T23:30:00-01:00", "1400-01-01T00:30:00.000Z", kFirstSupportedSecond + 1800},
      {"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999Z", kLastSupportedSecond},
      {"9999-12-31T23:59:59+01:00", "9999-12-31T22:59:59.000Z", kLastSupportedSecond - 3600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ExpectCreated(std::string(c.text), c.canonical, c.seconds);
  }
}

TEST(DateTimeFromText, RejectedForms) {
  // These fail on form or on field ranges, whatever the instant would be. The byte 0xff is a
  // negative value where char is signed, so the digit check has to cope with it.
  const char* const cases[] = {
      "",
      "2020-01-01",
      "2020-01-01T00:00:00",       // no zone
      "2020-01-01T00:00:00.123",   // no zone after the fraction
      "2020-01-01T00:00:00.",      // point at the very end
      "2020-01-01 00:00:00Z",      // blank instead of T
      " 2020-01-01T00:00:00Z",
      "2020-01-01T00:00:00Z ",
      "2020-01-01T00:00:00Zx",
      "2020-01-01T00:00:00ZZ",
      "2020-01-01T00:00:00UTC",
      "2020-01-01T00:00:00.12a3Z",
      "2020-01-01T00:00:00,5Z",
      "2020/01/01T00:00:00Z",
      "2020-01-01T00-00-00Z",
      "2020-1-01T00:00:00Z",
      "20a0-01-01T00:00:00Z",
      "2020-01-01T0a:00:00Z",
      "2020-01-01T00:00:0\xffZ",
      "+020-01-01T00:00:00Z",
      "0000-01-01T00:00:00Z",      // year 0
      "2020-00-01T00:00:00Z",
      "2020-13-01T00:00:00Z",
      "2020-01-00T00:00:00Z",
      "2020-01-32T00:00:00Z",
      "2021-04-31T00:00:00Z",
      "2021-02-29T00:00:00Z",
      "1900-02-29T00:00:00Z",
      "2020-01-01T24:00:00Z",
      "2020-01-01T00:60:00Z",
      "2020-01-01T00:00:61Z",
      "2020-01-01T00:00:00+24:00",
      "2020-01-01T00:00:00+00:60",
      "2020-01-01T00:00:00+0100",  // offset without its colon
      "2020-01-01T00:00:00+01",
      "2020-01-01T00:00:00+01:0",
      "2020-01-01T00:00:00+01:000",
      "2020-01-01T00:00:00+01:00Z",
      "2020-01-01T00:00:00 +01:00",
      "2020-01-01T00:00:00*01:00",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    ExpectRejected(std::string(text));
  }
  // The explicit length 21 keeps the NUL in the string. Without it the first text would end at Z
  // after 20 characters and be valid.
  ExpectRejected(std::string("2020-01-01T00:00:00Z\0", 21));
  ExpectRejected(std::string("2020-01-01T00:00:00\0Z", 21));
}

TEST(DateTimeFromText, InstantsOutsideTheSupportedYearsAreRejected) {
  // The range is applied to the UTC instant, not to the year as written: 1399-12-31T23:30:00-01:00
  // is accepted above because it falls in 1400, while 1400-01-01T00:30:00+01:00 falls in 1399 and
  // is refused.
  const char* const cases[] = {
      "0001-01-01T00:00:00Z",
      "1399-12-31T23:59:59.999Z",
      "1400-01-01T00:30:00+01:00",  // the offset leads into 1399
      "9999-12-31T23:59:60Z",       // the leap second leads into year 10000
      "9999-12-31T23:30:00-01:00",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    ExpectRejected(std::string(text));
  }
}

TEST(DateTimeFromText, TargetMayHoldTheInputText) {
  DateTime target;
  ASSERT_TRUE(DateTime::Create(std::string("2020-01-01T00:30:00+01:00"), target));
  // Reading through a const reference avoids the non-const value(), which hands out a copy and
  // would keep the target's own text out of the call.
  const DateTime& view = target;
  ASSERT_TRUE(DateTime::Create(view.value(), target));
  EXPECT_EQ(view.value(), "2019-12-31T23:30:00.000Z");
}

// One count factory: accepted counts with their text and seconds, then rejected counts.
struct CountCase {
  // The unit depends on the factory passed to CheckCounts: seconds, milliseconds, microseconds or
  // clock ticks.
  long long count;
  const char* canonical;
  long long seconds;
};

// The return type of `make` selects the Create overload under test, so one pair of loops serves
// each unit.
template <typename MakeInput>
void CheckCounts(MakeInput make, std::initializer_list<CountCase> accepted,
                 std::initializer_list<long long> rejected) {
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.count);
    ExpectCreated(make(c.count), c.canonical, c.seconds);
  }
  for (const long long count : rejected) {
    SCOPED_TRACE(count);
    ExpectRejected(make(count));
  }
}

TEST(DateTimeFromSeconds, Table) {
  // The rejected counts are one step past either end and the extremes of long long. The extremes
  // would overflow if they were scaled to a finer unit before the range check.
  CheckCounts([](long long count) { return count; },
              {
                  {0, kEpochText, 0},
                  {2147483648LL, "2038-01-19T03:14:08.000Z", 2147483648LL},
                  {-1, "1969-12-31T23:59:59.000Z", -1},
                  {-86400, "1969-12-31T00:00:00.000Z", -86400},
                  {951825600, "2000-02-29T12:00:00.000Z", 951825600},
                  {kFirstSupportedSecond, "1400-01-01T00:00:00.000Z", kFirstSupportedSecond},
                  {kLastSupportedSecond, "9999-12-31T23:59:59.000Z", kLastSupportedSecond},
              },
              {kFirstSupportedSecond - 1, kLastSupportedSecond + 1, LLONG_MIN, LLONG_MAX});
}

TEST(DateTimeFromMilliSeconds, Table) {
  // A count of -1 shows that text and seconds are derived differently: the text steps back to
  // 23:59:59.999, while -1 / 1000 cut toward zero gives 0 seconds. The last accepted count has 999
  // ms in the final second, and the next millisecond is refused.
  CheckCounts([](long long count) { return TimeInMilliSeconds(count); },
              {
                  {0, kEpochText, 0},
                  {-1, "1969-12-31T23:59:59.999Z", 0},
                  {1500, "1970-01-01T00:00:01.500Z", 1},
                  {-1500, "1969-12-31T23:59:58.500Z", -1},
                  {-1000, "1969-12-31T23:59:59.000Z", -1},
                  {1577836800123LL, "2020-01-01T00:00:00.123Z", 1577836800},
                  {kLastSupportedSecond * 1000 + 999, "9999-12-31T23:59:59.999Z",
                   kLastSupportedSecond},
              },
              {kFirstSupportedSecond * 1000 - 1, (kLastSupportedSecond + 1) * 1000, LLONG_MIN,
               LLONG_MAX});
}

TEST(DateTimeFromMicroSeconds, RoundsOnlyAboveHalfAMillisecond) {
  // 1500 leaves a remainder of 500, which is not above half, so it stays 1 ms; 1501 becomes 2 ms.
  // Negative counts are cut toward zero: -1999 gives -1 ms, and it takes -2000 to reach -2 ms. In
  // the last accepted row 999.6 ms round up to 1000 and carry into the next second.
  CheckCounts([](long long count) { return TimeInMicroSeconds(count); },
              {
                  {1500, "1970-01-01T00:00:00.001Z", 0},
                  {1501, "1970-01-01T00:00:00.002Z", 0},
                  {500, kEpochText, 0},
                  {501, "1970-01-01T00:00:00.001Z", 0},
                  {999, "1970-01-01T00:00:00.001Z", 0},
                  {-1500, "1969-12-31T23:59:59.999Z", 0},
                  {-1999, "1969-12-31T23:59:59.999Z", 0},
                  {-2000, "1969-12-31T23:59:59.998Z", 0},
                  {-1000001, "1969-12-31T23:59:59.000Z", -1},
                  {1577836800999600LL, "2020-01-01T00:00:01.000Z", 1577836801},
              },
              {LLONG_MIN, LLONG_MAX});
}

TEST(DateTimeFromTimePoint, DropsSubMillisecondTicks) {
  // 15000000 ticks stand for 1.5 s, so 10000 ticks make one millisecond. The rest is cut toward
  // zero on both sides of the epoch: 15009999 still gives .500, -5000 gives the epoch itself and
  // -10001 gives -1 ms.
  CheckCounts([](long long ticks) { return DateTime::TimePoint(DateTime::Ticks(ticks)); },
              {
                  {15000000, "1970-01-01T00:00:01.500Z", 1},
                  {15009999, "1970-01-01T00:00:01.500Z", 1},
                  {-5000, kEpochText, 0},
                  {-10001, "1969-12-31T23:59:59.999Z", 0},
                  {-15000000, "1969-12-31T23:59:58.500Z", -1},
              },
              {LLONG_MIN, LLONG_MAX});
}

TEST(DateTimeFromPtime, NormalAndSpecialValues) {
  using namespace boost::posix_time;
  // 123999 microseconds are cut to .123 here, whereas the same remainder in a TimeInMicroSeconds
  // count would round up to .124.
  const ptime instant(boost::gregorian::date(2026, 12, 26),
                      hours(8) + minutes(15) + seconds(30) + microseconds(123999));
  ExpectCreated(instant, "2026-12-26T08:15:30.123Z", 1798272930);
  // This instant is 999999 microseconds before the epoch. The result is a full second before it,
  // so a ptime drops its fraction toward the earlier millisecond, unlike a time point, which is
  // cut toward zero.
  const ptime beforeEpoch(boost::gregorian::date(1969, 12, 31),
                          hours(23) + minutes(59) + seconds(59) + microseconds(1));
  ExpectCreated(beforeEpoch, "1969-12-31T23:59:59.000Z", -1);
  ExpectCreated(ptime(boost::gregorian::date(1400, 1, 1)), "1400-01-01T00:00:00.000Z",
                kFirstSupportedSecond);
  // The special values stand for no calendar instant, so they must be refused before any date
  // arithmetic is done with them.
  for (const ptime special : {ptime(not_a_date_time), ptime(pos_infin), ptime(neg_infin)}) {
    SCOPED_TRACE(to_simple_string(special));
    ExpectRejected(special);
  }
}

// Boost's calendar as an independent oracle over the whole supported range.
TEST(DateTime, AgreesWithBoostCalendar) {
  using namespace boost::posix_time;
  const ptime epoch(boost::gregorian::date(1970, 1, 1));
  // The fixed seed draws the same instants on every run with a given standard library, so a
  // reported second can be looked at again.
  std::mt19937_64 random(20261226);
  std::uniform_int_distribution<long long> anySecond(kFirstSupportedSecond, kLastSupportedSecond);
  for (int i = 0; i < 20000; ++i) {
    const long long secondsSinceEpoch = anySecond(random);
    // Over 20000 rounds, i % 1000 uses each millisecond value 20 times.
    const ptime instant = epoch + seconds(secondsSinceEpoch) + milliseconds(i % 1000);
    // Adding 1000 and dropping the first digit keeps the leading zeros: 7 becomes "1007" and then
    // "007". total_seconds() leaves out the fraction, so Boost prints plain hours, minutes and
    // seconds.
    const std::string expected = boost::gregorian::to_iso_extended_string(instant.date()) + "T" +
                                 to_simple_string(seconds(instant.time_of_day().total_seconds())) +
                                 "." + std::to_string(1000 + i % 1000).substr(1) + "Z";
    DateTime fromPtime;
    ASSERT_TRUE(DateTime::Create(instant, fromPtime));
    ASSERT_EQ(fromPtime.value(), expected) << secondsSinceEpoch;
    DateTime fromText;
    ASSERT_TRUE(DateTime::Create(expected, fromText));
    // Compared with the other DateTime rather than with secondsSinceEpoch, which can differ before
    // 1970: -1 s plus 500 ms is -0.5 s, and its timeT() is 0.
    ASSERT_EQ(fromText.timeT(), fromPtime.timeT()) << expected;
    ASSERT_EQ(fromText.value(), expected);
  }
}

TEST(DateTime, CurrentTimeFollowsTheSystemClock) {
  // The clock is read before and after the call, so the result must lie between the two. Whole
  // seconds are compared and equality is allowed, since all three readings usually fall in the
  // same second.
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const DateTime now = DateTime::GetUtcDateTime();
  const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  EXPECT_GE(now.timeT(), before);
  EXPECT_LE(now.timeT(), after);
  DateTime reparsed;
  ASSERT_TRUE(DateTime::Create(now.value(), reparsed));
  EXPECT_EQ(reparsed.timeT(), now.timeT());
}

TEST(DateTime, OrdersByText) {
  DateTime later;
  ASSERT_TRUE(DateTime::Create(1LL, later));
  DateTime earlier;
  // One millisecond before the epoch has the same timeT() as the epoch, 0, so the seconds could
  // not order the two. The texts can, because their fields have a fixed width and run from year to
  // millisecond.
  ASSERT_TRUE(DateTime::Create(TimeInMilliSeconds(-1), earlier));
  const DateTime epoch;
  EXPECT_TRUE(epoch < later);
  EXPECT_FALSE(later < epoch);
  EXPECT_FALSE(epoch < epoch);
  EXPECT_TRUE(earlier < epoch);
}

TEST(DateTime, NonConstValueIsACopy) {
  // The object is not const, so value() must hand out a separate string; writing to that string
  // may not reach the DateTime.
  DateTime dt;
  std::string copy = dt.value();
  copy[0] = 'X';
  EXPECT_EQ(dt.value(), kEpochText);
}

TEST(MakeDateTime, ReportsFailureThroughTheErrorCode) {
  std::error_code ec;
  const DateTime made = Kest::MakeDateTime(std::string("2020-01-01T00:00:00Z"), ec);
  EXPECT_FALSE(ec);
  EXPECT_EQ(made.timeT(), 1577836800);

  const DateTime fromMillis = Kest::MakeDateTime(TimeInMilliSeconds(1500), ec);
  EXPECT_FALSE(ec);
  EXPECT_EQ(fromMillis.timeT(), 1);

  // Each turn makes one kind of input fail: a text without a zone, then milliseconds and
  // microseconds far out of range. The result must then be the default value, the epoch.
  for (int source = 0; source < 3; ++source) {
    SCOPED_TRACE(source);
    // Declared inside the loop so that a code left by the previous turn cannot satisfy the check.
    std::error_code failed;
    const DateTime result =
        source == 0   ? Kest::MakeDateTime(std::string("2020-01-01T00:00:00"), failed)
        : source == 1 ? Kest::MakeDateTime(TimeInMilliSeconds(LLONG_MAX), failed)
                      : Kest::MakeDateTime(TimeInMicroSeconds(LLONG_MIN), failed);
    EXPECT_EQ(failed, Kest::make_error_code(Kest::DateTimeErrc::CreateFailed));
    EXPECT_EQ(result.value(), kEpochText);
    EXPECT_EQ(result.timeT(), 0);
  }
}

TEST(DateTimeCategory, NameAndMessages) {
  const auto& category = Kest::DateTimeCategoryInstance();
  EXPECT_STREQ(category.name(), "Kest DateTime Error");
  // Code 1 is CreateFailed; the numbers on either side of it have no text of their own and get the
  // fallback.
  EXPECT_EQ(category.message(1), "Failed to create DateTime.");
  EXPECT_EQ(category.message(0), "format error");
  EXPECT_EQ(category.message(2), "format error");
  const std::error_code ec = Kest::DateTimeErrc::CreateFailed;
  // Compares addresses, because std::error_category equality is identity of the object, not of the
  // name.
  EXPECT_EQ(&ec.category(), &category);
}

}  // namespace
