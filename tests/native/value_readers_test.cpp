/*
 * Reads data values into native C++ types in two modes, strict through Value and loose through
 * ToPrimitive, and pins what each pair of value class and type gives. The typed tests take a row
 * string from NativeCase and walk it against the seventeen values from Samples, one character per
 * value. The LooseText tests then cover which string texts the types accept. Reads report by
 * appending to a message list and returning false, so the tests check the result, the output and
 * the list together; ExpectBadCast and ExpectBadText compare the last message.
 */
#include <kest/native/value_readers.hpp>

#include <kest/data/values.hpp>
#include <kest/foundation/messages.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Kest::BaseMessage;
using Kest::Data::DataValue;
using Bytes = std::vector<unsigned char>;
using Messages = std::list<BaseMessage>;
using ValuePtr = std::shared_ptr<const DataValue>;

bool Same(const Kest::Void&, const Kest::Void&) { return true; }
// Dates compare by their normalized text. Being an exact match, this overload and the one for Void
// win over the template below, which needs operator==.
bool Same(const Kest::DateTime& a, const Kest::DateTime& b) { return a.value() == b.value(); }
template <typename T>
bool Same(const T& a, const T& b) {
  return a == b;
}

Kest::DateTime MakeDate(const std::string& text) {
  Kest::DateTime result;
  EXPECT_TRUE(Kest::DateTime::Create(text, result)) << text;
  return result;
}

// Per native type: its name, the matrix rows of both modes and the values the matrix test
// reads. Columns follow the visit slots: Void Integer Double Boolean Blob String Secret
// Error Optional List ListBool ListLong ListDouble ListBlob ListString ListSecret Struct.
// 'o' reads the own kind, 'p' parses the string's text, '-' is a bad cast. `text` is a
// string that parses to `expected`, which is also what the own-kind sample of the matrix
// holds; `before` differs from `expected` and must survive every failed read.
template <typename T>
struct NativeCase;

template <>
struct NativeCase<Kest::Void> {
  static constexpr const char* name = "Void";
  static constexpr const char* strictRow = "o----------------";
  // Index 5 is the string column in each row, so the only difference from strict mode is that an
  // empty text is accepted as Void.
  static constexpr const char* looseRow = "o----p-----------";
  static std::string text() { return ""; }
  static Kest::Void expected() { return {}; }
  static Kest::Void before() { return {}; }
};
template <>
struct NativeCase<long long> {
  static constexpr const char* name = "Long";
  static constexpr const char* strictRow = "-o---------------";
  static constexpr const char* looseRow = "-o---p-----------";
  static std::string text() { return "5"; }
  static long long expected() { return 5; }
  static long long before() { return -1; }
};
template <>
struct NativeCase<double> {
  static constexpr const char* name = "Double";
  static constexpr const char* strictRow = "--o--------------";
  static constexpr const char* looseRow = "--o--p-----------";
  static std::string text() { return "2.5"; }
  static double expected() { return 2.5; }
  static double before() { return -1.0; }
};
template <>
struct NativeCase<bool> {
  static constexpr const char* name = "Boolean";
  static constexpr const char* strictRow = "---o-------------";
  static constexpr const char* looseRow = "---o-p-----------";
  static std::string text() { return "true"; }
  static bool expected() { return true; }
  static bool before() { return false; }
};
template <>
struct NativeCase<Bytes> {
  static constexpr const char* name = "Blob";
  static constexpr const char* strictRow = "----o------------";
  static constexpr const char* looseRow = "----op-----------";
  static std::string text() { return "AQID"; }
  static Bytes expected() { return {1, 2, 3}; }
  static Bytes before() { return {9}; }
};
template <>
struct NativeCase<std::string> {
  static constexpr const char* name = "String";
  static constexpr const char* strictRow = "-----o-----------";
  static constexpr const char* looseRow = "-----o-----------";
  static std::string text() { return "abc"; }
  static std::string expected() { return "abc"; }
  static std::string before() { return "old"; }
};
template <>
struct NativeCase<Kest::DateTime> {
  static constexpr const char* name = "DateTime";
  // No value class holds a date, so it is read by parsing a string even in strict mode, and both
  // rows are the same.
  static constexpr const char* strictRow = "-----p-----------";
  static constexpr const char* looseRow = "-----p-----------";
  // With the offset of one hour taken off, 00:30 becomes 23:30 of the day before, which also moves
  // the year to 2019. The test thus shows that the date is normalized and not just copied.
  static std::string text() { return "2020-01-01T00:30:00+01:00"; }
  static Kest::DateTime expected() { return MakeDate("2019-12-31T23:30:00.000Z"); }
  static Kest::DateTime before() { return Kest::DateTime(); }
};
template <>
struct NativeCase<Kest::SecretString> {
  static constexpr const char* name = "SecretString";
  static constexpr const char* strictRow = "------o----------";
  // Loose mode wraps a plain string as a secret; strict mode takes only a SecretValue.
  static constexpr const char* looseRow = "-----po----------";
  static std::string text() { return "pw"; }
  static Kest::SecretString expected() { return Kest::SecretString("pw"); }
  static Kest::SecretString before() { return Kest::SecretString("old"); }
};

// One value of each of the seventeen classes, in visit-slot order, with the text a bad cast
// names it by. Containers hold data of the requested kind, which must not matter.
struct Sample {
  const char* label;
  ValuePtr value;
  // The first argument expected in a bad cast message. It is not the class name: an IntegerValue
  // reports as Long.
  const char* source;
};

// The text is the one of the type under test, so the string sample parses to that type's expected
// value. Each call builds new values.
std::vector<Sample> Samples(const std::string& text) {
  using namespace Kest::Data;
  auto list = ListValue::GetInstance();
  list->push_back(IntegerValue::GetInstance(5));
  auto bools = ListValueBool::GetInstance();
  bools->Append(true);
  auto longs = ListValueLong::GetInstance();
  longs->Append(5);
  auto doubles = ListValueDouble::GetInstance();
  doubles->Append(2.5);
  auto blobs = ListValueBlob::GetInstance();
  blobs->Append(Bytes{1, 2, 3});
  auto strings = ListValueString::GetInstance();
  strings->Append(text);
  auto secrets = ListValueSecret::GetInstance();
  secrets->Append(Kest::SecretString("pw"));
  // The error and the optional below carry the same text that a string may be parsed from, so a
  // reader that looked inside them would succeed where the rows want a bad cast.
  auto error = ErrorValue::GetInstance("com.example.failed");
  error->SetField("messages", StringValue::GetInstance(text));
  auto structure = StructValue::GetInstance("com.example.point");
  structure->SetField("x", IntegerValue::GetInstance(5));
  // The order is the contract: the index here is the column in the row strings. A new value class
  // needs an entry, a character in each row and a new count in WalkMatrixRow.
  return {
      {"VoidValue", VoidValue::GetInstance(), "Void"},
      {"IntegerValue", IntegerValue::GetInstance(5), "Long"},
      {"DoubleValue", DoubleValue::GetInstance(2.5), "Double"},
      {"BooleanValue", BooleanValue::GetInstance(true), "Boolean"},
      {"BlobValue", BlobValue::GetInstance(Bytes{1, 2, 3}), "Blob"},
      {"StringValue", StringValue::GetInstance(text), "String"},
      {"SecretValue", SecretValue::GetInstance(Kest::SecretString("pw")), "SecretString"},
      {"ErrorValue", error, "ERROR"},
      {"OptionalValue", OptionalValue::GetInstance(StringValue::GetInstance(text)),
       "OPTIONAL"},
      {"ListValue", list, "LIST"},
      {"ListValueBool", bools, "_UNKNOWN"},
      {"ListValueLong", longs, "_UNKNOWN"},
      {"ListValueDouble", doubles, "_UNKNOWN"},
      {"ListValueBlob", blobs, "_UNKNOWN"},
      {"ListValueString", strings, "_UNKNOWN"},
      {"ListValueSecret", secrets, "_UNKNOWN"},
      {"StructValue", structure, "STRUCTURE"},
  };
}

struct Strict {
  static constexpr const char* label = "Value";
  template <typename T>
  static bool Read(const ValuePtr& value, T& out, Messages& messages) {
    return DataValue::Value(value, out, messages);
  }
};
struct Loose {
  static constexpr const char* label = "ToPrimitive";
  template <typename T>
  static bool Read(const ValuePtr& value, T& out, Messages& messages) {
    return DataValue::ToPrimitive(value, out, messages);
  }
};

// Stands in the list before a read, which shows that reads append and do not clear what others
// reported.
BaseMessage Earlier() {
  BaseMessage message;
  message.id = "earlier";
  return message;
}

// Looks at the last message only, so callers check the count themselves. An integer read as a
// double gives the arguments Long and Double and the text "Bad cast: Long -> Double".
void ExpectBadCast(const Messages& messages, const std::string& source,
                   const std::string& target) {
  ASSERT_FALSE(messages.empty());
  const BaseMessage& last = messages.back();
  EXPECT_EQ(last.id, "kest.data.bad.cast2");
  EXPECT_EQ(last.args, (std::list<std::string>{source, target}));
  EXPECT_EQ(last.default_message, "Bad cast: " + source + " -> " + target);
}

// The form with a third argument, used when a string has the right class but text that does not
// convert. The detail is the text itself for Void and DateTime and the decoder's message for Blob;
// numbers and booleans use the shorter form.
void ExpectBadText(const Messages& messages, const std::string& target,
                   const std::string& detail) {
  ASSERT_FALSE(messages.empty());
  const BaseMessage& last = messages.back();
  EXPECT_EQ(last.id, "kest.data.bad.cast3");
  EXPECT_EQ(last.args, (std::list<std::string>{"String", target, detail}));
  EXPECT_EQ(last.default_message, "Bad cast: String -> " + target + " : " + detail);
}

template <typename T>
class NativeReaders : public ::testing::Test {};

using NativeTypes = ::testing::Types<Kest::Void, long long, double, bool, Bytes, std::string,
                                     Kest::DateTime, Kest::SecretString>;
struct NativeTypeNames {
  template <typename T>
  static std::string GetName(int) {
    return Kest::Data::TypeInfo<T>::name();
  }
};
TYPED_TEST_SUITE(NativeReaders, NativeTypes, NativeTypeNames);

template <typename Mode, typename T>
void WalkMatrixRow(const char* row) {
  using Case = NativeCase<T>;
  const std::vector<Sample> samples = Samples(Case::text());
  // Guards the index into the row, which has seventeen characters too. Being fatal, it needs a
  // function that returns void.
  ASSERT_EQ(samples.size(), 17u);
  for (std::size_t column = 0; column < samples.size(); ++column) {
    const Sample& sample = samples[column];
    SCOPED_TRACE(std::string(Mode::label) + "<" + Case::name + "> of " + sample.label);
    T out = Case::before();
    Messages messages{Earlier()};
    const bool ok = Mode::Read(sample.value, out, messages);
    // Here o and p count the same: both must give the expected value. For long long in loose mode,
    // column 1 holds 5 and column 5 parses the text 5.
    if (row[column] == '-') {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(Same(out, Case::before()));
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_EQ(messages.front().id, "earlier");
      ExpectBadCast(messages, sample.source, Case::name);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(Same(out, Case::expected()));
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages.front().id, "earlier");
    }
  }
}

TYPED_TEST(NativeReaders, StrictMatrixRow) {
  WalkMatrixRow<Strict, TypeParam>(NativeCase<TypeParam>::strictRow);
}

TYPED_TEST(NativeReaders, LooseMatrixRow) {
  WalkMatrixRow<Loose, TypeParam>(NativeCase<TypeParam>::looseRow);
}

TYPED_TEST(NativeReaders, EmptyPointerIsReportedAsUnset) {
  using Case = NativeCase<TypeParam>;
  for (bool strict : {true, false}) {
    SCOPED_TRACE(strict ? "Value" : "ToPrimitive");
    TypeParam out = Case::before();
    Messages messages{Earlier()};
    const bool ok = strict ? Strict::Read(ValuePtr(), out, messages)
                           : Loose::Read(ValuePtr(), out, messages);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Same(out, Case::before()));
    ASSERT_EQ(messages.size(), 2u);
    // A null pointer has no class to name, so the source is a fixed word, and the read fails
    // without an exception.
    ExpectBadCast(messages, "<unset>", Case::name);
  }
}

TYPED_TEST(NativeReaders, VisitFailurePassesThroughWithoutMessage) {
  using Case = NativeCase<TypeParam>;
  // A copy that no shared_ptr owns cannot be visited; the reader must not swallow that.
  const Kest::Data::StringValue unowned(*Kest::Data::StringValue::GetInstance(Case::text()));
  // The aliasing constructor with an empty owner gives a pointer that is not null but owns
  // nothing. It therefore gets past the null case of the test above, and nothing tries to delete
  // the local object.
  const ValuePtr alias(std::shared_ptr<void>(), &unowned);
  TypeParam out = Case::before();
  Messages messages;
  EXPECT_THROW(Loose::Read(alias, out, messages), std::bad_weak_ptr);
  // Strict mode throws even for types that would refuse a string anyway, as the visit comes before
  // the decision.
  EXPECT_THROW(Strict::Read(alias, out, messages), std::bad_weak_ptr);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Same(out, Case::before()));
}

// Loose reading of a string value's text, per native type: a row either converts to
// `expected` or fails with the report the type makes.
template <typename T>
struct TextRow {
  const char* text;
  bool ok;
  T expected;
};

// Suits the types whose failed text gives the two-argument message, such as long long, double and
// bool. In rows that convert, before should differ from expected, or an untouched output would
// pass.
template <typename T>
void WalkTextRows(const std::vector<TextRow<T>>& rows, const T& before) {
  for (const TextRow<T>& row : rows) {
    SCOPED_TRACE(std::string("text [") + row.text + "]");
    T out = before;
    Messages messages;
    const bool ok =
        DataValue::ToPrimitive(Kest::Data::StringValue::GetInstance(row.text), out, messages);
    EXPECT_EQ(ok, row.ok);
    if (row.ok) {
      EXPECT_TRUE(messages.empty());
      EXPECT_TRUE(Same(out, row.expected));
    } else {
      EXPECT_TRUE(Same(out, before));
      ASSERT_EQ(messages.size(), 1u);
      ExpectBadCast(messages, "String", Kest::Data::TypeInfo<T>::name());
    }
  }
}

TEST(LooseText, Long) {
  const long long max = std::numeric_limits<long long>::max();
  const long long min = std::numeric_limits<long long>::min();
  // One step past either limit is refused and not clamped. One sign and leading zeros are fine,
  // and 007 is decimal 7; spaces, a fraction and a hex prefix are refused.
  WalkTextRows<long long>({{"+5", true, 5},
                           {"-0", true, 0},
                           {"007", true, 7},
                           {"9223372036854775807", true, max},
                           {"-9223372036854775808", true, min},
                           {"9223372036854775808", false, 0},
                           {"-9223372036854775809", false, 0},
                           {"", false, 0},
                           {"+", false, 0},
                           {"-", false, 0},
                           {" 5", false, 0},
                           {"5 ", false, 0},
                           {"+-5", false, 0},
                           {"1.0", false, 0},
                           {"0x1F", false, 0}},
                          -1);
}

TEST(LooseText, Double) {
  const double inf = std::numeric_limits<double>::infinity();
  // The finite values have exact binary forms, so == is enough. An exponent needs digits, and a
  // word counts only as a whole: infinit is refused although it starts with inf. NaN has its own
  // test, since it never equals itself.
  WalkTextRows<double>({{"1e3", true, 1000.0},
                        {"-2.5E-1", true, -0.25},
                        {"+.5", true, 0.5},
                        {"-INF", true, -inf},
                        {"inf", true, inf},
                        {"Infinity", true, inf},
                        {"1e", false, 0},
                        {"1e+", false, 0},
                        {"1E-", false, 0},
                        {" 1", false, 0},
                        {"1 ", false, 0},
                        {"", false, 0},
                        {"infinit", false, 0},
                        {"nanx", false, 0},
                        {"nan(", false, 0}},
                       -1.0);
}

TEST(LooseText, DoubleNotANumberKeepsTheSignOfTheText) {
  // "nan" and "-nan" are what the C library prints for NaN.
  const struct {
    const char* text;
    bool negative;
  } rows[] = {{"nan", false}, {"-nan", true}, {"NaN", false}, {"+NAN", false},
              {"nan(123)", false}, {"-nan(abc_1)", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // Starts as a number, so an output left untouched fails the isnan check.
    double out = 0;
    Messages messages;
    EXPECT_TRUE(
        DataValue::ToPrimitive(Kest::Data::StringValue::GetInstance(row.text), out, messages));
    EXPECT_TRUE(std::isnan(out));
    // A comparison with NaN cannot show the sign; signbit reads it directly.
    EXPECT_EQ(std::signbit(out), row.negative);
    EXPECT_TRUE(messages.empty());
  }
}

TEST(LooseText, Boolean) {
  // Numbers go by value, so 0001 is 1 and true, while 2 and 10 are refused. Words must be in lower
  // case and without spaces.
  WalkTextRows<bool>({{"true", true, true},
                      {"1", true, true},
                      {"+1", true, true},
                      {"0001", true, true},
                      {"-1", false, false},
                      {"2", false, false},
                      {"10", false, false},
                      {"TRUE", false, false},
                      {"True", false, false},
                      {"yes", false, false},
                      {" true", false, false},
                      {"true ", false, false},
                      {"", false, false}},
                     false);
  // A second walk, because the false rows need a start value of true to show that the output was
  // written.
  WalkTextRows<bool>({{"false", true, false},
                      {"0", true, false},
                      {"-0", true, false},
                      {"+000", true, false},
                      {"False", false, true},
                      {"+-0", false, true}},
                     true);
}

TEST(LooseText, VoidTakesOnlyTheEmptyText) {
  for (const char* text : {"", " ", "x"}) {
    SCOPED_TRACE(std::string("text [") + text + "]");
    Kest::Void out;
    Messages messages;
    const bool ok =
        DataValue::ToPrimitive(Kest::Data::StringValue::GetInstance(text), out, messages);
    if (*text == '\0') {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_FALSE(ok);
      ASSERT_EQ(messages.size(), 1u);
      ExpectBadText(messages, "Void", text);
    }
  }
}

TEST(LooseText, BlobIsDecodedFromBase64) {
  // Line breaks are skipped but a space is not. Zm9vYg has six characters, which is no whole
  // number of groups of four, and padding may not be followed by more text.
  const struct {
    const char* text;
    Bytes expected;
    const char* error;
  } rows[] = {
      {"", {}, nullptr},
      {"Zm9v", {'f', 'o', 'o'}, nullptr},
      {"Zm9v\nYmFy\r\n", {'f', 'o', 'o', 'b', 'a', 'r'}, nullptr},
      {"Zm9vYg", {}, "Truncated Base64!"},
      {"Zm9 v", {}, "Non-Valid Character in Base 64!"},
      {"Zm==Zm9v", {}, "Invalid Padding in Base 64!"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("text [") + row.text + "]");
    // A failed decode empties the output: the decoder's result replaces it either way.
    Bytes out{7, 7};
    Messages messages;
    const bool ok =
        DataValue::ToPrimitive(Kest::Data::StringValue::GetInstance(row.text), out, messages);
    // Failed rows expect an empty vector, so this line also checks that the two old bytes are
    // gone. A bad cast, in contrast, leaves the output as it was.
    EXPECT_EQ(out, row.expected);
    EXPECT_EQ(ok, row.error == nullptr);
    if (row.error == nullptr) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      ExpectBadText(messages, "Blob", row.error);
    }
  }
}

TEST(LooseText, DateTimeIsParsedInBothModes) {
  // Lower-case t and z are accepted and one decimal becomes three. The second text has no zone, so
  // it names no definite instant and is refused.
  const ValuePtr good = Kest::Data::StringValue::GetInstance("2020-01-01t00:00:00.5z");
  const ValuePtr bad = Kest::Data::StringValue::GetInstance("2020-01-01T00:00:00");
  for (bool strict : {true, false}) {
    SCOPED_TRACE(strict ? "Value" : "ToPrimitive");
    Kest::DateTime out;
    Messages messages;
    EXPECT_TRUE(strict ? Strict::Read(good, out, messages) : Loose::Read(good, out, messages));
    EXPECT_EQ(out.value(), "2020-01-01T00:00:00.500Z");
    EXPECT_TRUE(messages.empty());

    EXPECT_FALSE(strict ? Strict::Read(bad, out, messages) : Loose::Read(bad, out, messages));
    EXPECT_EQ(out.value(), "2020-01-01T00:00:00.500Z");
    ASSERT_EQ(messages.size(), 1u);
    ExpectBadText(messages, "DateTime", "2020-01-01T00:00:00");
  }
}

TEST(LooseText, SecretTakesAnyText) {
  for (const char* text : {"", " s3cret ", "{1}"}) {
    SCOPED_TRACE(std::string("text [") + text + "]");
    Kest::SecretString out("old");
    Messages messages;
    EXPECT_TRUE(
        DataValue::ToPrimitive(Kest::Data::StringValue::GetInstance(text), out, messages));
    EXPECT_EQ(out.value(), text);
    EXPECT_TRUE(messages.empty());
  }
}

TEST(NativeReadersThreads, SharedValueReadsTheSameEverywhere) {
  const ValuePtr value = Kest::Data::StringValue::GetInstance("-12345");
  const ValuePtr wrong = Kest::Data::ListValue::GetInstance();
  constexpr int kThreads = 8;
  // Each thread writes only its own element, which needs no lock. A vector of bool packs elements
  // together and would not allow it.
  std::vector<int> good(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is by reference and
    // lives until the joins.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 500; ++i) {
        long long out = 0;
        Messages messages;
        const bool read = DataValue::ToPrimitive(value, out, messages) && out == -12345;
        // A list of one message also shows that the first read added none.
        const bool refused = !DataValue::Value(wrong, out, messages) &&
                             messages.size() == 1 && messages.back().args.front() == "LIST";
        good[t] += read && refused ? 1 : 0;
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(good[t], 500) << "thread " << t;
  }
}

}  // namespace
