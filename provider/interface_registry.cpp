#include <kest/provider/interface_registry.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>

#include "provider/detail/message_ids.hpp"

namespace Kest {
namespace Provider {

namespace detail {

// Readers of the locked registry would all bounce the mutex's and the map's reference
// count's cache lines (rows RegistryFind/kest_locked/threads:2 to 16 against
// shared_mutex_map). Instead each thread keeps, in a slot of its own line, the map it last
// saw and the generation it saw it at; while no `Add` committed since, a `Find` only reads
// the generation and takes its own slot's flag, one uncontended exchange and a store
// (row RegistryFind/kest_locked/threads:1).
class RegistryReaders {
 public:
  class alignas(64) Slot {
   public:
    // Held only for a lookup or a refresh, and shared only past kSlots threads.
    class Hold {
     public:
      explicit Hold(Slot& slot) : slot_(slot) {
        while (slot_.busy_.exchange(true, std::memory_order_acquire)) {
          std::this_thread::yield();
        }
      }
      Hold(const Hold&) = delete;
      Hold& operator=(const Hold&) = delete;
      ~Hold() { slot_.busy_.store(false, std::memory_order_release); }

     private:
      Slot& slot_;
    };

    // 0: never filled; generations start at 1.
    std::uint64_t generation = 0;
    std::shared_ptr<const InterfaceMap> interfaces;

   private:
    std::atomic<bool> busy_{false};
  };

  static constexpr std::size_t kSlots = 64;

  // Threads take slots round robin, so up to kSlots threads never share one.
  Slot& ThreadSlot() {
    static std::atomic<std::size_t> next{0};
    constexpr std::size_t kUnassigned = ~std::size_t{0};
    thread_local std::size_t index = kUnassigned;
    if (index == kUnassigned) {
      index = next.fetch_add(1, std::memory_order_relaxed) % kSlots;
    }
    return slots_[index];
  }

  // Changed only under the registry's lock, after the new map is stored.
  std::atomic<std::uint64_t> generation{1};

 private:
  Slot slots_[kSlots];
};

}  // namespace detail

namespace {

bool Registrable(const std::shared_ptr<const AsyncApiInterface>& iface) {
  return iface && iface->id();
}

bool LookUp(const InterfaceMap* interfaces, const std::shared_ptr<const Core::InterfaceIdentifier>& id,
            std::shared_ptr<const AsyncApiInterface>& iface) {
  if (interfaces == nullptr) {
    return false;
  }
  const auto found = interfaces->find(id);
  if (found == interfaces->end()) {
    return false;
  }
  iface = found->second;
  return true;
}

void MakeReaders(detail::NoReaders&) {}
void MakeReaders(std::unique_ptr<detail::RegistryReaders>& readers) {
  readers = std::make_unique<detail::RegistryReaders>();
}

void Committed(detail::NoReaders&) {}
void Committed(const std::unique_ptr<detail::RegistryReaders>& readers) {
  readers->generation.fetch_add(1, std::memory_order_release);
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
  MakeReaders(readers_);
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
      Committed(readers_);
      return true;
    }
  }
}

template <class Mutex>
bool AsyncApiInterfaceConcurrentContainer<Mutex>::Find(
    std::shared_ptr<const Core::InterfaceIdentifier> id,
    std::shared_ptr<const AsyncApiInterface>& iface, std::list<BaseMessage>& messages) const {
  bool found;
  if constexpr (std::is_same<Mutex, DummyMutex>::value) {
    // One thread at a time and no call-out while looking: the stored map serves as is.
    found = LookUp(snapshot_.interfaces.get(), id, iface);
  } else {
    detail::RegistryReaders::Slot& slot = readers_->ThreadSlot();
    const detail::RegistryReaders::Slot::Hold hold(slot);
    if (slot.generation != readers_->generation.load(std::memory_order_acquire)) {
      std::lock_guard<Mutex> lock(mutex_);
      slot.interfaces = snapshot_.interfaces;
      slot.generation = readers_->generation.load(std::memory_order_relaxed);
    }
    found = LookUp(slot.interfaces.get(), id, iface);
  }
  if (found) {
    return true;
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
