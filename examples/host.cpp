// A small provider host that walks the road of one request through the library, the way
// a host that publishes services uses it:
//
//   1. its own structures, bound to the data model, describe the methods' signatures;
//   2. the interface goes into the registry, which sums up what is published;
//   3. the request headers fill a new execution context;
//   4. the called method is found in the registry;
//   5. the input is checked, the method runs on its native input and answers through a
//      result callback, its output is checked, and a call observer is told the outcome;
//   6. the response headers name an error, if any;
//   7. a downstream call carries the caller's context on in its request headers.
//
// A second call with a malformed input takes the same road and is refused.

#include <iostream>
#include <kest/adapters/message_binding.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/call_observer.hpp>
#include <kest/core/call_outcome_observer.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/core/security_context.hpp>
#include <kest/provider/api_method_helper.hpp>
#include <kest/provider/interface_registry.hpp>
#include <kest/provider/jsonrpc/request_headers.hpp>
#include <kest/provider/jsonrpc/request_helper.hpp>
#include <kest/provider/jsonrpc/response_helper.hpp>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "booking_service.hpp"
#include "transport.hpp"

namespace {

using namespace Kest;
using booking::Activation;
using booking::ValuePtr;
using Provider::ApiMethodHelper;
using Provider::JsonRpc1_1::RequestHelper;
using Provider::JsonRpc1_1::ResponseHelper;
using Provider::JsonRpc1_1::UpdateExecutionCtxHelper;
using Registry = Provider::AsyncApiInterfaceConcurrentContainer<std::mutex>;
using ResultPtr = std::shared_ptr<const Core::MethodResult>;

constexpr char kWithheld[] = "<withheld>";

void Print(const std::list<BaseMessage>& messages) {
  for (const auto& message : messages) {
    std::cout << "  " << message.id << ": " << message.default_message << "\n";
  }
}

// Credentials never go into a log, not even a demo's.
std::string Shown(const std::string& name, const std::string& value) {
  for (const char* credential : {"authorization", "brenik-api-session-id"}) {
    if (name == credential) {
      return kWithheld;
    }
  }
  return value;
}

// The host's observer: it would feed an audit log; here it prints what it is told.
struct PrintingObserver : Api::CallObserver {
  void start(int argument) override { Say("start", std::to_string(argument)); }
  void operationId(std::string id) override { Say("operation", id); }
  void resourceId(std::string id) override { Say("resource", id); }
  void userName(std::string name) override { Say("user", name); }
  void outcome(int code) override { Say("outcome", std::to_string(code)); }
  void clientAddress(ClientAddress address) override { Say("client", address.first); }

  static void Say(const char* slot, const std::string& text) {
    std::cout << "  observer " << slot << ": " << text << "\n";
  }
};

void PrintContext(const Core::ExecutionContext& context) {
  for (const auto& entry : context.applicationContext) {
    std::cout << "  application context " << entry.first << " = " << entry.second.effective()
              << "\n";
  }
  const Core::UserPassSecurityContextReader credentials(context.securityContext);
  if (credentials.valid()) {
    std::cout << "  security context: user " << credentials.userName() << ", password " << kWithheld
              << "\n";
  }
  for (const auto& entry : context.runtimeData) {
    std::cout << "  runtime data " << entry.first << " = " << entry.second->ToString() << "\n";
  }
}

// The method's answer, checked against its declaration before anyone else sees it.
ResultPtr Checked(const Provider::AsyncApiMethod& method, const ResultPtr& result) {
  if (!result) {
    return result;
  }
  if (const auto error = result->error()) {
    return ApiMethodHelper::ValidateError(method.name(), method.errorDefinitions(), error);
  }
  if (const auto output = result->output()) {
    return ApiMethodHelper::ValidateOutput(method.name(), method.outputDefinition(), output);
  }
  return result;
}

// Step 6: what the transport sends back, the response headers and the output or the
// error.
void Reply(const ResultPtr& result) {
  if (const auto error = result->error()) {
    std::cout << "  error: " << error->name() << "\n";
    // The messages travel inside the error value; the message binding reads them back.
    std::list<BaseMessage> why;
    std::list<BaseMessage> failures;
    Data::AdaptValueToMessageList(error->messages(), &why, failures);
    Print(why);
  } else {
    std::cout << "  output: " << result->output()->ToString() << "\n";
  }
  const auto headers = ResponseHelper::GetResponseExtraHeaders(result);
  std::cout << "  response headers:" << (headers.empty() ? " none" : "") << "\n";
  for (const auto& header : headers) {
    std::cout << "    " << header.first << ": " << header.second << "\n";
  }
}

// One request, from its headers to the headers of the call it makes downstream.
void Serve(const Registry& registry, std::vector<transport::Header> headers,
           const std::shared_ptr<const Core::MethodIdentifier>& methodId, const ValuePtr& input) {
  std::cout << "request " << methodId->ToString() << "\n";

  // Step 3: the headers into a new execution context, beside the peer the transport saw:
  // a local proxy, so the observer learns the client from "x-forwarded-for".
  const auto context = std::make_shared<Core::ExecutionContext>();
  Core::ActivationHelpers::SetPeerTcpBindingInfo(context, {"127.0.0.1", 8443});
  if (!UpdateExecutionCtxHelper::Update(
          std::make_shared<transport::HeaderRange>(std::move(headers)), methodId, context)) {
    std::cout << "  the routing headers name another method\n";
    return;
  }
  PrintContext(*context);

  // Step 4: the interface and the method.
  std::list<BaseMessage> messages;
  std::shared_ptr<const Provider::AsyncApiInterface> iface;
  std::shared_ptr<const Provider::AsyncApiMethod> method;
  if (!registry.Find(methodId->interfaceId(), iface, messages) ||
      !iface->method(methodId->methodName(), method, messages)) {
    Print(messages);
    return;
  }

  // Step 5: an activation follows the call; the observer sees the checked outcome, so
  // the check sits between the method and the observer.
  const auto activation = Core::AsyncActivation::GetInstance(context);
  // The library parses credentials but never checks them. A real host verifies them here
  // against its user store, refuses the call when they fail, and records the user with
  // `activation->authData(...)`, which also tells the observer.

  const Core::AsyncApiResultCb reply([](const ResultPtr& result, const Progress&,
                                        Core::AsyncApiResultCb::Next&&) { Reply(result); });
  Core::InvokeWithCallObserver(
      methodId, input, activation, reply,
      [](const ValuePtr&, const Activation&) { return std::make_shared<PrintingObserver>(); },
      [&method](const std::shared_ptr<const Core::MethodIdentifier>&, const ValuePtr& in,
                const Activation& call, const Core::AsyncApiResultCb& observed) {
        ResultPtr rejected;
        if (!ApiMethodHelper::ValidateInput(method->name(), method->inputDefinition(), in,
                                            rejected)) {
          observed(rejected, Progress(), nullptr);
          return;
        }
        std::cout << "  input valid\n";
        method->Invoke(in, call,
                       [method, observed](const ResultPtr& result, const Progress& progress,
                                          Core::AsyncApiResultCb::Next&& next) {
                         observed(Checked(*method, result), progress, std::move(next));
                       });
      });

  // Step 7: the headers of a call this one makes to another provider.
  const auto downstream = Core::MethodIdentifier::GetInstance("payments.cards", "charge");
  std::cout << "  downstream headers for " << downstream->ToString() << ":\n";
  const auto outgoing = RequestHelper::ExtractHeaders(downstream, activation, nullptr);
  for (const auto& header : *outgoing) {
    std::cout << "    " << header.first << ": " << Shown(header.first, header.second) << "\n";
  }
}

std::vector<transport::Header> RequestHeaders() {
  return {{"kest-service", booking::kInterfaceName},
          {"kest-operation", "reserve"},
          // "ada:secret", as a client sends it.
          {"authorization", "Basic YWRhOnNlY3JldA=="},
          {"kest-ctx-opid", "op-42"},
          {"kest-ctx-tenant", "north"},
          {"accept-language", "de-CH, en;q=0.8"},
          {"user-agent", "example-client/1.0"},
          {"host", "booking.example"},
          {"x-forwarded-for", "192.0.2.7"},
          {"traceparent", "00-0af7651916cd43dd8448eb211c80319c-b7ad6b7169203331-01"}};
}

// The caller's side of the first call: its own structure, turned into a value by the same
// binding.
ValuePtr ReservationValue() {
  booking::Reservation reservation;
  reservation.flight = "LX318";
  reservation.passenger = {"Ada", 36};
  reservation.seats = {"12A", "12B"};
  reservation.extras = {{"bags", 2}, {"meals", 1}};
  std::list<BaseMessage> messages;
  Data::NativeToValueAdapter::ValueSlot value;
  Data::NativeToValueAdapter::Adapt(&reservation, &value, messages,
                                    L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer());
  return value;
}

}  // namespace

int main() {
  // Steps 1 and 2: the interface, its signatures and the registry's checksum.
  const auto iface = booking::ReservationsInterface();
  std::cout << "interface " << iface->id()->name << "\n";
  for (const auto& method : iface->methods()) {
    std::cout << "  " << method.first << ": " << method.second->inputDefinition()->ToString()
              << " -> " << method.second->outputDefinition()->ToString() << "\n";
  }
  const auto registry = Registry::GetInstance();
  std::list<BaseMessage> messages;
  if (!registry->Add(iface, messages)) {
    Print(messages);
    return 1;
  }
  std::cout << "registry checksum " << registry->checksum() << "\n\n";

  const auto reserve = Core::MethodIdentifier::GetInstance(booking::kInterfaceName, "reserve");
  const ValuePtr input = ReservationValue();
  std::cout << "input " << input->ToString() << "\n";
  Serve(*registry, RequestHeaders(), reserve, input);

  // The same road with an input that lacks most of its fields, from a caller that sends
  // only the routing headers and an operation id.
  auto malformed = Data::StructValue::GetInstance("booking.reservation");
  malformed->SetField("flight", Data::StringValue::GetInstance("LX318"));
  std::cout << "\ninput " << malformed->ToString() << "\n";
  Serve(*registry,
        {{"kest-service", booking::kInterfaceName},
         {"kest-operation", "reserve"},
         {"kest-ctx-opid", "op-43"}},
        reserve, malformed);
  return 0;
}
