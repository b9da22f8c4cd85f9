#pragma once

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {
namespace detail {

// Raised by validation and by both comparators when two kinds cannot meet.
using Kest::detail::kTypeMismatchId;

}  // namespace detail
}  // namespace Data
}  // namespace Kest
