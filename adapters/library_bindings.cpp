/*
 * Carries a data type through values as text: one step writes its name as a string value, the
 * other reads a name and looks the type up again. The "type" field of a data definition takes this
 * path.
 */
#include <kest/adapters/library_bindings.hpp>

#include "adapters/detail/read_scalar.hpp"

namespace Kest {
namespace Data {
namespace {

void KindToValueStep(const NativeConstPtr& src, NativeToValueAdapter::ValueSlot* const& dst,
                     Deque&, std::list<BaseMessage>&) {
  *dst = StringValue::GetInstance(src.As<DataType>()->ToString());
}

void KindFromValueStep(const ValueToNativeAdapter::ValuePtr& value, const NativePtr& native,
                       V2N_internal::StackMapCnt& work, std::list<BaseMessage>& messages) {
  std::string name;
  if (!detail::ReadScalar(value, name, messages)) {
    // ReadScalar has already reported the problem; clearing the stack ends the whole read and
    // leaves the native type untouched.
    work.entries.clear();
    return;
  }
  *native.As<DataType>() = DataType::FromString(name);
}

}  // namespace

NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<DataType>::Get(const DataType*) {
  return &KindToValueStep;
}

ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<DataType>::Get(DataType*) {
  return &KindFromValueStep;
}

}  // namespace Data
}  // namespace Kest
