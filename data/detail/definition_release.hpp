#pragma once

#include <kest/data/definitions.hpp>

#include "data/detail/tree_release.hpp"

namespace Kest {
namespace Data {
namespace detail {

// Definitions of the kinds that hold other definitions (a union case reports OPTIONAL).
inline bool HoldsDefinitions(const DataDefinition& definition) noexcept {
  switch (definition.type().value()) {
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
