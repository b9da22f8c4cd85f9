#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/method_identity.hpp>

#include "core/detail/client_address.hpp"

#include <utility>

// The parts of an activation that speak to its call observer.

namespace Kest {
namespace Core {

namespace {
// The only argument `start` is given.
constexpr int kStartArgument = 1;
}  // namespace

// Every slot runs on a held reference, since the observer may detach itself or attach
// another while it runs.

void AsyncActivation::authData(const std::shared_ptr<const Data::DataValue>& authData) {
  authData_ = authData;
  if (const auto observer = callObserver_) {
    observer->userName(ActivationHelpers::ExtractUsername(this));
  }
}

void AsyncActivation::callObserver(std::shared_ptr<Api::CallObserver>&& observer,
                                   const std::shared_ptr<const MethodIdentifier>& methodId) {
  callObserver_ = std::move(observer);
  const std::shared_ptr<Api::CallObserver> announced = callObserver_;
  if (!announced) {
    return;
  }
  // Calls one slot; true while `announced` is still the attached observer afterwards.
  const auto told = [this, &announced](auto slot, auto argument) {
    ((*announced).*slot)(std::move(argument));
    return callObserver_ == announced;
  };
  // Without a method identifier the call is still announced, under empty names.
  const auto interfaceId = methodId ? methodId->interfaceId() : nullptr;
  if (!told(&Api::CallObserver::start, kStartArgument) ||
      !told(&Api::CallObserver::resourceId, interfaceId ? interfaceId->name : std::string()) ||
      !told(&Api::CallObserver::operationId, methodId ? methodId->ToString() : std::string())) {
    return;
  }
  if (auto client = detail::ClientAddressOfActivation(*this)) {
    announced->clientAddress(std::move(*client));
  }
}

void AsyncActivation::resourceId(const std::string& id) const {
  if (id.empty()) {
    return;
  }
  if (const auto observer = callObserver_) {
    observer->resourceId(id);
  }
}

}  // namespace Core
}  // namespace Kest
