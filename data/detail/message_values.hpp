#pragma once

namespace Kest {
namespace Data {
namespace detail {

// The value form of one message, written by the message binding and read by the text
// form and the localizable messages.
constexpr const char kMessageStructName[] = "com.brenik.kest.std.localizable_message";
constexpr const char kMessageIdField[] = "id";
constexpr const char kMessageTextField[] = "default_message";
constexpr const char kMessageArgsField[] = "args";

}  // namespace detail
}  // namespace Data
}  // namespace Kest
