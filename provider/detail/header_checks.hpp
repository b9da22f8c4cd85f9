#pragma once

#include <boost/utility/string_view.hpp>

namespace Kest {
namespace Provider {
namespace detail {

// Whether `name` is an HTTP token: one or more letters, digits or "!#$%&'*+-.^_`|~".
bool IsHeaderName(boost::string_view name);

// Whether `value` can stand in a header without ending or splitting it: no control
// character (CR, LF, NUL and the others, DEL included) except horizontal tab.
bool IsHeaderValue(boost::string_view value);

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
