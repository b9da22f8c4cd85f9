#pragma once

namespace Kest {
namespace detail {

// Character classes of the "C" locale, fixed here so that the host's global locale
// cannot change what the parsers accept.
constexpr bool IsCSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool IsCDigit(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace detail
}  // namespace Kest
