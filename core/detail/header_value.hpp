#pragma once

#include <boost/utility/string_view.hpp>

namespace Kest {
namespace Core {
namespace detail {

// Whether `value` can stand in a header without ending or splitting it: no control
// character (CR, LF, NUL and the others, DEL included) except horizontal tab.
bool IsHeaderValue(boost::string_view value);

}  // namespace detail
}  // namespace Core
}  // namespace Kest
