/*
 * Converts lists of messages to list values and back. The adapters find the list steps through the
 * two `Get` methods, and the field table at the end names the members that make up one message.
 * The two functions that return bool start a whole conversion from a plain call.
 */
#include <kest/adapters/message_binding.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <utility>

#include "data/detail/message_values.hpp"

namespace Kest {
namespace Data {

std::string TypeInfo<BaseMessage>::name() { return detail::kMessageStructName; }

void AdaptMessageListToValue(const NativeConstPtr& src, NativeToValueAdapter::ValueSlot* const& dst,
                             Deque& work, std::list<BaseMessage>&) {
  auto list = ListValue::GetInstance(ListValue::Kind::NativeSequence);
  for (const BaseMessage& message : *src.As<std::list<BaseMessage>>()) {
    // The empty element is added first so that its step has a slot to fill. The steps run after
    // this loop, so each slot must keep its address while further elements are added.
    list->emplace_back();
    PushValueWorkEntry(&message, &list->back(), work);
  }
  *dst = std::move(list);
}

NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<std::list<BaseMessage>>::Get(
    const std::list<BaseMessage>*) {
  return &AdaptMessageListToValue;
}

ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<std::list<BaseMessage>>::Get(
    std::list<BaseMessage>*) {
  return &ValueToMessageList;
}

bool AdaptMessageListWithDefaultLocalizer(const std::list<BaseMessage>* list,
                                          NativeToValueAdapter::ValueSlot* const& dst,
                                          std::list<BaseMessage>& messages) {
  return NativeToValueAdapter::Adapt(list, dst, messages,
                                     L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer());
}

// `list` receives the messages that the value carries, `messages` the reports about this
// conversion.
bool AdaptValueToMessageList(const std::shared_ptr<const DataValue>& value,
                             std::list<BaseMessage>* list, std::list<BaseMessage>& messages) {
  return ValueToNativeAdapter::Adapt(value, list, messages);
}

}  // namespace Data
}  // namespace Kest

// Each pair ties a field of the message structure to a BaseMessage member; the text field is tied
// to `default_message`.
#define KEST_MESSAGE_FIELDS(X)                                                    \
  X(detail::kMessageIdField, id)                                                  \
  X(detail::kMessageTextField, default_message) X(detail::kMessageArgsField, args)
KEST_ADAPT_DEFINE_FIELDS(, Kest::BaseMessage, KEST_MESSAGE_FIELDS)
#undef KEST_MESSAGE_FIELDS
