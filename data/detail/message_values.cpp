/*
 * Converts a message list into a list of structures, one per message in the same order, each
 * carrying the id, default text and arguments. An empty input gives an empty list, not a null
 * pointer.
 */
#include "data/detail/message_values.hpp"

namespace Kest {
namespace Data {
namespace detail {

std::shared_ptr<const DataValue> MessagesToValue(const std::list<BaseMessage>& messages) {
  // The names are built once here, so the loop does not construct these strings again for each
  // message.
  const std::string structName = kMessageStructName;
  const std::string idField = kMessageIdField;
  const std::string textField = kMessageTextField;
  const std::string argsField = kMessageArgsField;

  auto list = ListValue::GetInstance(ListValue::Kind::NativeSequence);
  for (const BaseMessage& message : messages) {
    auto entry = StructValue::GetInstance(structName);
    entry->SetField(idField, StringValue::GetInstance(message.id));
    entry->SetField(textField, StringValue::GetInstance(message.default_message));
    auto args = ListValueString::GetInstance();
    args->Store(message.args);
    entry->SetField(argsField, args);
    list->push_back(std::move(entry));
  }
  return list;
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
