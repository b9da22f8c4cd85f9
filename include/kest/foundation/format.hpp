#pragma once

#include <kest/export.hpp>
#include <kest/foundation/error_category.hpp>

#include <boost/system/error_code.hpp>
#include <boost/utility/string_view.hpp>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <system_error>
#include <type_traits>

namespace Kest {

// Appends the text of the argument at `value` to `out`, shaped by the placeholder's format
// specification `spec` (possibly empty). A specification that does not fit the argument's
// type is treated as an empty one, so template text can never make a writer misbehave.
// The library's writers write nothing for a null `value`.
using FormatArgWriter = void (*)(std::string& out, boost::string_view spec, const void* value);

// One type-erased argument of the brace formatter: the caller's value (alive for the call)
// and the writer that knows its type. Build records with `MakeFormatArg`. A record without a
// writer stands for an argument that writes nothing. Each record is read when its
// placeholder is reached, so a host's writer may change the records after its own, but
// must leave the array alive.
struct FormatArg {
  const void* value;
  FormatArgWriter writer;
};

// Writers of the library. `value` points to an object of the named type. Number specs take
// the flags "-+ #0", a width, a ".precision" and one conversion letter of the type, which
// may follow a length modifier that fits the type ("lld", ".2lf"); the writer knows the
// type, so the modifier changes nothing.
KEST_API void FormatIntArgWriter(std::string& out, boost::string_view spec, const void* value);
KEST_API void FormatLongArgWriter(std::string& out, boost::string_view spec, const void* value);
KEST_API void FormatDoubleArgWriter(std::string& out, boost::string_view spec, const void* value);
KEST_API void FormatBoolArgWriter(std::string& out, boost::string_view spec, const void* value);
// `value` points to a `const char*`; a null pointer writes nothing.
KEST_API void FormatCStringArgWriter(std::string& out, boost::string_view spec, const void* value);
KEST_API void FormatStringArgWriter(std::string& out, boost::string_view spec, const void* value);
// Category name (none when the category gives a null one), ":" and the value in decimal;
// `spec` is ignored.
KEST_API void FormatErrorCodeArgWriter(std::string& out, boost::string_view spec,
                                       const void* value);
KEST_API void FormatBoostErrorCodeArgWriter(std::string& out, boost::string_view spec,
                                            const void* value);

// Maps an argument type to its writer; types without a specialisation cannot be formatted.
template <class T>
struct FormatArgTraits;

#define KEST_FORMAT_ARG_TRAITS(Type, Writer)           \
  template <>                                          \
  struct FormatArgTraits<Type> {                       \
    static constexpr FormatArgWriter writer = &Writer; \
  };

KEST_FORMAT_ARG_TRAITS(int, FormatIntArgWriter)
KEST_FORMAT_ARG_TRAITS(long long, FormatLongArgWriter)
KEST_FORMAT_ARG_TRAITS(double, FormatDoubleArgWriter)
KEST_FORMAT_ARG_TRAITS(bool, FormatBoolArgWriter)
KEST_FORMAT_ARG_TRAITS(const char*, FormatCStringArgWriter)
KEST_FORMAT_ARG_TRAITS(char*, FormatCStringArgWriter)
KEST_FORMAT_ARG_TRAITS(std::string, FormatStringArgWriter)
KEST_FORMAT_ARG_TRAITS(std::error_code, FormatErrorCodeArgWriter)
KEST_FORMAT_ARG_TRAITS(boost::system::error_code, FormatBoostErrorCodeArgWriter)

#undef KEST_FORMAT_ARG_TRAITS

// The record of one argument; `value` must outlive every use of the record. Arrays (string
// literals) have no record of their own: decay them first, as `FormatString` does.
template <class T>
FormatArg MakeFormatArg(const T& value) {
  return FormatArg{&value, FormatArgTraits<T>::writer};
}

// Codes of `FormatCategory`.
enum class FormatError {
  NamedArgumentNotFound = 1,
  EmptyNamedSpecifier = 2,
  // A placeholder refers to a position that has no argument.
  MoreSpecifiersThanExpected = 3,
};

// Name and messages of the error category of the brace formatter and of the
// localizer's named templates.
struct KEST_API FormatErrorTable {
  static constexpr const char* name = "Kest Format Error";
  static constexpr ErrorText texts[] = {
      {FormatError::NamedArgumentNotFound, "Named argument not found."},
      {FormatError::EmptyNamedSpecifier, "Empty Named specifier found."},
      {FormatError::MoreSpecifiersThanExpected, "More specifiers than expected."},
  };
  static constexpr const char* other = "format error";
};

// Use `FormatCategoryInstance` for the singleton.
using FormatCategory = ErrorCategory<FormatErrorTable>;
extern template class ErrorCategory<FormatErrorTable>;

KEST_API const std::error_category& FormatCategoryInstance();
KEST_API std::error_code make_error_code(FormatError code);

// The core of the brace formatter: appends `tmpl` to `out` with each placeholder "{N}",
// "{}" or "{N:spec}" replaced by its argument. When a placeholder names a position without
// an argument, sets `ec` to FormatError::MoreSpecifiersThanExpected and stops, keeping the
// text appended so far; null `args` hold no argument, whatever `count` says. On success
// `ec` is left untouched. `tmpl` must not view `out`'s text: appending may move it.
KEST_API void FormatTemplateAppend(std::string& out, boost::string_view tmpl, const FormatArg* args,
                                   std::size_t count, std::error_code& ec);

// `FormatTemplateAppend` into a new string, returned also when formatting stopped early.
KEST_API std::string FormatTemplateToString(boost::string_view tmpl, const FormatArg* args,
                                            std::size_t count, std::error_code& ec);

// `FormatTemplateAppend` for a stream: the text is built first and written in one piece.
KEST_API void FormatTemplate(std::ostream& os, boost::string_view tmpl, const FormatArg* args,
                             std::size_t count, std::error_code& ec);

namespace detail {
template <class... Args>
std::string FormatDecayed(boost::string_view tmpl, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> records{{MakeFormatArg(args)...}};
  std::error_code ec;
  return FormatTemplateToString(tmpl, records.data(), records.size(), ec);
}
}  // namespace detail

// Fills `tmpl` with `args` and drops the error code; call `FormatTemplateToString` when the
// outcome matters. String literals are passed as `const char*`.
template <class... Args>
std::string FormatString(boost::string_view tmpl, const Args&... args) {
  return detail::FormatDecayed<std::decay_t<const Args>...>(tmpl, args...);
}

}  // namespace Kest

namespace std {
template <>
struct is_error_code_enum<Kest::FormatError> : true_type {};
}  // namespace std
