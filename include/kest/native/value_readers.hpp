#pragma once

#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/native/type_names.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {

// `DataValue::Value<T>` (strict: only T's own kind) and `DataValue::ToPrimitive<T>`
// (loose: a string value is converted too) exist for exactly the native types of
// KEST_NATIVE_TYPES; the library provides them, so no caller instantiates them itself.
#define KEST_NATIVE_READERS(Type, Name)                                            \
  extern template KEST_API bool DataValue::ToPrimitive<Type>(                      \
      const std::shared_ptr<const DataValue>& value, Type& out,                    \
      std::list<BaseMessage>& messages);                                           \
  extern template KEST_API bool DataValue::Value<Type>(                            \
      const std::shared_ptr<const DataValue>& value, Type& out,                    \
      std::list<BaseMessage>& messages);
KEST_NATIVE_TYPES(KEST_NATIVE_READERS)
#undef KEST_NATIVE_READERS

}  // namespace Data
}  // namespace Kest
