#include <kest/adapters/report_casts.hpp>
#include <kest/adapters/value_to_native.hpp>

#include "adapters/detail/read_scalar.hpp"

namespace Kest {
namespace Data {
namespace {

constexpr char kBadCastTextId[] = "kest.data.bad.cast1";

using ValuePtr = ValueToNativeAdapter::ValuePtr;
using V2N_internal::StackMapCnt;

template <class T>
void ReadScalarStep(const ValuePtr& value, const NativePtr& native, StackMapCnt& work,
                    std::list<BaseMessage>& messages) {
  if (!detail::ReadScalar(value, *native.As<T>(), messages)) {
    work.entries.clear();
  }
}

void ReadOpaqueStep(const ValuePtr& value, const NativePtr& native, StackMapCnt&,
                    std::list<BaseMessage>&) {
  native.As<Opaque>()->value = value;
}

}  // namespace

bool ValueToNativeAdapter::Adapt(const ValuePtr& value, const AdaptFn& beginMethod,
                                 const NativePtr& native, std::list<BaseMessage>& messages) {
  const auto before = messages.size();
  StackMapCnt work;
  work.beginMethod = beginMethod;
  work.Run(value, native, messages);
  return messages.size() == before;
}

ValueToNativeAdapter::CompoundHelper<StructValue>::CompoundHelper(
    const ValuePtr& source, StackMapCnt& workState, std::list<BaseMessage>& messageList)
    : work(workState), messages(messageList), messageCountAtStart(messageList.size()) {
  if (source && source->type() == DataType::STRING) {
    auto text = std::static_pointer_cast<const StringValue>(source);
    if (text->value().empty()) {
      emptyString = std::move(text);
    } else {
      messages.push_back(Message<CoreTag>(kBadCastTextId, text->value()));
    }
    return;
  }
  value = DowncastToStructValueOrReport(source, messages);
}

ValueToNativeAdapter::CompoundHelper<StructValue>::~CompoundHelper() {
  if (HasNewMessages()) {
    work.entries.clear();
  }
}

#define KEST_V2N_METHOD(Type, Step) \
  ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<Type>::Get(Type*) { return Step; }
#define KEST_V2N_SCALAR_METHOD(Type) KEST_V2N_METHOD(Type, &ReadScalarStep<Type>)
KEST_ADAPT_SCALAR_TYPES(KEST_V2N_SCALAR_METHOD)
#undef KEST_V2N_SCALAR_METHOD
KEST_V2N_METHOD(Opaque, &ReadOpaqueStep)
KEST_V2N_METHOD(std::list<std::vector<unsigned char>>, &ListBlobBeginMethod)
KEST_V2N_METHOD(std::list<SecretString>, &ListSecretStringBeginMethod)
KEST_V2N_METHOD(std::list<DateTime>, &ListStringDateTimeBeginMethod)
KEST_V2N_METHOD(std::list<Opaque>, &ListOpaqueBeginMethod)
KEST_V2N_METHOD(std::set<std::vector<unsigned char>>, &SetBlobBeginMethod)
KEST_V2N_METHOD(std::set<SecretString>, &SetSecretStringBeginMethod)
KEST_V2N_METHOD(std::set<DateTime>, &SetStringDateTimeBeginMethod)
#undef KEST_V2N_METHOD

}  // namespace Data
}  // namespace Kest
