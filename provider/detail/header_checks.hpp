#pragma once

#include <boost/utility/string_view.hpp>

#include "core/detail/header_value.hpp"

namespace Kest {
namespace Provider {
namespace detail {

// Whether `name` is an HTTP token: one or more letters, digits or "!#$%&'*+-.^_`|~".
bool IsHeaderName(boost::string_view name);

using Core::detail::IsHeaderValue;

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
