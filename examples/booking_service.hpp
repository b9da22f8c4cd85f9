#pragma once

// The example provider's interface "booking.reservations": three methods over the bound
// structures of booking.hpp. Each method reads its input value into its native input,
// runs the host's code on it and converts the native output back into a value, which is
// what generated bindings do around a host's implementation.

#include <functional>
#include <kest/adapters/library_bindings.hpp>
#include <kest/core/activation.hpp>
#include <kest/core/method_result.hpp>
#include <kest/l10n/request_localizer.hpp>
#include <kest/provider/api_interface.hpp>
#include <kest/provider/standard_errors.hpp>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "booking.hpp"

namespace booking {

using ValuePtr = std::shared_ptr<const Kest::Data::DataValue>;
using DefinitionPtr = std::shared_ptr<const Kest::Data::DataDefinition>;
using Activation = std::shared_ptr<Kest::Core::AsyncActivation>;

// A method whose input and output are bound native types; its definitions come from the
// same bindings, so the declaration cannot drift from the code.
template <class In, class Out>
class BoundMethod : public Kest::Provider::AsyncApiMethod {
 public:
  using Body = std::function<Out(const In&, const Activation&)>;

  BoundMethod(std::string name, Body body)
      : name_(std::move(name)),
        body_(std::move(body)),
        input_(DefinitionOf<In>()),
        output_(DefinitionOf<Out>()) {}

  const std::string& name() const override { return name_; }

  void Invoke(const ValuePtr& input, const Activation& activation,
              const Kest::Core::AsyncApiResultCb& resultCb) const override {
    std::list<Kest::BaseMessage> messages;
    In native;
    if (!Kest::Data::ValueToNativeAdapter::Adapt(input, &native, messages)) {
      Fail(resultCb, Kest::Provider::StandardErrors::invalidArgument, messages);
      return;
    }
    const Out answer = body_(native, activation);
    Kest::Data::NativeToValueAdapter::ValueSlot output;
    if (!Kest::Data::NativeToValueAdapter::Adapt(&answer, &output, messages,
                                                 activation->GetErrorRequestLocalizer())) {
      Fail(resultCb, Kest::Provider::StandardErrors::internalServerError, messages);
      return;
    }
    resultCb(Kest::Core::MethodResult::GetInstance(output), kDone, nullptr);
  }

  DefinitionPtr inputDefinition() const override { return input_; }
  DefinitionPtr outputDefinition() const override { return output_; }
  const std::list<DefinitionPtr>& errorDefinitions() const override { return errors_; }

 private:
  static constexpr Kest::Progress kDone{0, 1, 1};

  static void Fail(const Kest::Core::AsyncApiResultCb& resultCb, const char* error,
                   const std::list<Kest::BaseMessage>& messages) {
    resultCb(
        Kest::Core::MethodResult::GetErrorInstance(Kest::Data::ErrorValue::Create(error, messages)),
        kDone, nullptr);
  }

  std::string name_;
  Body body_;
  DefinitionPtr input_;
  DefinitionPtr output_;
  std::list<DefinitionPtr> errors_;
};

template <class In, class Out>
std::shared_ptr<const Kest::Provider::AsyncApiMethod> MakeMethod(
    std::string name, typename BoundMethod<In, Out>::Body body) {
  return std::make_shared<const BoundMethod<In, Out>>(std::move(name), std::move(body));
}

constexpr char kInterfaceName[] = "booking.reservations";

inline std::shared_ptr<const Kest::Provider::AsyncApiInterface> ReservationsInterface() {
  return Kest::Provider::AsyncApiInterface::GetInstance(
      std::make_shared<const Kest::Core::InterfaceIdentifier>(kInterfaceName),
      {MakeMethod<Reservation, Confirmation>(
           "reserve",
           [](const Reservation& reservation, const Activation& activation) {
             // The flight is the resource this call works on.
             activation->resourceId(reservation.flight);
             Confirmation confirmation;
             confirmation.reference = "BK-" + reservation.flight + "-1";
             confirmation.price = 120.5 * static_cast<double>(reservation.seats.size());
             confirmation.reservation = reservation;
             return confirmation;
           }),
       MakeMethod<Ticket, std::string>(
           "status", [](const Ticket&, const Activation&) { return std::string("confirmed"); }),
       MakeMethod<Ticket, bool>("cancel", [](const Ticket&, const Activation&) { return true; })});
}

}  // namespace booking
