#pragma once

namespace Kest {
namespace Core {
namespace detail {

// Request headers that carry credentials.
constexpr char AUTHORIZATION_HEADER[] = "authorization";
constexpr char SESSION_ID_HEADER[] = "brenik-api-session-id";

// Value prefixes of the "authorization" forms.
constexpr char BASIC_PREFIX[] = "Basic ";
constexpr char BEARER_PREFIX[] = "Bearer ";

}  // namespace detail
}  // namespace Core
}  // namespace Kest
