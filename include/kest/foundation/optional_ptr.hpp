#pragma once

#include <memory>

namespace Kest {

// A shared pointer whose empty state means "unset": the holder of something optional
// that is shared, such as the element of an optional or list definition.
template <typename T>
using OptionalPtr = std::shared_ptr<T>;

}  // namespace Kest
