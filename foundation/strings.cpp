#include <kest/foundation/strings.hpp>

#include <kest/foundation/format.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "foundation/detail/c_locale.hpp"

namespace Kest {

namespace {

constexpr char kErrorTemplate[] = "{}({})";

template <typename ErrorCode>
std::string StringOfAnyError(const ErrorCode& ec) {
  const std::string message = ec.message();
  const FormatArg args[] = {MakeFormatArg(ec), MakeFormatArg(message)};
  std::error_code formatError;
  return FormatTemplateToString(kErrorTemplate, args, 2, formatError);
}

// Decides the outcome of one parse call: only white space may follow the number, and
// the value must fit an int even where `long` is wider.
std::error_code ParseResultToErrorCode(const char* end, const char* textEnd, int parseErrno,
                                       long value) {
  if (parseErrno == ERANGE || value < INT_MIN || value > INT_MAX) {
    return make_error_code(ToolsErrc::OutOfRange);
  }
  while (end != textEnd && detail::IsCSpace(*end)) {
    ++end;
  }
  return end == textEnd ? std::error_code() : make_error_code(ToolsErrc::NotANumber);
}

}  // namespace

boost::string_view InplaceLower(boost::string_view text) {
  // The caller guarantees the viewed characters are writable.
  char* p = const_cast<char*>(text.data());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (p[i] >= 'A' && p[i] <= 'Z') {
      p[i] = static_cast<char>(p[i] - 'A' + 'a');
    }
  }
  return text;
}

boost::string_view Trim(boost::string_view text, ETrim where) {
  if (where & TrimStart) {
    while (!text.empty() && detail::IsCSpace(text.front())) {
      text.remove_prefix(1);
    }
  }
  if (where & TrimEnd) {
    while (!text.empty() && detail::IsCSpace(text.back())) {
      text.remove_suffix(1);
    }
  }
  return text;
}

std::vector<boost::string_view> SplitString(boost::string_view text,
                                            boost::string_view delimiter) {
  std::vector<boost::string_view> pieces;
  if (text.empty()) {
    return pieces;
  }
  if (delimiter.empty()) {
    pieces.push_back(text);
    return pieces;
  }
  for (std::size_t found = text.find(delimiter); found != boost::string_view::npos;
       found = text.find(delimiter)) {
    if (found != 0) {
      pieces.push_back(text.substr(0, found));
    }
    text.remove_prefix(found + delimiter.size());
  }
  if (!text.empty()) {
    pieces.push_back(text);
  }
  return pieces;
}

bool StrICmp(boost::string_view a, boost::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if ((a[i] | 0x20) != (b[i] | 0x20)) {
      return false;
    }
  }
  return true;
}

int DecodeHex(int c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::uint64_t StrLen(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

std::string StringOfError(const std::error_code& ec) { return StringOfAnyError(ec); }

std::string StringOfError(const boost::system::error_code& ec) { return StringOfAnyError(ec); }

// The tools table borrows the formatter's texts of the same codes.
static_assert(ToolsErrorTable::texts[0].code == FormatErrorTable::texts[0].code &&
                  ToolsErrorTable::texts[1].code == FormatErrorTable::texts[1].code,
              "tools codes share the formatter's values");

template class ErrorCategory<ToolsErrorTable>;

const std::error_category& ToolsCategoryInstance() { return ToolsCategory::Instance(); }

std::error_code make_error_code(ToolsErrc code) {
  return {static_cast<int>(code), ToolsCategoryInstance()};
}

int ParseInteger(boost::string_view text, ParseFunction parse, std::error_code& ec, int base) {
  if (text.empty() || parse == nullptr) {
    ec = make_error_code(ToolsErrc::NotANumber);
    return 0;
  }
  // The parse function needs a NUL right after the viewed characters, and looking for
  // one in place would read past the view, so it always gets its own copy.
  std::string terminated(text.data(), text.size());
  const int savedErrno = errno;
  errno = 0;
  // strtol leaves the end pointer unset for a base it does not support; starting it at
  // the text makes that read as "nothing converted".
  char* end = &terminated[0];
  const long value = parse(terminated.c_str(), &end, base);
  ec = ParseResultToErrorCode(end, terminated.c_str() + terminated.size(), errno, value);
  errno = savedErrno;
  return ec ? 0 : static_cast<int>(value);
}

int ParseInt(boost::string_view text, std::error_code& ec, int base) {
  return ParseInteger(text, &std::strtol, ec, base);
}

}  // namespace Kest
