/*
 * Checks what goes into and comes out of a method against its definitions and turns mismatches
 * into error results. Input is matched strictly and its faults are reported as the caller's;
 * outputs and errors are matched loosely and their faults become an internal server error. In a
 * validation failure, a message naming the method comes first and the validator's details follow.
 */
#include <kest/provider/api_method_helper.hpp>
#include <kest/provider/standard_errors.hpp>

#include <kest/adapters/message_binding.hpp>
#include <kest/validation/validator.hpp>

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Provider {
namespace {

using Data::DataDefinition;
using Data::LooseMatch;
using Data::StrictMatch;
using Data::ValidatorModePermissive;

// Whether the validator's first message tells of a missing or an extra field.
bool IsFieldFault(const std::list<BaseMessage>& messages) {
  if (messages.empty()) {
    return false;
  }
  // Only the first message decides, so this has to run before a caller puts its own message at the
  // front. A missing field reported second, after some other fault, does not count.
  const std::string& id = messages.front().id;
  return id == Kest::detail::kCompoundFieldMissingId || id == Kest::detail::kCompoundFieldExtraId;
}

std::shared_ptr<const Core::MethodResult> ErrorResult(const char* name,
                                                      const std::list<BaseMessage>& messages) {
  return Core::MethodResult::GetErrorInstance(Data::ErrorValue::Create(name, messages));
}

// The four standard errors, in the order they are tried after the declared ones.
std::list<std::shared_ptr<const DataDefinition>> ImplicitErrors() {
  return {Data::ErrorDefinition::GetInstance(StandardErrors::unexpectedInput),
          Data::ErrorDefinition::GetInstance(StandardErrors::operationNotFound),
          Data::ErrorDefinition::GetInstance(StandardErrors::internalServerError),
          Data::ErrorDefinition::GetInstance(StandardErrors::invalidArgument)};
}

// Finds the first error definition with this name, or returns null. Empty entries and definitions
// of other types are passed over, and the type check is what makes the cast below valid.
std::shared_ptr<const DataDefinition> FirstNamed(
    const std::list<std::shared_ptr<const DataDefinition>>& definitions, const std::string& name) {
  for (const auto& definition : definitions) {
    if (definition && definition->type() == Data::DataType::ERROR &&
        static_cast<const Data::ErrorDefinition&>(*definition).name() == name) {
      return definition;
    }
  }
  return nullptr;
}

}  // namespace

// Returns true and leaves `result` alone when the input fits. Otherwise `result` receives the
// error: an unexpected input for a missing or extra field, an invalid argument for anything else.
bool ApiMethodHelper::ValidateInput(const std::string& methodName,
                                    const std::shared_ptr<const DataDefinition>& definition,
                                    const std::shared_ptr<const Data::DataValue>& value,
                                    std::shared_ptr<const Core::MethodResult>& result) {
  std::list<BaseMessage> messages;
  if (DataDefinition::Validate<StrictMatch, ValidatorModePermissive>(definition, value, messages)) {
    return true;
  }
  // A failure without a message (one of definition and value missing) is no field fault.
  const bool fieldFault = IsFieldFault(messages);
  messages.push_front(Message<CoreTag>(Kest::detail::kInvalidInputId, methodName));
  result = ErrorResult(
      fieldFault ? StandardErrors::unexpectedInput : StandardErrors::invalidArgument, messages);
  return false;
}

// A fitting value is passed on as the same object, not rebuilt from the definition.
std::shared_ptr<const Core::MethodResult> ApiMethodHelper::ValidateOutput(
    const std::string& methodName, const std::shared_ptr<const DataDefinition>& definition,
    const std::shared_ptr<const Data::DataValue>& value) {
  std::list<BaseMessage> messages;
  if (DataDefinition::Validate<LooseMatch, ValidatorModePermissive>(definition, value, messages)) {
    return Core::MethodResult::GetInstance(value);
  }
  messages.push_front(Message<CoreTag>(Kest::detail::kInvalidOutputId, methodName));
  return ErrorResult(StandardErrors::internalServerError, messages);
}

// Lets an error through unchanged only if a definition of its name exists and it validates. A
// null, undeclared or ill-formed error is replaced by an internal server error that says what was
// wrong.
std::shared_ptr<const Core::MethodResult> ApiMethodHelper::ValidateError(
    const std::string& methodName,
    const std::list<std::shared_ptr<const DataDefinition>>& definitions,
    const std::shared_ptr<const Data::ErrorValue>& error) {
  if (!error) {
    return ErrorResult(StandardErrors::internalServerError,
                       {Message<CoreTag>(Kest::detail::kInvalidErrorId, methodName, "")});
  }
  const std::string& name = error->name();
  // Declared definitions are searched first, so a method that declares one of the standard names
  // has its own definition applied instead of the implicit one.
  std::shared_ptr<const DataDefinition> candidate = FirstNamed(definitions, name);
  if (!candidate) {
    candidate = FirstNamed(ImplicitErrors(), name);
  }
  std::list<BaseMessage> messages;
  if (!candidate) {
    messages.push_back(Message<CoreTag>(Kest::detail::kMethodImplUnexpectedId, methodName, name));
    // The original error is dropped, so its messages are carried over to keep the cause visible.
    CopyErrorMessages(error->messages(), messages);
    return ErrorResult(StandardErrors::internalServerError, messages);
  }
  if (DataDefinition::Validate<LooseMatch, ValidatorModePermissive>(candidate, error, messages)) {
    return Core::MethodResult::GetErrorInstance(error);
  }
  // The final order is this message, the validator's complaints, then the messages of the rejected
  // error.
  messages.push_front(Message<CoreTag>(Kest::detail::kInvalidErrorId, methodName, name));
  CopyErrorMessages(error->messages(), messages);
  return ErrorResult(StandardErrors::internalServerError, messages);
}

// Appends the converted messages to `out`, all or none. A null or empty list adds nothing.
void ApiMethodHelper::CopyErrorMessages(const std::shared_ptr<const Data::ListValue>& messages,
                                        std::list<BaseMessage>& out) {
  if (!messages || messages->empty()) {
    return;
  }
  std::list<BaseMessage> converted;
  std::list<BaseMessage> problems;
  // Converting into a separate list keeps a partly converted result out of `out`. On failure both
  // lists are discarded, and the caller still reports its own messages.
  if (Data::AdaptValueToMessageList(messages, &converted, problems)) {
    out.splice(out.end(), converted);
  }
}

}  // namespace Provider
}  // namespace Kest
