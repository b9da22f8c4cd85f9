#pragma once

#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/passkey.hpp>
#include <kest/provider/api_interface.hpp>
#include <kest/provider/dummy_mutex.hpp>
#include <kest/provider/registry_checksum.hpp>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace Kest {
namespace Provider {

namespace detail {
// One published set of interfaces, in name order and indexed by name.
struct PublishedInterfaces;
// The locked registry's per-thread copies of its current set (see `Find`).
class RegistryReaders;
struct NoReaders {};
}  // namespace detail

// The interfaces a provider publishes, found by identifier and summed into a checksum.
class KEST_API AsyncApiInterfaceContainer {
 public:
  AsyncApiInterfaceContainer() = default;
  AsyncApiInterfaceContainer(const AsyncApiInterfaceContainer& other) = default;
  AsyncApiInterfaceContainer& operator=(const AsyncApiInterfaceContainer& other) = default;

  // False, with "kest.provider.interface.already.registered", when an interface of that
  // name is registered; false without a message for an empty interface or identifier.
  // An interface whose method map holds empty methods is taken; they add nothing to the
  // checksum. The interface is held while its calls run: they may release the caller's
  // pointer to it.
  virtual bool Add(const std::shared_ptr<const AsyncApiInterface>& iface,
                   std::list<BaseMessage>& messages) = 0;
  // False, with "kest.provider.interface.unknown" and `iface` untouched, when no interface
  // of that name is registered. `iface` is assigned last, so releasing what it held may
  // use the registry.
  virtual bool Find(std::shared_ptr<const Core::InterfaceIdentifier> id,
                    std::shared_ptr<const AsyncApiInterface>& iface,
                    std::list<BaseMessage>& messages) const = 0;
  // Calls `callback` per interface in name order, on the set registered when it began,
  // without holding the registry's lock. The callback may call any operation of the same
  // registry, release the registry, or release or replace the function it was given: the
  // walk goes on over the same set with a copy of the function taken before the first
  // call. An empty callback throws `std::bad_function_call` at the first interface;
  // exceptions of the callback pass through and end the walk.
  virtual void ForEach(const std::function<void(const std::shared_ptr<const AsyncApiInterface>&)>&
                           callback) const = 0;
  // See `ComputeRegistryChecksum`; computed when the set changes, never when read.
  virtual std::string checksum() const = 0;
  virtual ~AsyncApiInterfaceContainer();
};

// The registry, copy-on-write: each `Add` builds a new map and swaps it in, so `Find` and
// `ForEach` work on a snapshot and hold the lock only to copy a pointer; a thread that
// finds again before the next `Add` reuses its snapshot without the shared lock. With `std::mutex`
// any number of threads may use it at once; with `Kest::DummyMutex` one thread at a time,
// and it can then be copied (the copy shares the map) and moved. The checksum is computed
// under the lock and calls the interfaces' methods and definitions, which therefore must
// not call the same registry: the plain mutex does not allow re-entry. Nor may the host
// code that `Add` calls release the registry (see `Add`). A failing `Add`, a throwing host
// call included, leaves the registry as it was.
template <class Mutex>
class KEST_API AsyncApiInterfaceConcurrentContainer : public AsyncApiInterfaceContainer {
 public:
  using InterfaceList = std::list<std::shared_ptr<const AsyncApiInterface>>;

  AsyncApiInterfaceConcurrentContainer(Passkey<AsyncApiInterfaceConcurrentContainer>,
                                       const InterfaceList& interfaces);
  // Defined only where `Mutex` is copyable, as `Kest::DummyMutex` is.
  AsyncApiInterfaceConcurrentContainer(const AsyncApiInterfaceConcurrentContainer& other) = default;
  AsyncApiInterfaceConcurrentContainer(AsyncApiInterfaceConcurrentContainer&& other) = default;
  AsyncApiInterfaceConcurrentContainer& operator=(
      const AsyncApiInterfaceConcurrentContainer& other) = default;
  AsyncApiInterfaceConcurrentContainer& operator=(AsyncApiInterfaceConcurrentContainer&& other) =
      default;
  ~AsyncApiInterfaceConcurrentContainer() override;

  static std::shared_ptr<AsyncApiInterfaceConcurrentContainer> GetInstance();
  // Of interfaces with the same name the first is kept; empty ones and those without an
  // identifier are skipped. The list is walked on a copy, so an interface's `id` may
  // change it.
  static std::shared_ptr<AsyncApiInterfaceConcurrentContainer> GetInstance(
      const InterfaceList& interfaces);

  // The host code this calls, the interface's `id` and what the checksum reads of its
  // methods and definitions, must not release the last owner of the registry: unlike
  // `ForEach`, `Add` goes on using the registry after those calls, under its lock.
  bool Add(const std::shared_ptr<const AsyncApiInterface>& iface,
           std::list<BaseMessage>& messages) override;
  bool Find(std::shared_ptr<const Core::InterfaceIdentifier> id,
            std::shared_ptr<const AsyncApiInterface>& iface,
            std::list<BaseMessage>& messages) const override;
  void ForEach(const std::function<void(const std::shared_ptr<const AsyncApiInterface>&)>& callback)
      const override;
  std::string checksum() const override;

 private:
  // The checksum always belongs to the map beside it; a map once stored never changes.
  // A move leaves the source with an empty text and no map. Assignments release the old
  // map last, once both sides are whole: its interfaces' destructors may use either registry.
  struct Snapshot {
    Snapshot() = default;
    Snapshot(const Snapshot& other) = default;
    Snapshot& operator=(const Snapshot& other);
    Snapshot(Snapshot&& other) noexcept;
    Snapshot& operator=(Snapshot&& other) noexcept;
    void Swap(Snapshot& other) noexcept;

    std::string checksum;
    std::shared_ptr<const detail::PublishedInterfaces> interfaces;
  };

  using Readers = std::conditional_t<std::is_same<Mutex, DummyMutex>::value, detail::NoReaders,
                                     std::unique_ptr<detail::RegistryReaders>>;

  std::shared_ptr<const detail::PublishedInterfaces> Interfaces() const;

  mutable Mutex mutex_;
  Snapshot snapshot_;
  Readers readers_;
};

extern template class KEST_API AsyncApiInterfaceConcurrentContainer<std::mutex>;
extern template class KEST_API AsyncApiInterfaceConcurrentContainer<DummyMutex>;

}  // namespace Provider
}  // namespace Kest
