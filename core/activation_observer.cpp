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

// One run of `callObserver`, on its stack. It links itself into the activation, so that
// the activation's end, even from inside a slot, stops it.
class AsyncActivation::Announcement {
 public:
  explicit Announcement(AsyncActivation& owner) noexcept
      : owner_(&owner), outer_(owner.announcing_.innermost) {
    owner.announcing_.innermost = this;
  }
  Announcement(const Announcement&) = delete;
  Announcement& operator=(const Announcement&) = delete;
  ~Announcement() {
    if (owner_ != nullptr) {
      owner_->announcing_.innermost = outer_;
    }
  }

  // True while the activation lives and `observer` is still the one attached to it.
  bool Attached(const std::shared_ptr<Api::CallObserver>& observer) const noexcept {
    return owner_ != nullptr && owner_->callObserver_ == observer;
  }

  static void EndAll(Announcement* innermost) noexcept {
    for (; innermost != nullptr; innermost = innermost->outer_) {
      innermost->owner_ = nullptr;
    }
  }

 private:
  AsyncActivation* owner_;
  Announcement* const outer_;
};

void AsyncActivation::EndAnnouncements() noexcept {
  Announcement::EndAll(announcing_.innermost);
}

void AsyncActivation::callObserver(std::shared_ptr<Api::CallObserver>&& observer,
                                   const std::shared_ptr<const MethodIdentifier>& methodId) {
  const std::shared_ptr<Api::CallObserver> announced = observer;
  const Announcement announcement(*this);
  // The observer replaced goes first; its destructor may use this activation as well.
  std::exchange(callObserver_, std::move(observer)).reset();
  if (!announced || !announcement.Attached(announced)) {
    return;
  }
  // Calls one slot; true while `announced` is still the attached observer afterwards.
  const auto told = [&announcement, &announced](auto slot, auto argument) {
    ((*announced).*slot)(std::move(argument));
    return announcement.Attached(announced);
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
