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

// Two lists of as many structures, stepped through side by side as a comparison steps
// through them.
inline std::size_t WalkFloor(const Kest::Data::DataValue& first,
                             const Kest::Data::DataValue& second) {
  const auto& others = static_cast<const Kest::Data::ListValue&>(second);
  std::size_t sum = 0;
  auto other = others.begin();
  for (const auto& element : static_cast<const Kest::Data::ListValue&>(first)) {
    const auto& fields = static_cast<const Kest::Data::CompoundValue&>(*element).fields();
    const auto& other_fields = static_cast<const Kest::Data::CompoundValue&>(**other++).fields();
    auto other_field = other_fields.begin();
    for (const auto& field : fields) {
      sum += field.first.size() + field.second->type().value() + other_field->first.size() +
             other_field->second->type().value();
      ++other_field;
    }
  }
  return sum;
}
