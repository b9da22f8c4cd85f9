#pragma once

#include <kest/export.hpp>

#include <boost/utility/string_view.hpp>

#include <string>

namespace Kest {

// Rewrites a printf-style template ("%s", "%08x", "%2$s") as a brace template for
// `FormatString`, for texts written for printf. Braces of the text come out doubled; the
// conversion letter is left to the argument's writer, except that hexadecimal stays "x".
KEST_API std::string ConvertPrintfTemplate(boost::string_view printf_template);

}  // namespace Kest
