#pragma once

#include <kest/core/method_result.hpp>
#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <list>
#include <memory>
#include <string>

namespace Kest {
namespace Provider {

// The contract checks around a method call: its input before the method runs, its output
// or error after it answers. Every failure becomes a standard error result whose messages
// say why, so a caller never receives a value that breaks the method's declaration.
// Stateless: any number of threads may check at once.
class KEST_API ApiMethodHelper {
 public:
  // Strict: a missing or extra field gives "com.brenik.kest.std.errors.unexpected_input",
  // any other fault (a failure without a message included)
  // "com.brenik.kest.std.errors.invalid_argument", with "kest.invoke.invalid.input" before
  // the validator's messages. True when valid; `result` is then untouched.
  static bool ValidateInput(const std::string& methodName,
                            const std::shared_ptr<const Data::DataDefinition>& definition,
                            const std::shared_ptr<const Data::DataValue>& value,
                            std::shared_ptr<const Core::MethodResult>& result);
  // Loose: fields the definition does not name pass. The value's result, or
  // "com.brenik.kest.std.errors.internal_server_error" led by "kest.invoke.invalid.output".
  static std::shared_ptr<const Core::MethodResult> ValidateOutput(
      const std::string& methodName, const std::shared_ptr<const Data::DataDefinition>& definition,
      const std::shared_ptr<const Data::DataValue>& value);
  // The error must match, loosely, a declared error definition of its name or one of the
  // four standard errors; the first declared of that name wins. Otherwise an internal
  // server error led by "kest.bindings.method.impl.unexpected" (undeclared) or
  // "kest.invoke.invalid.error" (not fitting), followed by the raised error's messages.
  // Declared entries that are empty or not error definitions never match. An empty `error`
  // fits nothing: "kest.invoke.invalid.error" with an empty error name, and no more.
  static std::shared_ptr<const Core::MethodResult> ValidateError(
      const std::string& methodName,
      const std::list<std::shared_ptr<const Data::DataDefinition>>& definitions,
      const std::shared_ptr<const Data::ErrorValue>& error);

 private:
  // Appends the messages that `messages` holds, all or none.
  static void CopyErrorMessages(const std::shared_ptr<const Data::ListValue>& messages,
                                std::list<BaseMessage>& out);
};

}  // namespace Provider
}  // namespace Kest
