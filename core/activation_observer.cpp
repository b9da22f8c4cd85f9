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

void AsyncActivation::authData(const std::shared_ptr<const Data::DataValue>& authData) {
  authData_ = authData;
  if (callObserver_) {
    callObserver_->userName(ActivationHelpers::ExtractUsername(this));
  }
}

void AsyncActivation::callObserver(std::shared_ptr<Api::CallObserver>&& observer,
                                   const std::shared_ptr<const MethodIdentifier>& methodId) {
  callObserver_ = std::move(observer);
  if (!callObserver_) {
    return;
  }
  callObserver_->start(kStartArgument);
  // Without a method identifier the call is still announced, under empty names.
  const auto interfaceId = methodId ? methodId->interfaceId() : nullptr;
  callObserver_->resourceId(interfaceId ? interfaceId->name : std::string());
  callObserver_->operationId(methodId ? methodId->ToString() : std::string());
  if (auto client = detail::ClientAddressOfActivation(*this)) {
    callObserver_->clientAddress(std::move(*client));
  }
}

void AsyncActivation::resourceId(const std::string& id) const {
  if (callObserver_ && !id.empty()) {
    callObserver_->resourceId(id);
  }
}

}  // namespace Core
}  // namespace Kest
