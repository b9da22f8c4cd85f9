/*
 * Checks the Kest formatting library through its observable results: the text produced and the
 * error code left behind. The template tests feed hand-built argument records to the string,
 * append and stream entry points, mostly through a small helper that returns text and code
 * together. The writer tests put one value under one spec at a time and compare it with literal
 * text or with what printf gives for the same spec. The last test covers the error category that
 * those codes belong to.
 */
#include <kest/foundation/format.hpp>

#include <gtest/gtest.h>

#include <boost/system/error_code.hpp>

#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Formats `tmpl` with the records and reports both the text and the error code.
struct Outcome {
  std::string text;
  // Starts as the default code, so a successful call, which leaves it untouched, compares equal to
  // std::error_code().
  std::error_code ec;
};

Outcome Format(const std::string& tmpl, const std::vector<Kest::FormatArg>& args) {
  Outcome outcome;
  outcome.text = Kest::FormatTemplateToString(tmpl, args.data(), args.size(), outcome.ec);
  return outcome;
}

// The text of one argument under one spec.
template <class T>
std::string WithSpec(const std::string& spec, const T& value) {
  // The spec lands verbatim between the colon and the closing brace, so it must not contain a
  // brace itself. An empty spec gives "{1:}".
  return Kest::FormatString("{1:" + spec + "}", value);
}

// The enumerator converts implicitly to an error_code, so comparisons with it check the category
// as well as the value 3.
const std::error_code kTooFew = Kest::FormatError::MoreSpecifiersThanExpected;

// A placeholder without a usable number takes the argument at its own ordinal place among the
// placeholders, not the one after the last used. In "{}{1}{}" the third placeholder prints c, and
// in "{2}{}" the second prints b again.
TEST(FormatTemplate, PlaceholdersBracesAndPositions) {
  // Records hold a pointer to their value, so the strings are named variables that outlive the
  // records.
  const std::string a = "a";
  const std::string b = "b";
  const std::string c = "c";
  const std::vector<Kest::FormatArg> abc = {Kest::MakeFormatArg(a), Kest::MakeFormatArg(b),
                                            Kest::MakeFormatArg(c)};
  struct Row {
    const char* tmpl;
    // How many of the three records are passed. It must stay within 0 to 3, because the test
    // slices abc with it.
    std::size_t count;
    // For failing rows this is the text written before the placeholder that lacks its argument:
    // "ab{}{}" with one record still yields "aba".
    const char* expected;
    bool fails;
  };
  // Number parsing is lenient: leading blanks and a plus sign are skipped, and text without digits
  // or "-0" reads as 0, meaning "next". An unmatched brace acts as a placeholder that swallows the
  // rest of the template, so "a}b{1}c" gives "aa".
  const Row rows[] = {
      {"", 3, "", false},
      {"plain text", 0, "plain text", false},
      {"{1}-{2}", 2, "a-b", false},
      {"{}-{}", 2, "a-b", false},
      {"{2}{}", 2, "bb", false},
      {"{}{1}{}", 3, "aac", false},
      {"{2}", 2, "b", false},
      {"{1}{1}{1}", 1, "aaa", false},
      {"{{{1}}}", 1, "{a}", false},
      {"{{}}", 0, "{}", false},
      {"{3}", 2, "", true},
      {"ab{}{}", 1, "aba", true},
      {"{abc}", 1, "a", false},
      {"{ 1}", 1, "a", false},
      {"{+1}", 1, "a", false},
      {"{ \t2}", 2, "b", false},
      {"{-1}", 3, "", true},
      {"{-0}{}", 3, "ab", false},
      {"{99999999999999999999999}", 3, "", true},
      // Only the first 20 characters count: 20 zeros read as 0, so this is "next".
      {"{000000000000000000002}", 3, "a", false},
      {"{00000000000000000002}", 3, "b", false},
      {"{1", 1, "a", false},
      {"{2:", 2, "b", false},
      {"a}b{1}c", 1, "aa", false},
      {"x{", 1, "xa", false},
      {"x}", 1, "xa", false},
      {"x}", 0, "x", true},
      {"{1:}", 1, "a", false},
      {"{2:x:y}", 2, "b", false},
      {"{1}{}", 1, "a", true},
      {"{a{2}", 2, "a", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tmpl);
    const std::vector<Kest::FormatArg> args(abc.begin(), abc.begin() + row.count);
    const Outcome outcome = Format(row.tmpl, args);
    EXPECT_EQ(outcome.text, row.expected);
    EXPECT_EQ(outcome.ec, row.fails ? kTooFew : std::error_code());
  }
}

// The code is written on failure only, so a caller who reuses one variable must clear it first or
// will see the earlier error again.
TEST(FormatTemplate, SuccessLeavesTheCallersCodeAlone) {
  const std::error_code earlier = std::make_error_code(std::errc::invalid_argument);
  std::error_code ec = earlier;
  const int value = 7;
  const Kest::FormatArg arg = Kest::MakeFormatArg(value);
  EXPECT_EQ(Kest::FormatTemplateToString("{1}", &arg, 1, ec), "7");
  // A null record pointer is fine here, since an empty template asks for no argument.
  EXPECT_EQ(Kest::FormatTemplateToString("", nullptr, 0, ec), "");
  EXPECT_EQ(ec, earlier);
}

TEST(FormatTemplate, EmptyPointersWriteNothing) {
  const int value = 7;
  // A record pairs the value's address with the function that writes it. These two each leave one
  // half null, which prints nothing but is no error, so the "b" after the placeholder still
  // appears.
  const Kest::FormatArg noWriter{&value, nullptr};
  const Kest::FormatArg noValue{nullptr, &Kest::FormatIntArgWriter};
  const struct {
    const char* name;
    const Kest::FormatArg* args;
    // With null records the count must not be believed: even a huge one has to end in the error
    // instead of a read through the pointer.
    std::size_t count;
    const char* expected;
    bool fails;
  } rows[] = {
      // Without records every placeholder lacks its argument.
      {"no records", nullptr, 2, "a-", true},
      {"no records, a vast count", nullptr, std::numeric_limits<std::size_t>::max() / 32, "a-",
       true},
      {"no writer", &noWriter, 1, "a-b", false},
      {"no value", &noValue, 1, "a-b", false},
  };
  for (const auto& row : rows) {
    std::error_code ec;
    EXPECT_EQ(Kest::FormatTemplateToString("a-{1}b", row.args, row.count, ec), row.expected)
        << row.name;
    EXPECT_EQ(ec, row.fails ? kTooFew : std::error_code()) << row.name;
  }
  const Kest::FormatArgWriter writers[] = {
      &Kest::FormatIntArgWriter,        &Kest::FormatLongArgWriter,
      &Kest::FormatDoubleArgWriter,     &Kest::FormatBoolArgWriter,
      &Kest::FormatCStringArgWriter,    &Kest::FormatStringArgWriter,
      &Kest::FormatErrorCodeArgWriter,  &Kest::FormatBoostErrorCodeArgWriter,
  };
  for (std::size_t writer = 0; writer < sizeof writers / sizeof writers[0]; ++writer) {
    std::string out = "kept";
    // Calls the writers directly, without the template code in between, so each has to handle a
    // null value itself and leave the buffer as it was.
    writers[writer](out, "", nullptr);
    EXPECT_EQ(out, "kept") << writer;
  }
}

TEST(FormatTemplate, AppendKeepsWhatTheBufferHeld) {
  std::string out = "head:";
  std::error_code ec;
  const long long value = -5;
  const Kest::FormatArg arg = Kest::MakeFormatArg(value);
  // The second placeholder has no record, so output stops there: "[-5]" stays appended after
  // "head:" and "tail" is never reached.
  Kest::FormatTemplateAppend(out, "[{1}]{2}tail", &arg, 1, ec);
  EXPECT_EQ(out, "head:[-5]");
  EXPECT_EQ(ec, kTooFew);
}

TEST(FormatTemplate, StreamFrontWritesTheSameText) {
  std::ostringstream os;
  os << "<";
  std::error_code ec;
  const std::string word = "w";
  const Kest::FormatArg arg = Kest::MakeFormatArg(word);
  Kest::FormatTemplate(os, "{1}{1}{2}", &arg, 1, ec);
  EXPECT_EQ(os.str(), "<ww");
  EXPECT_EQ(ec, kTooFew);
}

TEST(FormatWriters, EmptySpecs) {
  // The explicit length keeps the NUL and the y; the constructor without a length would stop after
  // x.
  const std::string with_nul("x\0y", 3);
  const char* null_text = nullptr;
  // A non-const char array must print as text too, like the literal above it.
  char mutable_text[] = "mut";
  EXPECT_EQ(Kest::FormatString("{1}", 42), "42");
  EXPECT_EQ(Kest::FormatString("{1}", std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(Kest::FormatString("{1}", std::numeric_limits<long long>::min()),
            "-9223372036854775808");
  EXPECT_EQ(Kest::FormatString("{1}", 2.5), "2.500000");
  // One sign, 301 integer digits, then the point and six decimals: 309 characters, which a small
  // fixed buffer would not hold.
  EXPECT_EQ(Kest::FormatString("{1}", -1e300).size(), 1 + 301 + 7u);
  EXPECT_EQ(Kest::FormatString("{1}", std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(Kest::FormatString("{1}{2}", true, false), "10");
  EXPECT_EQ(Kest::FormatString("{1}", "literal"), "literal");
  EXPECT_EQ(Kest::FormatString("{1}", mutable_text), "mut");
  EXPECT_EQ(Kest::FormatString("[{1}]", null_text), "[]");
  EXPECT_EQ(Kest::FormatString("{1}", with_nul), with_nul);
  EXPECT_EQ(Kest::FormatString("{1:s}", with_nul), with_nul);
  // An empty spec or a bare "s" copies all three characters, but a width treats the text as a C
  // string: it ends at the NUL, and "x" is padded to three.
  EXPECT_EQ(Kest::FormatString("{1:3}", with_nul), "  x");
  EXPECT_EQ(Kest::FormatString(
                "{1}", Kest::make_error_code(Kest::FormatError::MoreSpecifiersThanExpected)),
            "Kest Format Error:3");
  // Error codes print as category name, colon, value, and the spec is ignored: "5d" adds no
  // padding.
  EXPECT_EQ(Kest::FormatString("{1:5d}", boost::system::errc::make_error_code(
                                             boost::system::errc::invalid_argument)),
            std::string(boost::system::generic_category().name()) + ":22");
}

TEST(FormatWriters, AcceptedSpecs) {
  struct Row {
    std::string spec;
    std::string int_text;     // 255
    std::string long_text;    // -3
    std::string double_text;  // 2.5
  };
  // One spec is tried on three types, and a type it does not fit prints as if the spec were empty.
  // So "08.3f" pads 2.5 to "0002.500" yet leaves 255 plain, while ".5i" turns 255 into "00255" and
  // leaves 2.5 at "2.500000".
  const Row rows[] = {
      {"5", "  255", "   -3", "2.500000"},
      {"x", "ff", "fffffffffffffffd", "2.500000"},
      {"08X", "000000FF", "FFFFFFFFFFFFFFFD", "2.500000"},
      {"-6d", "255   ", "-3    ", "2.500000"},
      {"+d", "+255", "-3", "2.500000"},
      {"#o", "0377", "01777777777777777777775", "2.500000"},
      {".5i", "00255", "-00003", "2.500000"},
      {".2", "255", "-03", "2.50"},
      {"08.3f", "255", "-3", "0002.500"},
      {"e", "255", "-3", "2.500000e+00"},
      {".", "255", "-3", "2"},
      {"u", "255", "18446744073709551613", "2.500000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spec);
    EXPECT_EQ(WithSpec(row.spec, 255), row.int_text);
    EXPECT_EQ(WithSpec(row.spec, -3LL), row.long_text);
    EXPECT_EQ(WithSpec(row.spec, 2.5), row.double_text);
  }
  EXPECT_EQ(WithSpec("c", 65), "A");
  EXPECT_EQ(WithSpec("x", true), "1");
  EXPECT_EQ(WithSpec("a", 1.0), "0x1p+0");
  // 512 is the largest width and precision accepted; 513 is among the refused specs further down.
  EXPECT_EQ(WithSpec("512", 1).size(), 512u);
  EXPECT_EQ(WithSpec(".512f", 1.0).size(), 514u);
  // The longest double text here: a sign, 309 integer digits, the point and 512 decimals, 823
  // characters in all.
  EXPECT_EQ(WithSpec(".512f", -std::numeric_limits<double>::max()).size(), 1 + 309 + 1 + 512u);
}

// The integer writers lay out their fields by hand; printf is the reference.
TEST(FormatWriters, IntegerSpecsMatchPrintf) {
  const char* flag_sets[] = {"", "-", "+", " ", "#", "0", "-0", "+0", " 0", "#0", "-#", "+ "};
  const char* fields[] = {"", "1", "6", "25", ".0", ".1", ".4", "8.3", "3.8", "0"};
  // Zero, small values, values around the octal and byte limits, and the extremes of both integer
  // widths, where negating the minimum would overflow.
  const long long values[] = {0,
                              1,
                              -1,
                              7,
                              8,
                              255,
                              -255,
                              65536,
                              2147483647,
                              -2147483647 - 1,
                              std::numeric_limits<long long>::max(),
                              std::numeric_limits<long long>::min()};
  for (const char letter : std::string("diouxXc")) {
    for (const char* flags : flag_sets) {
      for (const char* field : fields) {
        const std::string spec = std::string(flags) + field + letter;
        const bool alternate = spec.find('#') != std::string::npos;
        // C defines the alternate form for o, x and X among these letters, so printf offers no
        // reference for the others.
        if (alternate && std::string("oxX").find(letter) == std::string::npos) {
          continue;
        }
        // The 0 flag and a precision are undefined for c, so these combinations have no reference
        // either.
        if (letter == 'c' &&
            (spec.find('0') != std::string::npos || spec.find('.') != std::string::npos)) {
          continue;
        }
        for (const long long value : values) {
          SCOPED_TRACE(spec + " on " + std::to_string(value));
          char expected[128];
          // The long long writer does not take c and prints the plain number instead, so there is
          // nothing to compare with printf.
          if (letter != 'c') {
            // Puts "ll" before the letter so that printf reads the full width: "+6d" becomes
            // "%+6lld".
            std::snprintf(expected, sizeof expected,
                          ("%" + spec.substr(0, spec.size() - 1) + "ll" + letter).c_str(), value);
            EXPECT_EQ(WithSpec(spec, value), expected);
          }
          // Keeps the low 32 bits on the usual platforms, so the largest long long becomes -1 and
          // the smallest becomes 0.
          const int narrow = static_cast<int>(value);
          const int length = std::snprintf(expected, sizeof expected, ("%" + spec).c_str(), narrow);
          // Built with the returned length because c on 0 or 65536 writes a NUL character, at
          // which a plain C string comparison would stop.
          EXPECT_EQ(WithSpec(spec, narrow),
                    std::string(expected, static_cast<std::size_t>(length)));
        }
      }
    }
  }
}

TEST(FormatWriters, StringSpecs) {
  const std::string text = "abcdef";
  struct Row {
    const char* spec;
    const char* expected;
  };
  // Width pads and never cuts, precision cuts and never pads: "5.2s" keeps "ab" and fills up to
  // five. "08s", "d" and "#s" do not fit a text, so it prints unchanged.
  const Row rows[] = {
      {"", "abcdef"},    {"s", "abcdef"},   {"8", "  abcdef"}, {"-8s", "abcdef  "},
      {".3", "abc"},     {"5.2s", "   ab"}, {".0", ""},        {"3", "abcdef"},
      {".10", "abcdef"}, {"08s", "abcdef"}, {"d", "abcdef"},   {"#s", "abcdef"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.spec);
    EXPECT_EQ(WithSpec(row.spec, text), row.expected);
    EXPECT_EQ(WithSpec(row.spec, text.c_str()), row.expected);
  }
  // A precision bounds the read: the characters need no NUL within it.
  const char unterminated[3] = {'x', 'y', 'z'};
  // A pointer instead of the array makes T a const char*, which carries no length, so the
  // precision alone has to stop the read.
  const char* start = unterminated;
  EXPECT_EQ(WithSpec(".2", start), "xy");
}

// A length modifier that names the argument's type, or one as wide, is ignored; any
// other refuses the whole format.
TEST(FormatWriters, LengthModifiersThatFitTheTypeAreIgnored) {
  // Where long has 64 bits, "ld" fits long long and not int; where it has 32 bits it is the other
  // way round. The "5ld" row takes its expectations from this.
  const bool long_is_wide = sizeof(long) == sizeof(long long);
  const struct {
    std::string spec;
    std::string int_text;     // 300
    std::string long_text;    // -3
    std::string double_text;  // 2.5
    std::string bool_text;    // true
  } rows[] = {
      {".2lf", "300", "-3", "2.50", "1"},
      {"8.3le", "300", "-3", "2.500e+00", "1"},
      {"lld", "300", "-3", "2.500000", "1"},
      {"5llx", "300", "fffffffffffffffd", "2.500000", "1"},
      // Ignored, so not narrowed as printf would narrow them.
      {"hhd", "300", "-3", "2.500000", "1"},
      {"5hd", "  300", "-3", "2.500000", "    1"},
      {"5ld", long_is_wide ? "300" : "  300", long_is_wide ? "   -3" : "-3", "2.500000",
       long_is_wide ? "1" : "    1"},
      {"5jd", "300", "   -3", "2.500000", "1"},
      {"5zd", "300", "   -3", "2.500000", "1"},
      {"5td", "300", "   -3", "2.500000", "1"},
      {"5Lf", "300", "-3", "2.500000", "1"},
      {"5hf", "300", "-3", "2.500000", "1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.spec);
    EXPECT_EQ(WithSpec(row.spec, 300), row.int_text);
    EXPECT_EQ(WithSpec(row.spec, -3LL), row.long_text);
    EXPECT_EQ(WithSpec(row.spec, 2.5), row.double_text);
    EXPECT_EQ(WithSpec(row.spec, true), row.bool_text);
  }
  EXPECT_EQ(Kest::FormatString("{1:.2lf}", 2.5), "2.50");
  // No modifier fits a text.
  EXPECT_EQ(WithSpec("5ls", std::string("ab")), "ab");
  const char* text = "ab";
  EXPECT_EQ(WithSpec("5hs", text), "ab");
}

// Specs from outside the library never reach printf as they stand: whatever does not fit
// the argument's type prints as with an empty spec.
TEST(FormatWriters, RefusedSpecsFallBackToEmpty) {
  const char* specs[] = {
      // printf conversions that do not fit, or are not formats at all
      "%n", "n", "*", "*d", "s", "p", "C", "S", "$1", "f",
      // length modifiers that fit no number type, or without a letter; extra or misplaced
      // letters
      "Ld", "qd", "hhhd", "llld", "Lf", "l", "ll", "5dd", "d5", "c ",
      // flags or precisions the C library leaves undefined for the letter
      "#", "#d", "0c", ".3c",
      // fields beyond the bound, or malformed
      "513", ".513", "99999999999", "1.2.3", "-+ #0-+ #0 5.-1d"};
  for (const char* spec : specs) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(WithSpec(spec, 42), "42");
    EXPECT_EQ(WithSpec(spec, 42LL), "42");
    // "f" does fit a double, but its text equals the plain one, so the same expectation holds for
    // the whole list.
    EXPECT_EQ(WithSpec(spec, 1.5), "1.500000");
    EXPECT_EQ(WithSpec(spec, true), "1");
  }
  EXPECT_EQ(WithSpec("c", 42LL), "42");
  // A bool takes integer letters such as x, but not c, which would print an unreadable control
  // character.
  EXPECT_EQ(WithSpec("c", true), "1");
  EXPECT_EQ(WithSpec("d", 1.5), "1.500000");
  EXPECT_EQ(WithSpec("x", 1.5), "1.500000");
  EXPECT_EQ(WithSpec("f", 7), "7");
  // An embedded NUL ends no spec early.
  const std::string nul_spec("{1:5\0x}", 7);
  EXPECT_EQ(Kest::FormatString(nul_spec, 42), "42");
}

TEST(FormatCategory, NamesMessagesAndComparison) {
  const std::error_category& category = Kest::FormatCategoryInstance();
  // Error codes compare categories by address, so every call must return the same object.
  EXPECT_EQ(&category, &Kest::FormatCategoryInstance());
  EXPECT_STREQ(category.name(), "Kest Format Error");
  EXPECT_EQ(category.message(1), "Named argument not found.");
  EXPECT_EQ(category.message(2), "Empty Named specifier found.");
  EXPECT_EQ(category.message(3), "More specifiers than expected.");
  // Values outside 1 to 3 get a generic message; 0 and 4 probe both edges.
  EXPECT_EQ(category.message(0), "format error");
  EXPECT_EQ(category.message(4), "format error");
  const std::error_code code = Kest::FormatError::EmptyNamedSpecifier;
  EXPECT_EQ(code.value(), 2);
  EXPECT_EQ(&code.category(), &category);
  // The same value 2 in another category is a different error.
  EXPECT_NE(code, std::error_code(2, std::generic_category()));
}

}  // namespace
