/*
 * Checks the string helpers of Kest: splitting, trimming, ASCII lowering and comparing, hex
 * digits, text length, the tools error category and integer parsing. Most tests walk a table of
 * cases, and SCOPED_TRACE names the row, so that a failure tells which input broke. The parse
 * tests check the returned number together with the std::error_code, because a failed parse
 * returns 0, which is also a good number.
 */
#include <kest/foundation/strings.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

namespace {

using Kest::ToolsErrc;

// Copies each piece into a string of its own, so that a whole split can be compared with a list of
// expected strings in one step.
std::vector<std::string> Pieces(boost::string_view text, boost::string_view delimiter) {
  std::vector<std::string> out;
  for (const auto piece : Kest::SplitString(text, delimiter)) {
    out.emplace_back(piece);
  }
  return out;
}

TEST(SplitString, DropsEmptyPiecesAndMatchesWholeDelimiter) {
  struct Case {
    const char* text;
    const char* delimiter;
    std::vector<std::string> expected;
  };
  // Only the whole delimiter cuts: "a:b::c" at "::" keeps the single colon and gives "a:b" and
  // "c". An empty delimiter never cuts, and a text made of delimiters alone gives no pieces.
  const Case cases[] = {
      {"a,,b,", ",", {"a", "b"}},
      {"a::b", "::", {"a", "b"}},
      {"a:b::c", "::", {"a:b", "c"}},
      {",a", ",", {"a"}},
      {"abc", "", {"abc"}},
      {"", ",", {}},
      {",,,", ",", {}},
      {"abc", "abc", {}},
      {"en-US, fr;q=0.5", ", ", {"en-US", "fr;q=0.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at '" + c.delimiter + "'");
    EXPECT_EQ(Pieces(c.text, c.delimiter), c.expected);
  }
}

TEST(SplitString, PiecesViewTheCallersText) {
  // The text is a named string because the pieces point into it and must not outlive it. In "x;y"
  // the second piece starts at offset 2, after 'x' and ';'.
  const std::string text = "x;y";
  const auto pieces = Kest::SplitString(text, ";");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].data(), text.data());
  EXPECT_EQ(pieces[1].data(), text.data() + 2);
}

TEST(Trim, HonoursTheFlags) {
  struct Case {
    const char* text;
    Kest::ETrim where;
    const char* expected;
  };
  const Case cases[] = {
      {"  ab  ", Kest::TrimStart, "ab  "}, {"  ab  ", Kest::TrimEnd, "  ab"},
      {"  ab  ", Kest::TrimBoth, "ab"},    {"\t\n\v\f\r a b \r\n", Kest::TrimBoth, "a b"},
      {"    ", Kest::TrimBoth, ""},        {"    ", Kest::TrimStart, ""},
      {"", Kest::TrimBoth, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Kest::Trim(c.text, c.where), boost::string_view(c.expected));
  }
}

TEST(Trim, HighBytesAreNotWhiteSpace) {
  // In Latin-1, 0xa0 is the no-break space and 0x85 a line control, so a classification that
  // follows the locale could strip them. The first escape ends at 'x', which is no hex digit.
  const std::string text = "\xa0x\x85";
  EXPECT_EQ(Kest::Trim(text, Kest::TrimBoth), boost::string_view(text));
}

TEST(InplaceLower, LowersOnlyAsciiLettersInPlace) {
  // '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so a range check that is off by one
  // would change them. The last two bytes are an upper-case letter in UTF-8 and must stay as they
  // are.
  std::string text = "Accept-LANGUAGE@[Z]\xc3\x89";
  const auto result = Kest::InplaceLower(text);
  EXPECT_EQ(text, "accept-language@[z]\xc3\x89");
  EXPECT_EQ(result.data(), text.data());
  EXPECT_EQ(result.size(), text.size());
}

TEST(StrICmp, ComparesWithBit0x20Set) {
  struct Case {
    const char* a;
    const char* b;
    bool expected;
  };
  // Setting the bit makes some characters equal that are not letters: '[' is 0x5b, and 0x5b | 0x20
  // is 0x7b, which is '{'.
  const Case cases[] = {
      {"Accept-Language", "accept-language", true},
      {"ab", "abc", false},
      {"[", "{", true},
      {"", "", true},
      {"a", "b", false},
      {"KEST-CTX-OPID", "kest-ctx-opid", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    EXPECT_EQ(Kest::StrICmp(c.a, c.b), c.expected);
  }
}

TEST(DecodeHex, DigitsAndOthers) {
  const std::string hex = "0123456789abcdefABCDEF";
  for (std::size_t i = 0; i < hex.size(); ++i) {
    // The upper-case letters start at index 16, so 'A' gives 16 - 6 = 10 and 'F' gives 21 - 6 =
    // 15.
    EXPECT_EQ(Kest::DecodeHex(hex[i]), i < 16 ? static_cast<int>(i) : static_cast<int>(i) - 6)
        << hex[i];
  }
  // '/', ':', '@' and '`' lie right next to the accepted ranges. 0x130 and 256 + '0' are both 304,
  // which would pass for '0' if the argument were cut to one byte.
  const int others[] = {'g', 'G', '/', ':', '@', '`', ' ', 0, -1, 0x130, 256 + '0'};
  for (const int c : others) {
    EXPECT_EQ(Kest::DecodeHex(c), -1) << c;
  }
}

TEST(StrLen, StopsAtFirstNul) {
  EXPECT_EQ(Kest::StrLen(""), 0u);
  EXPECT_EQ(Kest::StrLen("abc"), 3u);
  EXPECT_EQ(Kest::StrLen("ab\0c"), 2u);
  EXPECT_EQ(Kest::StrLen(nullptr), 0u);
}

TEST(ToolsCategory, NameAndMessages) {
  const auto& category = Kest::ToolsCategoryInstance();
  EXPECT_STREQ(category.name(), "Kest Tools Error");
  EXPECT_EQ(category.message(1), "Named argument not found.");
  EXPECT_EQ(category.message(2), "Empty Named specifier found.");
  EXPECT_EQ(category.message(0), "tools error");
  EXPECT_EQ(category.message(3), "tools error");
  // The enum converts without a cast only while it is registered as an error code enum. Categories
  // are compared by address, as std::error_category equality is identity.
  const std::error_code ec = ToolsErrc::OutOfRange;
  EXPECT_EQ(&ec.category(), &category);
  EXPECT_EQ(ec.value(), 2);
}

TEST(StringOfError, NameValueAndMessage) {
  EXPECT_EQ(Kest::StringOfError(Kest::make_error_code(ToolsErrc::NotANumber)),
            "Kest Tools Error:1(Named argument not found.)");
  EXPECT_EQ(Kest::StringOfError(std::error_code(7, Kest::ToolsCategoryInstance())),
            "Kest Tools Error:7(tools error)");
  const boost::system::error_code boostCode(boost::system::errc::invalid_argument,
                                            boost::system::generic_category());
  // The number and message of this code depend on the platform, so the expected text is built from
  // them.
  EXPECT_EQ(Kest::StringOfError(boostCode),
            "generic:" + std::to_string(EINVAL) + "(" + boostCode.message() + ")");
}

TEST(StringOfError, ACategoryWithoutANameWritesNone) {
  struct Nameless : std::error_category {
    const char* name() const noexcept override { return nullptr; }
    std::string message(int) const override { return "m"; }
  };
  // An error_code refers to its category without owning it, so the category has to outlive the
  // codes made from it.
  static const Nameless category;
  EXPECT_EQ(Kest::StringOfError(std::error_code(3, category)), ":3(m)");
  // Formatting a code writes its category name and value but no message, unlike StringOfError.
  EXPECT_EQ(Kest::FormatString("{1}", std::error_code(4, category)), ":4");
}

TEST(ParseInt, Table) {
  struct Case {
    std::string text;
    int base;
    int expected;
    int code;  // 0 for success
  };
  // Overflow outranks trailing text: "42x" is code 1, but "99999999999x" is code 2. Base 0 takes
  // the base from the prefix, so "017" is octal, 1 * 8 + 7 = 15. The limits of int still parse,
  // and one step beyond either of them is out of range.
  const Case cases[] = {
      {"42", 10, 42, 0},
      {" 42 ", 10, 42, 0},
      {"-17", 10, -17, 0},
      {"+5\t\n", 10, 5, 0},
      {"0x1f", 16, 31, 0},
      {"0x1f", 0, 31, 0},
      {"017", 0, 15, 0},
      {"2147483647", 10, INT_MAX, 0},
      {"-2147483648", 10, INT_MIN, 0},
      {"   ", 10, 0, 0},  // no digits, only white space after the end pointer
      {"42x", 10, 0, 1},
      {"", 10, 0, 1},
      {"x", 10, 0, 1},
      {"4 2", 10, 0, 1},
      {std::string("42\0", 3), 10, 0, 1},  // an embedded NUL is not white space
      {"99999999999", 10, 0, 2},
      {"2147483648", 10, 0, 2},
      {"-2147483649", 10, 0, 2},
      {"99999999999999999999999", 10, 0, 2},
      {"99999999999x", 10, 0, 2},
      // Bases strtol does not support convert nothing.
      {"42", 1, 0, 1},
      {"42", 37, 0, 1},
      {"42", -1, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "' base " + std::to_string(c.base));
    std::error_code ec;
    EXPECT_EQ(Kest::ParseInt(c.text, ec, c.base), c.expected);
    if (c.code == 0) {
      EXPECT_FALSE(ec) << ec.message();
    } else {
      EXPECT_EQ(ec, Kest::make_error_code(static_cast<ToolsErrc>(c.code)));
    }
  }
}

TEST(ParseInt, ReadsOnlyTheView) {
  const char text[] = "12345";
  std::error_code ec;
  EXPECT_EQ(Kest::ParseInt(boost::string_view(text, 2), ec, 10), 12);
  EXPECT_FALSE(ec);
  // The character right after the view would be a parse error if it were read.
  const char trailing[] = "7x";
  EXPECT_EQ(Kest::ParseInt(boost::string_view(trailing, 1), ec, 10), 7);
  EXPECT_FALSE(ec);
  // A default view has a null data pointer and must fail like an empty text.
  EXPECT_EQ(Kest::ParseInt(boost::string_view(), ec, 10), 0);
  EXPECT_EQ(ec, Kest::make_error_code(ToolsErrc::NotANumber));
}

TEST(ParseInt, ErrorCodeTellsThisParseAndErrnoIsKept) {
  // A code left over from an earlier failure must not make a good number read as failed.
  std::error_code ec = Kest::make_error_code(ToolsErrc::OutOfRange);
  EXPECT_EQ(Kest::ParseInt("8", ec, 10), 8);
  EXPECT_FALSE(ec) << ec.message();

  // strtol reports overflow by setting errno to ERANGE, so an overflowing text is parsed here with
  // another value in place beforehand.
  errno = EDOM;
  ec.clear();
  EXPECT_EQ(Kest::ParseInt("99999999999", ec, 10), 0);
  EXPECT_EQ(errno, EDOM);
}

TEST(ParseInteger, UsesTheGivenParseFunction) {
  // Claims to have read one character and to have found 9, whatever the text is. After "a " only
  // white space is left, so the parse succeeds, while "ab" leaves a 'b' and fails.
  const Kest::ParseFunction fixed = [](const char* text, char** end, int) -> long {
    *end = const_cast<char*>(text) + 1;
    return 9;
  };
  std::error_code ec;
  EXPECT_EQ(Kest::ParseInteger("a ", fixed, ec, 10), 9);
  EXPECT_FALSE(ec);
  EXPECT_EQ(Kest::ParseInteger("ab", fixed, ec, 10), 0);
  EXPECT_EQ(ec, Kest::make_error_code(ToolsErrc::NotANumber));
  // A function that never sets the end pointer has converted nothing.
  const Kest::ParseFunction silent = [](const char*, char**, int) -> long { return 3; };
  EXPECT_EQ(Kest::ParseInteger("7", silent, ec, 10), 0);
  EXPECT_EQ(ec, Kest::make_error_code(ToolsErrc::NotANumber));
  // Without a parse function nothing is a number.
  ec.clear();
  // The code was cleared first because it still held the same error from the call before.
  EXPECT_EQ(Kest::ParseInteger("7", nullptr, ec, 10), 0);
  EXPECT_EQ(ec, Kest::make_error_code(ToolsErrc::NotANumber));
}

}  // namespace
