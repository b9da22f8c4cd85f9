/*
 * Defines basic value pieces; a native DateTime becomes a StringValue built from its value(), so
 * the tree holds it as a string.
 */
#include <kest/data/values.hpp>

#include <kest/foundation/date_time.hpp>

namespace Kest {
namespace Data {

DataValue::~DataValue() = default;

std::shared_ptr<VoidValue> VoidValue::GetInstance() {
  return detail::ValueFactory::Make<VoidValue>();
}

std::shared_ptr<const DataValue> detail::NativeValue<DateTime>::Make(const DateTime& native) {
  return StringValue::GetInstance(native.value());
}

}  // namespace Data
}  // namespace Kest
