#include <kest/provider/interface_registry.hpp>

#include <utility>

#include "provider/detail/message_ids.hpp"

namespace Kest {
namespace Provider {
namespace {

bool Registrable(const std::shared_ptr<const AsyncApiInterface>& iface) {
  return iface && iface->id();
}

}  // namespace

AsyncApiInterfaceContainer::~AsyncApiInterfaceContainer() = default;

template <class Mutex>
AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot::Snapshot(Snapshot&& other) noexcept
    : checksum(std::move(other.checksum)), interfaces(std::move(other.interfaces)) {
  other.checksum.clear();
}

template <class Mutex>
typename AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot&
AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot::operator=(Snapshot&& other) noexcept {
  checksum = std::move(other.checksum);
  interfaces = std::move(other.interfaces);
  other.checksum.clear();
  return *this;
}

template <class Mutex>
AsyncApiInterfaceConcurrentContainer<Mutex>::AsyncApiInterfaceConcurrentContainer(
    const InterfaceList& interfaces) {
  auto map = std::make_shared<InterfaceMap>();
  for (const auto& iface : interfaces) {
    if (Registrable(iface)) {
      map->emplace(iface->id(), iface);
    }
  }
  snapshot_.checksum = ComputeRegistryChecksum(*map);
  snapshot_.interfaces = std::move(map);
}

template <class Mutex>
AsyncApiInterfaceConcurrentContainer<Mutex>::~AsyncApiInterfaceConcurrentContainer() = default;

template <class Mutex>
std::shared_ptr<AsyncApiInterfaceConcurrentContainer<Mutex>>
AsyncApiInterfaceConcurrentContainer<Mutex>::GetInstance() {
  return GetInstance(InterfaceList());
}

template <class Mutex>
std::shared_ptr<AsyncApiInterfaceConcurrentContainer<Mutex>>
AsyncApiInterfaceConcurrentContainer<Mutex>::GetInstance(const InterfaceList& interfaces) {
  return std::shared_ptr<AsyncApiInterfaceConcurrentContainer>(
      new AsyncApiInterfaceConcurrentContainer(interfaces));
}

template <class Mutex>
std::shared_ptr<const InterfaceMap> AsyncApiInterfaceConcurrentContainer<Mutex>::Interfaces()
    const {
  std::lock_guard<Mutex> lock(mutex_);
  return snapshot_.interfaces;
}

template <class Mutex>
bool AsyncApiInterfaceConcurrentContainer<Mutex>::Add(
    const std::shared_ptr<const AsyncApiInterface>& iface, std::list<BaseMessage>& messages) {
  if (!Registrable(iface)) {
    return false;
  }
  for (;;) {
    const std::shared_ptr<const InterfaceMap> seen = Interfaces();
    auto updated = seen ? std::make_shared<InterfaceMap>(*seen) : std::make_shared<InterfaceMap>();
    if (!updated->emplace(iface->id(), iface).second) {
      messages.push_back(Message<CoreTag>(detail::kAlreadyRegisteredId, iface->id()->name));
      return false;
    }
    std::lock_guard<Mutex> lock(mutex_);
    // Identity, not content: `seen` keeps the old map alive, so its address is not reused.
    if (snapshot_.interfaces == seen) {
      std::string checksum = ComputeRegistryChecksum(*updated);
      snapshot_.interfaces = std::move(updated);
      snapshot_.checksum = std::move(checksum);
      return true;
    }
  }
}

template <class Mutex>
bool AsyncApiInterfaceConcurrentContainer<Mutex>::Find(
    std::shared_ptr<const Core::InterfaceIdentifier> id,
    std::shared_ptr<const AsyncApiInterface>& iface, std::list<BaseMessage>& messages) const {
  const std::shared_ptr<const InterfaceMap> interfaces = Interfaces();
  if (interfaces) {
    const auto found = interfaces->find(id);
    if (found != interfaces->end()) {
      iface = found->second;
      return true;
    }
  }
  messages.push_back(Message<CoreTag>(detail::kUnknownInterfaceId, id ? id->name : ""));
  return false;
}

template <class Mutex>
void AsyncApiInterfaceConcurrentContainer<Mutex>::ForEach(
    const std::function<void(const std::shared_ptr<const AsyncApiInterface>&)>& callback) const {
  const std::shared_ptr<const InterfaceMap> interfaces = Interfaces();
  if (!interfaces) {
    return;
  }
  for (const auto& entry : *interfaces) {
    callback(entry.second);
  }
}

template <class Mutex>
std::string AsyncApiInterfaceConcurrentContainer<Mutex>::checksum() const {
  std::lock_guard<Mutex> lock(mutex_);
  return snapshot_.checksum;
}

template class AsyncApiInterfaceConcurrentContainer<std::mutex>;
template class AsyncApiInterfaceConcurrentContainer<DummyMutex>;

}  // namespace Provider
}  // namespace Kest
