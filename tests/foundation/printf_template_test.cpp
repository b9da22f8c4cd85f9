/*
 * Checks the rewriting of printf-style templates into brace-style ones in two steps. The first
 * test compares the rewritten text itself; the second fills the rewritten template with real
 * arguments and compares the final string, so a specifier that looks right but formats differently
 * is caught as well.
 */
#include <kest/foundation/printf_template.hpp>

#include <kest/foundation/format.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

// Length modifiers and the flags `-`, `+`, space and `#` vanish, width and precision stay, and of
// the letters just x survives, with X folded into it. A position is kept, as in `%2$s` to `{2}`,
// but a missing, zero or overlong one drops the whole specifier: `%0$5d` becomes `{}`, without its
// width.
TEST(ConvertPrintfTemplate, Conversions) {
  struct Row {
    const char* printf_form;
    const char* brace_form;
  };
  const Row rows[] = {
      {"", ""},
      {"no conversions", "no conversions"},
      {"Value %d of %s", "Value {} of {}"},
      {"100%%", "100%"},
      {"%%d", "%d"},
      {"%5d", "{:5}"},
      {"%08x", "{:08x}"},
      {"%X", "{:x}"},
      {"%x", "{:x}"},
      {"%2$s %1$s", "{2} {1}"},
      {"%1$5d", "{1:5}"},
      {"%1$x", "{1:x}"},
      {"%1$08x", "{1:08x}"},
      {"%1$5.2f", "{1:5.2}"},
      {"%ld", "{}"},
      {"%lld|%hhu|%zu", "{}|{}|{}"},
      {"%-5d", "{:5}"},
      {"%+ #d", "{}"},
      {"%5.2f", "{:5.2}"},
      {"%.3s", "{:.3}"},
      {"%$d", "{}"},
      {"%0$5d", "{}"},
      {"%99999999999$d", "{}"},
      {"%u %c %C %S %f %g %p", "{} {} {} {} {} {} {}"},
      // Every C conversion letter ends its conversion; the following text stays.
      {"%i items", "{} items"},
      {"%o octal", "{} octal"},
      {"%e, %E, %F, %G", "{}, {}, {}, {}"},
      {"%a and %A", "{} and {}"},
      {"Count%n here", "Count{} here"},
      // Literal braces survive the brace formatter.
      {"{%s}", "{{{}}}"},
      {"}{", "}}{{"},
      // A trailing "%" or an unfinished conversion is closed, not left open.
      {"50%", "50%"},
      {"width %5", "width {:5}"},
      {"%", "%"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.printf_form);
    EXPECT_EQ(Kest::ConvertPrintfTemplate(row.printf_form), row.brace_form);
  }
}

TEST(ConvertPrintfTemplate, ResultFillsLikePrintf) {
  struct Row {
    const char* printf_form;
    const char* expected;
  };
  const std::string name = "disk";
  const int count = 255;
  const double ratio = 3.14159;
  // Positions count from 1, so `%2$08x` takes the count: 255 is ff, padded with zeros to eight
  // digits.
  const Kest::FormatArg args[] = {Kest::MakeFormatArg(name), Kest::MakeFormatArg(count),
                                  Kest::MakeFormatArg(ratio)};
  const Row rows[] = {
      {"%s: %d {%5.2f}", "disk: 255 { 3.14}"},
      {"%2$08x %1$s", "000000ff disk"},
      {"%3$.1f%% of %1$.2s", "3.1% of di"},
      {"{}%s{}", "{}disk{}"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.printf_form);
    std::error_code ec;
    EXPECT_EQ(
        Kest::FormatTemplateToString(Kest::ConvertPrintfTemplate(row.printf_form), args, 3, ec),
        row.expected);
    EXPECT_FALSE(ec);
  }
}

}  // namespace
