#pragma once

#include <kest/adapters/bind_fields.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/native/type_info.hpp>

#include <list>
#include <memory>
#include <string>

namespace Kest {
namespace Data {

// A message travels as the structure "com.brenik.kest.std.localizable_message" with the
// fields "id", "default_message" (strings) and "args" (a typed list of strings); reading
// back takes those three by name and ignores any other.
template <>
struct TypeInfo<BaseMessage> {
  KEST_API static std::string name();
  static std::shared_ptr<BaseMessage> defaultInstance(const std::shared_ptr<const DataValue>&) {
    return std::make_shared<BaseMessage>();
  }
};

// A message list: a generic list value (kind `NativeSequence`) of message structures, in
// order. Reading back takes a generic list, or a single string standing for one message.
template <>
struct KEST_API NativeToValueAdapter::AdaptMethod<std::list<BaseMessage>> {
  static AdaptFn Get(const std::list<BaseMessage>*);
};
template <>
struct KEST_API ValueToNativeAdapter::AdaptMethod<std::list<BaseMessage>> {
  static AdaptFn Get(std::list<BaseMessage>*);
};

// The message list's steps of both directions, as the `AdaptMethod`s above hand them out.
KEST_API void AdaptMessageListToValue(const NativeConstPtr& src,
                                      NativeToValueAdapter::ValueSlot* const& dst, Deque& work,
                                      std::list<BaseMessage>& messages);
KEST_API void ValueToMessageList(const ValueToNativeAdapter::ValuePtr& value,
                                 const NativePtr& native, V2N_internal::StackMapCnt& work,
                                 std::list<BaseMessage>& messages);

// The list value of `list` (texts copied unchanged), made with the library's default
// request localizer; what error values carry as their "messages". True exactly when
// `messages` did not grow; an empty `list` or `dst` fails as in
// `NativeToValueAdapter::Adapt`.
KEST_API bool AdaptMessageListWithDefaultLocalizer(const std::list<BaseMessage>* list,
                                                   NativeToValueAdapter::ValueSlot* const& dst,
                                                   std::list<BaseMessage>& messages);

// Reads a list value of messages into `list`; stops at the first problem. True exactly
// when `messages` did not grow; an empty `list` fails as in `ValueToNativeAdapter::Adapt`.
KEST_API bool AdaptValueToMessageList(const std::shared_ptr<const DataValue>& value,
                                      std::list<BaseMessage>* list,
                                      std::list<BaseMessage>& messages);

}  // namespace Data
}  // namespace Kest

KEST_ADAPT_DECLARE_FIELDS(KEST_API, Kest::BaseMessage)
