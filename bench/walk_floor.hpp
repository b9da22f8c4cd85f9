#pragma once

// What a walk over a list of structures costs the node containers alone: every list node,
// field node and field value stepped through front to back, each field's name and kind
// read. Beside the walks and their anchors it tells the containers' share of a walk's
// time apart from the walk's own, at each size.

#include <kest/data/values.hpp>

#include <cstddef>

inline std::size_t WalkFloor(const Kest::Data::DataValue& list) {
  std::size_t sum = 0;
  for (const auto& element : static_cast<const Kest::Data::ListValue&>(list)) {
    const auto& fields = static_cast<const Kest::Data::CompoundValue&>(*element).fields();
    for (const auto& field : fields) {
      sum += field.first.size() + field.second->type().value();
    }
  }
  return sum;
}
