#include <kest/adapters/native_to_value.hpp>
#include <kest/l10n/request_localizer.hpp>

namespace Kest {
namespace Data {
namespace {

using ValueSlot = NativeToValueAdapter::ValueSlot;

template <class T>
void MakeValueStep(const NativeConstPtr& src, ValueSlot* const& dst, Deque&,
                   std::list<BaseMessage>&) {
  *dst = DataValue::Create(*src.As<T>());
}

void StringListStep(const NativeConstPtr& src, ValueSlot* const& dst, Deque&,
                    std::list<BaseMessage>&) {
  auto list = ListValueString::GetInstance();
  list->Store(*src.As<std::list<std::string>>());
  *dst = std::move(list);
}

}  // namespace

bool NativeToValueAdapter::Adapt(const NativeConstPtr& src, const AdaptFn& adaptFn,
                                 ValueSlot* const& dst, std::list<BaseMessage>& messages,
                                 const L10n::RequestLocalizer& localizer) {
  const auto before = messages.size();
  Deque work(adaptFn, localizer);
  work.Run(src, dst, messages);
  return messages.size() == before;
}

bool AdaptDateTimeWithDefaultLocalizer(const DateTime* dateTime, ValueSlot* const& dst,
                                       std::list<BaseMessage>& messages) {
  return NativeToValueAdapter::Adapt(dateTime, dst, messages,
                                     L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer());
}

#define KEST_N2V_SCALAR_METHOD(Type)                                           \
  NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<Type>::Get(const Type*) { \
    return &MakeValueStep<Type>;                                               \
  }
KEST_ADAPT_SCALAR_TYPES(KEST_N2V_SCALAR_METHOD)
#undef KEST_N2V_SCALAR_METHOD

NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<std::list<std::string>>::Get(
    const std::list<std::string>*) {
  return &StringListStep;
}

}  // namespace Data
}  // namespace Kest
