#pragma once

#include <kest/adapters/bind_fields.hpp>
#include <kest/data/data_type.hpp>
#include <kest/export.hpp>
#include <kest/native/type_info.hpp>

#include <memory>
#include <string>

namespace Kest {

// How far a running call has got, as a method hands it to its result callback; travels as
// the structure "Progress" with the integer fields "min", "max" and "current".
struct Progress {
  long long min = 0;
  long long max = 1;
  long long current = 0;
};

// Marks an operation's input structure ("operation-input", no fields of its own). Reading
// a value into it clears `empty` when the structure has any field.
struct OperationInput {
  bool empty = true;
};

namespace Data {

template <>
struct TypeInfo<Progress> {
  static std::string name() { return "Progress"; }
  static std::shared_ptr<Progress> defaultInstance(const std::shared_ptr<const DataValue>&) {
    return std::make_shared<Progress>();
  }
};

template <>
struct TypeInfo<OperationInput> {
  static std::string name() { return "operation-input"; }
};

// A kind code travels as the string value of its name.
template <>
struct TypeInfo<DataType> {
  static std::string name() { return "DataType"; }
  static std::shared_ptr<DataType> defaultInstance(const std::shared_ptr<const DataValue>&) {
    return std::make_shared<DataType>(DataType::_UNKNOWN);
  }
};

template <>
struct KEST_API NativeToValueAdapter::AdaptMethod<DataType> {
  static AdaptFn Get(const DataType*);
};

// Reads a string value strictly; a text that names no kind gives 22.
template <>
struct KEST_API ValueToNativeAdapter::AdaptMethod<DataType> {
  static AdaptFn Get(DataType*);
};

template <>
inline void NativeToValueAdapter::CompoundHelper<StructValue>::AddFields<OperationInput>(
    const OperationInput*) {}

template <>
inline void NativeToDefinitionAdapter::CompoundHelper<StructDefinition>::AddFields<
    OperationInput>() {}

// No field is read; a structure with any field is not empty.
template <>
inline void ValueToNativeAdapter::CompoundHelper<StructValue>::AddFields<OperationInput>(
    OperationInput* input) {
  if (!HasNewMessages() && value && !value->fields().empty()) {
    input->empty = false;
  }
}

}  // namespace Data
}  // namespace Kest

#define KEST_PROGRESS_FIELDS(X) X("min", min) X("max", max) X("current", current)
KEST_ADAPT_BIND_FIELDS(Kest::Progress, KEST_PROGRESS_FIELDS)
#undef KEST_PROGRESS_FIELDS
