#include <kest/provider/interface_registry.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Provider {

namespace detail {

// Immutable once shared. Lookups hash the name instead of walking the tree with a string
// compare per level (rows RegistryFind/*/threads:1); the index views the names of the
// identifiers that `interfaces` holds and points at its entries.
struct PublishedInterfaces {
  explicit PublishedInterfaces(InterfaceMap map) : interfaces(std::move(map)) {
    byName.reserve(interfaces.size());
    for (const auto& entry : interfaces) {
      byName.emplace(entry.first->name, &entry.second);
    }
  }
  PublishedInterfaces(const PublishedInterfaces&) = delete;
  PublishedInterfaces& operator=(const PublishedInterfaces&) = delete;

  InterfaceMap interfaces;
  std::unordered_map<std::string_view, const std::shared_ptr<const AsyncApiInterface>*> byName;
};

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
    std::shared_ptr<const PublishedInterfaces> interfaces;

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

// The identifier an interface is registered under; empty for none.
std::shared_ptr<const Core::InterfaceIdentifier> IdOf(
    const std::shared_ptr<const AsyncApiInterface>& iface) {
  return iface ? iface->id() : nullptr;
}

// Empty when `published` holds no interface of that name.
std::shared_ptr<const AsyncApiInterface> LookUp(
    const detail::PublishedInterfaces* published,
    const std::shared_ptr<const Core::InterfaceIdentifier>& id) {
  if (published == nullptr || !id) {
    return nullptr;
  }
  const auto found = published->byName.find(id->name);
  return found == published->byName.end() ? nullptr : *found->second;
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
AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot::operator=(const Snapshot& other) {
  Snapshot copy(other);
  Swap(copy);
  return *this;
}

template <class Mutex>
typename AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot&
AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot::operator=(Snapshot&& other) noexcept {
  Snapshot taken(std::move(other));
  Swap(taken);
  return *this;
}

template <class Mutex>
void AsyncApiInterfaceConcurrentContainer<Mutex>::Snapshot::Swap(Snapshot& other) noexcept {
  checksum.swap(other.checksum);
  interfaces.swap(other.interfaces);
}

template <class Mutex>
AsyncApiInterfaceConcurrentContainer<Mutex>::AsyncApiInterfaceConcurrentContainer(
    Passkey<AsyncApiInterfaceConcurrentContainer>, const InterfaceList& interfaces) {
  InterfaceMap map;
  // Walked on a copy, each interface held: its `id` may change the list or release it.
  for (const auto& iface : std::vector<std::shared_ptr<const AsyncApiInterface>>(
           interfaces.begin(), interfaces.end())) {
    if (auto id = IdOf(iface)) {
      map.emplace(std::move(id), iface);
    }
  }
  snapshot_.checksum = ComputeRegistryChecksum(map);
  snapshot_.interfaces = std::make_shared<const detail::PublishedInterfaces>(std::move(map));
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
  return std::make_shared<AsyncApiInterfaceConcurrentContainer>(
      Passkey<AsyncApiInterfaceConcurrentContainer>(), interfaces);
}

template <class Mutex>
std::shared_ptr<const detail::PublishedInterfaces>
AsyncApiInterfaceConcurrentContainer<Mutex>::Interfaces() const {
  std::lock_guard<Mutex> lock(mutex_);
  return snapshot_.interfaces;
}

template <class Mutex>
bool AsyncApiInterfaceConcurrentContainer<Mutex>::Add(
    const std::shared_ptr<const AsyncApiInterface>& iface, std::list<BaseMessage>& messages) {
  // Held: the interface's own calls may release the caller's pointer to it.
  const std::shared_ptr<const AsyncApiInterface> held = iface;
  const std::shared_ptr<const Core::InterfaceIdentifier> id = IdOf(held);
  if (!id) {
    return false;
  }
  for (;;) {
    const std::shared_ptr<const detail::PublishedInterfaces> seen = Interfaces();
    InterfaceMap map = seen ? seen->interfaces : InterfaceMap();
    if (!map.emplace(id, held).second) {
      messages.push_back(Message<CoreTag>(Kest::detail::kInterfaceAlreadyRegisteredId, id->name));
      return false;
    }
    auto updated = std::make_shared<const detail::PublishedInterfaces>(std::move(map));
    std::lock_guard<Mutex> lock(mutex_);
    // Identity, not content: `seen` keeps the old set alive, so its address is not reused.
    if (snapshot_.interfaces == seen) {
      std::string checksum = ComputeRegistryChecksum(updated->interfaces);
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
  std::shared_ptr<const AsyncApiInterface> found;
  if constexpr (std::is_same<Mutex, DummyMutex>::value) {
    // One thread at a time and no call-out while looking: the stored map serves as is.
    found = LookUp(snapshot_.interfaces.get(), id);
  } else {
    detail::RegistryReaders::Slot& slot = readers_->ThreadSlot();
    const detail::RegistryReaders::Slot::Hold hold(slot);
    if (slot.generation != readers_->generation.load(std::memory_order_acquire)) {
      std::lock_guard<Mutex> lock(mutex_);
      slot.interfaces = snapshot_.interfaces;
      slot.generation = readers_->generation.load(std::memory_order_relaxed);
    }
    found = LookUp(slot.interfaces.get(), id);
  }
  if (found) {
    // Only now, with nothing held: the interface it replaces may be the last owner of
    // host code that uses this registry as it goes.
    iface = std::move(found);
    return true;
  }
  messages.push_back(Message<CoreTag>(Kest::detail::kInterfaceUnknownId, id ? id->name : ""));
  return false;
}

template <class Mutex>
void AsyncApiInterfaceConcurrentContainer<Mutex>::ForEach(
    const std::function<void(const std::shared_ptr<const AsyncApiInterface>&)>& callback) const {
  const std::shared_ptr<const detail::PublishedInterfaces> published = Interfaces();
  if (!published) {
    return;
  }
  // Copied, so that the callback may release or replace the function it was given; the
  // walk touches neither the registry nor the caller's function after this.
  const std::function<void(const std::shared_ptr<const AsyncApiInterface>&)> call = callback;
  for (const auto& entry : published->interfaces) {
    call(entry.second);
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
