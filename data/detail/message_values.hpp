#pragma once

#include <kest/data/values.hpp>
#include <kest/foundation/messages.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {
namespace detail {

// The value form of one message.
constexpr const char kMessageStructName[] = "com.brenik.kest.std.localizable_message";
constexpr const char kMessageIdField[] = "id";
constexpr const char kMessageTextField[] = "default_message";
constexpr const char kMessageArgsField[] = "args";

// The messages as a list value of kind `NativeSequence`, one message structure per
// message in order, with the fields "id", "default_message" (string values) and "args"
// (a `ListValueString`). The one conversion behind `ErrorValue::Create`.
std::shared_ptr<const DataValue> MessagesToValue(const std::list<BaseMessage>& messages);

}  // namespace detail
}  // namespace Data
}  // namespace Kest
