#pragma once

#include <kest/data/data_type.hpp>
#include <kest/data/values.hpp>
#include <kest/native/value_readers.hpp>

#include <list>
#include <memory>
#include <string>
#include <type_traits>

#include <kest/adapters/report_casts.hpp>

namespace Kest {
namespace Data {
namespace detail {

// The value class whose payload is T itself (as `DataValue::Create` makes it), read
// without a visit; void for a type without one, such as a date-time.
template <class Class, class T>
Class* OwnClassOf(const NativeValueOf<Class, T>*);
void* OwnClassOf(const void*);
template <class T>
using OwnValueClass =
    std::remove_pointer_t<decltype(OwnClassOf(static_cast<const NativeValue<T>*>(nullptr)))>;

// The read rule of every scalar step: a string value is read loosely (parsed), any other
// kind strictly. An empty pointer is a value of no kind: "kest.data.invalid.type".
template <class T>
bool ReadScalar(const std::shared_ptr<const DataValue>& value, T& out,
                std::list<BaseMessage>& messages) {
  if (!value) {
    ReportInvalidType(messages);
    return false;
  }
  // The common case, a value of T's own kind, skips the readers' visit (and its reference
  // count): it is most of a structure read (the adapter round-trip benchmark).
  using Own = OwnValueClass<T>;
  if constexpr (!std::is_void<Own>::value) {
    if (value->type() == Own::dataType()) {
      out = static_cast<const Own&>(*value).value();
      return true;
    }
  }
  return value->type() == DataType::STRING ? DataValue::ToPrimitive(value, out, messages)
                                           : DataValue::Value(value, out, messages);
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
