/*
 * Creates optional and list values through the value factory and tears them down through
 * ValueRelease, which queues nested containers rather than recursing into them.
 */
#include <kest/data/values.hpp>

#include "data/detail/value_release.hpp"

namespace Kest {
namespace Data {

OptionalValue::~OptionalValue() {
  detail::ValueRelease::Release(value_);
}

std::shared_ptr<OptionalValue> OptionalValue::GetInstance() {
  return detail::ValueFactory::Make<OptionalValue>();
}

std::shared_ptr<OptionalValue> OptionalValue::GetInstance(
    const std::shared_ptr<const DataValue>& value) {
  return detail::ValueFactory::Make<OptionalValue>(value);
}

const std::shared_ptr<const DataValue>& OptionalValue::value(
    const std::shared_ptr<const DataValue>& value) {
  // Passing a null pointer still marks the optional as set, so isSet() does not prove that value()
  // is non-null.
  value_ = value;
  isSet_ = true;
  return value_;
}

ListValue::~ListValue() {
  // Taken by reference because Release empties the stored pointer itself; a copy would add an
  // owner and defeat its use_count() == 1 test.
  for (auto& element : *this) {
    detail::ValueRelease::Release(element);
  }
}

std::shared_ptr<ListValue> ListValue::GetInstance() {
  return detail::ValueFactory::Make<ListValue>();
}

std::shared_ptr<ListValue> ListValue::GetInstance(Kind kind) {
  return detail::ValueFactory::Make<ListValue>(kind);
}

}  // namespace Data
}  // namespace Kest
