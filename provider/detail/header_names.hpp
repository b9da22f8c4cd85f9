#pragma once

#include <boost/utility/string_view.hpp>

namespace Kest {
namespace Provider {
namespace detail {

// The credential header that the security contexts' parsers and extractors own; the
// JSON-RPC helpers recognise it without publishing an accessor of their own.
constexpr boost::string_view kAuthorizationHeader = "authorization";

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
