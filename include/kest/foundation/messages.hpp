#pragma once

#include <kest/export.hpp>
#include <kest/foundation/format.hpp>

#include <list>
#include <string>

namespace Kest {

// Renders one argument alone, as "{1}" would, and appends its text to `args`.
template <class T>
void AppendMessageArg(std::list<std::string>& args, const T& arg) {
  args.push_back(FormatString("{1}", arg));
}

// The error-channel message that every failing operation appends to the caller's list: a
// dotted identifier for programs, the English text for people, and each argument's text
// kept apart so that a localizer can render the message in another language.
struct BaseMessage {
  std::string id;
  std::string default_message;
  std::list<std::string> args;

  BaseMessage() = default;

  // `english` is a brace template (see FormatString); the arguments are written with empty
  // specs. When the template has more placeholders than arguments the text ends before the
  // first placeholder without one.
  template <class... Args>
  BaseMessage(const std::string& message_id, const std::string& english, const Args&... values)
      : id(message_id), default_message(FormatString(english, values...)) {
    (AppendMessageArg(args, values), ...);
  }
};

// Tag of the messages whose English templates come from the library's own catalogue.
struct CoreTag {};

template <class Tag>
class Message;

// A message whose English template is looked up in the built-in catalogue by identifier.
// Identifiers not in the catalogue are allowed; their text is "Unknown message.".
template <>
class Message<CoreTag> : public BaseMessage {
 public:
  // Without arguments the catalogue text is taken as it stands, placeholders included.
  KEST_API explicit Message(const std::string& message_id);

  template <class Arg, class... Args>
  Message(const std::string& message_id, const Arg& first, const Args&... rest)
      : BaseMessage(message_id, DefaultMessageForId(message_id), first, rest...) {}

  // The catalogue's English template for `message_id` (exact, case-sensitive match), or
  // "Unknown message.".
  KEST_API static std::string DefaultMessageForId(const std::string& message_id);
};

}  // namespace Kest
