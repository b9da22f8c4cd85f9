#pragma once

namespace Kest {
namespace Data {
namespace detail {

// How an empty value or definition pointer reads in text forms and messages.
inline constexpr char kUnsetText[] = "<unset>";

}  // namespace detail
}  // namespace Data
}  // namespace Kest
