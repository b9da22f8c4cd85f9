#pragma once

#include <kest/adapters/native_to_value.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/l10n/message_builders.hpp>

#include <boost/optional.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {

// An error as a method implementation reports it: the error value, plus localizable
// messages that are rendered only when the error leaves the call, in the caller's language
// (`NativeToValueAdapter::Adapt`). The error value is shared with whoever made it: the
// constructors that attach plain messages change that value itself. A value type; copies
// share the error value. Converting only reads it, so any number of threads may convert one
// native error at once while nobody changes it.
class KEST_API NativeError {
 public:
  explicit NativeError(const std::shared_ptr<ErrorValue>& error);
  NativeError(const std::shared_ptr<ErrorValue>& error,
              const std::list<NamedMessageBuilder>& namedMessages);
  NativeError(const std::shared_ptr<ErrorValue>& error,
              const std::list<PositionalMessageBuilder>& positionalMessages);
  // Sets the error value's "messages" to `messages`, an empty pointer too.
  NativeError(const std::shared_ptr<ErrorValue>& error,
              const std::shared_ptr<const ListValue>& messages);
  // Sets the error value's "messages" to the value form of `messages`, their texts
  // unchanged; an empty list leaves the error value as it is.
  NativeError(const std::shared_ptr<ErrorValue>& error, const std::list<BaseMessage>& messages);

  std::shared_ptr<const ErrorValue> dvError() const { return error; }
  const std::list<NamedMessageBuilder>& namedMsgList() const { return namedMessages; }
  const std::list<PositionalMessageBuilder>& positionalMsgList() const {
    return positionalMessages;
  }

  std::shared_ptr<ErrorValue> error;
  // Rendered instead of the positional messages when there is any.
  std::list<NamedMessageBuilder> namedMessages;
  std::list<PositionalMessageBuilder> positionalMessages;
};

// Picks the error a call reports. Stateless.
class KEST_API NativeErrorHelper {
 public:
  // `error` when it is not empty; else the value form of `nativeError` when one is given
  // (its localization failures are ignored); else an empty pointer.
  static std::shared_ptr<const ErrorValue> GetError(const std::shared_ptr<const ErrorValue>& error,
                                                    const boost::optional<NativeError>& nativeError,
                                                    const L10n::RequestLocalizer& localizer);
};

}  // namespace Data
}  // namespace Kest
