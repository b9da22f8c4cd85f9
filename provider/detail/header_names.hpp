#pragma once

#include <boost/utility/string_view.hpp>

#include "core/detail/security_headers.hpp"

namespace Kest {
namespace Provider {
namespace detail {

// The credential headers that the security contexts' parsers and extractors own; the
// JSON-RPC helpers recognise them without spelling the names again.
constexpr boost::string_view kAuthorizationHeader = Core::detail::AUTHORIZATION_HEADER;
constexpr boost::string_view kSessionIdHeader = Core::detail::SESSION_ID_HEADER;

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
