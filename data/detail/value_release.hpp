#pragma once

#include <kest/data/values.hpp>

#include "data/detail/tree_release.hpp"

namespace Kest {
namespace Data {
namespace detail {

// Values of the kinds that hold other values.
inline bool HoldsValues(const DataValue& value) noexcept {
  switch (value.type().value()) {
    case DataType::OPTIONAL:
    case DataType::LIST:
    case DataType::STRUCTURE:
    case DataType::ERROR:
    case DataType::INTERNALC:
      return true;
    default:
      return false;
  }
}

using ValueRelease = TreeRelease<DataValue, &HoldsValues>;

}  // namespace detail
}  // namespace Data
}  // namespace Kest
