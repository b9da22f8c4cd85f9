/*
 * Gives DataValue its two typed readers, both thin calls to ReadNative that differ only in the
 * mode passed: ToPrimitive also parses text, while Value takes just the type's own kind,
 * date-times aside.
 */
#include <kest/native/value_readers.hpp>

#include "native/detail/value_to_native_visitor.hpp"

namespace Kest {
namespace Data {

template <typename T>
bool DataValue::ToPrimitive(const std::shared_ptr<const DataValue>& value, T& out,
                            std::list<BaseMessage>& messages) {
  return DataValueHelper::ReadNative<DataValueHelper::Loose>(value, out, messages);
}

template <typename T>
bool DataValue::Value(const std::shared_ptr<const DataValue>& value, T& out,
                      std::list<BaseMessage>& messages) {
  return DataValueHelper::ReadNative<DataValueHelper::Strict>(value, out, messages);
}

// The template bodies are visible only in this source, so both readers must be instantiated for a
// type before other sources can link to them; a type absent from KEST_NATIVE_TYPES gets neither.
#define KEST_NATIVE_READERS(Type, Name)                                                   \
  template KEST_API bool DataValue::ToPrimitive<Type>(const std::shared_ptr<const DataValue>&, \
                                                      Type&, std::list<BaseMessage>&);    \
  template KEST_API bool DataValue::Value<Type>(const std::shared_ptr<const DataValue>&,       \
                                                Type&, std::list<BaseMessage>&);
KEST_NATIVE_TYPES(KEST_NATIVE_READERS)
#undef KEST_NATIVE_READERS

}  // namespace Data
}  // namespace Kest
