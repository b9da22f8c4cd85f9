#pragma once

#include <kest/export.hpp>
#include <kest/foundation/error_category.hpp>
#include <kest/foundation/format.hpp>

#include <boost/system/error_code.hpp>
#include <boost/utility/string_view.hpp>

#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

namespace Kest {

// Which ends `Trim` strips; the values combine as bit flags.
enum ETrim { TrimStart = 1, TrimEnd = 2, TrimBoth = 3 };

// Lower-cases the ASCII letters of the viewed characters in place and returns the same view.
// The view must refer to writable characters (a header name in a caller's buffer, say).
KEST_API boost::string_view InplaceLower(boost::string_view text);

// Drops "C"-locale white space from the ends named by `where`; the result views `text`.
KEST_API boost::string_view Trim(boost::string_view text, ETrim where);

// Splits at every occurrence of the whole `delimiter`; empty pieces are left out and
// the pieces view the caller's text. An empty delimiter yields the text as one piece.
KEST_API std::vector<boost::string_view> SplitString(boost::string_view text,
                                                     boost::string_view delimiter);

// ASCII case-insensitive equality, as used for header names and language tags: bytes
// compare equal once bit 0x20 is set in both.
KEST_API bool StrICmp(boost::string_view a, boost::string_view b);

// Value of one hex digit, or -1 when `c` is not one.
KEST_API int DecodeHex(int c);

// Bytes before the first NUL of a C string; 0 for a null pointer.
KEST_API std::uint64_t StrLen(const char* text);

// "<category name>:<value>(<message>)", for logs and diagnostics; a category that gives a
// null name writes none.
KEST_API std::string StringOfError(const std::error_code& ec);
KEST_API std::string StringOfError(const boost::system::error_code& ec);

// Codes of `ToolsCategory`, reported by `ParseInteger`.
enum class ToolsErrc {
  // The text is empty or something other than white space follows the number. Reads
  // "Named argument not found.", the formatter's text of the same code.
  NotANumber = 1,
  // The number does not fit a 32-bit signed integer. Reads "Empty Named specifier found."
  OutOfRange = 2,
};

// Name and messages of the error category of the string tools (integer parsing). Codes 1
// and 2 mean what the formatter's codes 1 and 2 mean, and read the same.
struct KEST_API ToolsErrorTable {
  static constexpr const char* name = "Kest Tools Error";
  static constexpr ErrorText texts[] = {
      {ToolsErrc::NotANumber, FormatErrorTable::texts[0].text},
      {ToolsErrc::OutOfRange, FormatErrorTable::texts[1].text},
  };
  static constexpr const char* other = "tools error";
};

// Use `ToolsCategoryInstance` for the singleton.
using ToolsCategory = ErrorCategory<ToolsErrorTable>;
extern template class ErrorCategory<ToolsErrorTable>;

KEST_API const std::error_category& ToolsCategoryInstance();
KEST_API std::error_code make_error_code(ToolsErrc code);

// The C library's `strtol` shape.
using ParseFunction = long (*)(const char*, char**, int);

// Parses the whole view as a 32-bit signed integer with `parse`: white space may surround
// the number, nothing else. Never reads past the view. Sets `ec` to the outcome: a
// ToolsErrc with the result 0, or success (cleared). `errno` is preserved. Without a
// `parse` function nothing reads as a number: ToolsErrc::NotANumber.
KEST_API int ParseInteger(boost::string_view text, ParseFunction parse, std::error_code& ec,
                          int base);

// `ParseInteger` with `strtol`.
KEST_API int ParseInt(boost::string_view text, std::error_code& ec, int base);

}  // namespace Kest

namespace std {
template <>
struct is_error_code_enum<Kest::ToolsErrc> : true_type {};
}  // namespace std
