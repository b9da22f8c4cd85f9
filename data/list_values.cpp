#include <kest/data/values.hpp>

#include "data/detail/value_release.hpp"

namespace Kest {
namespace Data {

OptionalValue::~OptionalValue() {
  detail::ReleaseScope scope;
  if (scope.defers()) {
    scope.Defer(value_);
  } else {
    value_.reset();
  }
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
  value_ = value;
  isSet_ = true;
  return value_;
}

ListValue::~ListValue() {
  detail::ReleaseScope scope;
  if (!scope.defers()) {
    clear();
    return;
  }
  for (auto& element : *this) {
    scope.Defer(element);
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
