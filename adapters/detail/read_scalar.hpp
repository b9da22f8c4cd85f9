#pragma once

#include <kest/data/data_type.hpp>
#include <kest/data/values.hpp>
#include <kest/native/value_readers.hpp>

#include <list>
#include <memory>

#include <kest/adapters/report_casts.hpp>

namespace Kest {
namespace Data {
namespace detail {

// The read rule of every scalar step: a string value is read loosely (parsed), any other
// kind strictly. An empty pointer is a value of no kind: "kest.data.invalid.type".
template <class T>
bool ReadScalar(const std::shared_ptr<const DataValue>& value, T& out,
                std::list<BaseMessage>& messages) {
  if (!value) {
    ReportInvalidType(messages);
    return false;
  }
  return value->type() == DataType::STRING ? DataValue::ToPrimitive(value, out, messages)
                                           : DataValue::Value(value, out, messages);
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
