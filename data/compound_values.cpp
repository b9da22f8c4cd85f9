/*
 * Implements values made of named fields, and the error value built on them. Fields sit in a map
 * from name to value. An error value keeps its message list there as an ordinary field under
 * messageFieldName(), so the general field methods can also replace or delete it. Native messages
 * are first converted to a ListValue.
 */
#include <kest/adapters/message_binding.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/data/values.hpp>

#include "data/detail/value_release.hpp"
#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {

// Runs before the map is destroyed, so ValueRelease receives each field's pointer while the map is
// still whole.
CompoundValue::~CompoundValue() {
  for (auto& field : fields_) {
    detail::ValueRelease::Release(field.second);
  }
}

DataType CompoundValue::type() const {
  return DataType(DataType::INTERNALC);
}

// For an unknown name, out keeps its old value and one message is appended. A field that holds a
// null pointer counts as found.
bool CompoundValue::GetField(const std::string& name, std::shared_ptr<const DataValue>& out,
                             std::list<BaseMessage>& messages) const {
  const auto found = fields_.find(name);
  if (found == fields_.end()) {
    messages.push_back(Message<CoreTag>(Kest::detail::kErrorFieldUnknownId, name));
    return false;
  }
  out = found->second;
  return true;
}

// Adds the field or replaces its value. Null is stored like any other value, so HasField() is true
// afterwards.
void CompoundValue::SetField(const std::string& name,
                             const std::shared_ptr<const DataValue>& value) {
  fields_[name] = value;
}

bool CompoundValue::HasField(const std::string& name) const {
  return fields_.find(name) != fields_.end();
}

bool CompoundValue::DeleteField(const std::string& name) {
  return fields_.erase(name) != 0;
}

std::shared_ptr<StructValue> StructValue::GetInstance(const std::string& name) {
  return detail::ValueFactory::Make<StructValue>(name);
}

ErrorValue::ErrorValue(PrivConstructor, const std::string& name,
                       const std::shared_ptr<const ListValue>& messages)
    : ValueKind(name) {
  // The field is set even when messages is null: it then exists with a null value.
  SetField(messageFieldName(), messages);
}

std::shared_ptr<ErrorValue> ErrorValue::GetInstance(const std::string& name) {
  return detail::ValueFactory::Make<ErrorValue>(name);
}

std::shared_ptr<ErrorValue> ErrorValue::GetInstance(
    const std::string& name, const std::shared_ptr<const ListValue>& messages) {
  return detail::ValueFactory::Make<ErrorValue>(name, messages);
}

std::shared_ptr<ErrorValue> ErrorValue::GetInstance(const std::string& name,
                                                    const std::list<BaseMessage>& messages) {
  return Create(name, messages);
}

std::shared_ptr<ErrorValue> ErrorValue::Create(const std::string& name,
                                               const std::list<BaseMessage>& messages) {
  // The message binding cannot fail on a native list; it reports nothing to keep.
  std::shared_ptr<const DataValue> list;
  std::list<BaseMessage> unreported;
  AdaptMessageListWithDefaultLocalizer(&messages, &list, unreported);
  return GetInstance(name, DowncastToListValue(list));
}

const std::string& ErrorValue::messageFieldName() {
  // Built on first use, so it is ready even for static initialisers in other source files.
  static const std::string fieldName = "messages";
  return fieldName;
}

// Gives null when the field is absent, for example after DeleteField(). Searches the map directly,
// since GetField() would want a message list to report to.
std::shared_ptr<const ListValue> ErrorValue::messages() const {
  const auto found = fields().find(messageFieldName());
  if (found == fields().end()) {
    return nullptr;
  }
  return DowncastToListValue(found->second);
}

}  // namespace Data
}  // namespace Kest
