#pragma once

#include <kest/data/definitions.hpp>

#include "data/detail/tree_release.hpp"

namespace Kest {
namespace Data {
namespace detail {

// Kinds whose definitions hold other definitions (a union case reports OPTIONAL).
inline bool HoldsDefinitions(DataType kind) noexcept {
  switch (kind.value()) {
    case DataType::OPTIONAL:
    case DataType::LIST:
    case DataType::STRUCTURE:
    case DataType::ERROR:
    case DataType::DYNAMIC_STRUCTURE:
    case DataType::ANY_ERROR:
      return true;
    default:
      return false;
  }
}

using DefinitionRelease = TreeRelease<DataDefinition, &HoldsDefinitions>;

}  // namespace detail
}  // namespace Data
}  // namespace Kest
