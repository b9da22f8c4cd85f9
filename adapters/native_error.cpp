#include <kest/adapters/message_binding.hpp>
#include <kest/adapters/native_error.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/l10n/message_helpers.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <system_error>
#include <utility>

namespace Kest {
namespace Data {
namespace {

constexpr char kMessagesField[] = "messages";

template <class Builder>
std::shared_ptr<ListValue> RenderMessages(const std::list<Builder>& builders,
                                          const L10n::RequestLocalizer& localizer,
                                          std::error_code& ec) {
  auto list = ListValue::GetInstance(ListValue::Kind::NativeSequence);
  for (const Builder& builder : builders) {
    list->push_back(L10n::MessageHelpers::MsgToDataValue(builder, localizer, ec));
  }
  return list;
}

}  // namespace

NativeError::NativeError(const std::shared_ptr<ErrorValue>& errorValue) : error(errorValue) {}

NativeError::NativeError(const std::shared_ptr<ErrorValue>& errorValue,
                         const std::list<NamedMessageBuilder>& named)
    : error(errorValue), namedMessages(named) {}

NativeError::NativeError(const std::shared_ptr<ErrorValue>& errorValue,
                         const std::list<PositionalMessageBuilder>& positional)
    : error(errorValue), positionalMessages(positional) {}

NativeError::NativeError(const std::shared_ptr<ErrorValue>& errorValue,
                         const std::shared_ptr<const ListValue>& messages)
    : error(errorValue) {
  if (error) {
    error->SetField(kMessagesField, messages);
  }
}

NativeError::NativeError(const std::shared_ptr<ErrorValue>& errorValue,
                         const std::list<BaseMessage>& messages)
    : error(errorValue) {
  if (!error || messages.empty()) {
    return;
  }
  std::shared_ptr<const DataValue> list;
  std::list<BaseMessage> dropped;
  AdaptMessageListWithDefaultLocalizer(&messages, &list, dropped);
  if (DowncastToListValue(list)) {
    error->SetField(kMessagesField, list);
  }
}

bool NativeToValueAdapter::Adapt(const NativeError* src, ValueSlot* const& dst,
                                 const L10n::RequestLocalizer& localizer) {
  if (!dst) {
    return false;
  }
  const auto original = src ? src->dvError() : nullptr;
  if (!original) {
    // Nothing to report: there is no error value to render.
    *dst = nullptr;
    return false;
  }
  if (src->namedMsgList().empty() && src->positionalMsgList().empty()) {
    *dst = original;
    return true;
  }
  auto error = ErrorValue::GetInstance(original->name());
  for (const auto& field : original->fields()) {
    error->SetField(field.first, field.second);
  }
  std::error_code ec;
  // Named messages win: the positional ones are not used beside them.
  error->SetField(kMessagesField, src->namedMsgList().empty()
                                      ? RenderMessages(src->positionalMsgList(), localizer, ec)
                                      : RenderMessages(src->namedMsgList(), localizer, ec));
  *dst = std::move(error);
  return !ec;
}

bool NativeToValueAdapter::Adapt(const NativeError* src, std::shared_ptr<DataValue>* dst,
                                 const L10n::RequestLocalizer& localizer) {
  ValueSlot converted;
  if (!dst || !Adapt(src, &converted, localizer)) {
    return false;
  }
  // Error values are made mutable; only the slot type makes the pointer const.
  *dst = std::const_pointer_cast<DataValue>(converted);
  return true;
}

std::shared_ptr<const ErrorValue> NativeErrorHelper::GetError(
    const std::shared_ptr<const ErrorValue>& error, const boost::optional<NativeError>& nativeError,
    const L10n::RequestLocalizer& localizer) {
  if (error) {
    return error;
  }
  if (!nativeError) {
    return nullptr;
  }
  NativeToValueAdapter::ValueSlot converted;
  NativeToValueAdapter::Adapt(&*nativeError, &converted, localizer);
  return DowncastToErrorValue(converted);
}

}  // namespace Data
}  // namespace Kest
