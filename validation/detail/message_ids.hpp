#pragma once

namespace Kest {
namespace Data {
namespace detail {

// Raised by validation and by both comparators when two kinds cannot meet.
inline constexpr char kTypeMismatchId[] = "kest.data.type.mismatch";

}  // namespace detail
}  // namespace Data
}  // namespace Kest
