#pragma once

#include <string>

namespace Kest {
namespace Data {
namespace detail {

// How an empty value or definition pointer reads in text forms and messages.
inline constexpr char kUnsetText[] = "<unset>";

// The text form of a value or definition that may be missing.
template <typename Node>
std::string TextOf(const Node* node) {
  return node ? node->ToString() : std::string(kUnsetText);
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
