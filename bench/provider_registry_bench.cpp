/*
 * Times finding one interface by identifier among 1000 in three containers: the Kest registry with
 * std::mutex, the same registry with Kest::DummyMutex, and a map behind std::shared_mutex. A
 * single Fixture, built on first use and shared by all benchmark threads, fills the three with the
 * same interfaces and keeps separate identifiers for the lookups. RunFinds holds the timed loop,
 * and each benchmark function hands it a lambda that picks the container.
 */
#include <kest/provider/interface_registry.hpp>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace {

using namespace Kest::Provider;
using InterfaceIdPtr = std::shared_ptr<const Kest::Core::InterfaceIdentifier>;

constexpr int kInterfaces = 1000;

std::string NameOf(int i) { return "bench.iface" + std::to_string(i); }

// The anchor: the usual reader-writer-locked map.
class SharedMutexMap {
 public:
  void Add(const std::shared_ptr<const AsyncApiInterface>& iface) {
    std::unique_lock<std::shared_mutex> lock(mutex_);
    // With emplace, a second interface under an equal identifier is dropped and the first one
    // stays.
    map_.emplace(iface->id(), iface);
  }
  bool Find(const InterfaceIdPtr& id, std::shared_ptr<const AsyncApiInterface>& out) const {
    std::shared_lock<std::shared_mutex> lock(mutex_);
    const auto found = map_.find(id);
    if (found == map_.end()) {
      return false;
    }
    // The shared_ptr is copied while the shared lock is held, so its reference count is touched
    // under the lock. On a miss, out keeps its former value.
    out = found->second;
    return true;
  }

 private:
  mutable std::shared_mutex mutex_;
  InterfaceMap map_;
};

struct Fixture {
  std::vector<InterfaceIdPtr> lookups;
  std::shared_ptr<AsyncApiInterfaceConcurrentContainer<std::mutex>> locked;
  std::shared_ptr<AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>> unlocked;
  SharedMutexMap anchor;

  Fixture() {
    std::list<std::shared_ptr<const AsyncApiInterface>> interfaces;
    for (int i = 0; i < kInterfaces; ++i) {
      interfaces.push_back(AsyncApiInterface::GetInstance(
          std::make_shared<const Kest::Core::InterfaceIdentifier>(NameOf(i)), {}));
      anchor.Add(interfaces.back());
      // Lookups use identifiers of their own, as a transport's would be.
      lookups.push_back(std::make_shared<const Kest::Core::InterfaceIdentifier>(NameOf(i)));
    }
    locked = AsyncApiInterfaceConcurrentContainer<std::mutex>::GetInstance(interfaces);
    unlocked = AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>::GetInstance(interfaces);
  }
};

const Fixture& Shared() {
  // Initialization of a local static runs once even when several threads arrive together. RunFinds
  // calls this before its loop, so the build is not timed.
  static const Fixture fixture;
  return fixture;
}

template <class FindOne>
void RunFinds(benchmark::State& state, FindOne find_one) {
  const Fixture& fixture = Shared();
  // Threads start at different places: thread 1 begins at 7919 % 1000 = 919, then 932, 945. As 13
  // and 1000 share no factor, a thread visits all 1000 identifiers before repeating one.
  std::size_t next = static_cast<std::size_t>(state.thread_index()) * 7919;
  std::list<Kest::BaseMessage> messages;
  std::shared_ptr<const AsyncApiInterface> found;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        find_one(fixture, fixture.lookups[next % kInterfaces], found, messages));
    next += 13;
  }
  state.SetItemsProcessed(state.iterations());
}

void RegistryFindLocked(benchmark::State& state) {
  RunFinds(
      state,
      [](const Fixture& f, const InterfaceIdPtr& id, std::shared_ptr<const AsyncApiInterface>& out,
         std::list<Kest::BaseMessage>& messages) { return f.locked->Find(id, out, messages); });
}

void RegistryFindUnlocked(benchmark::State& state) {
  RunFinds(
      state,
      [](const Fixture& f, const InterfaceIdPtr& id, std::shared_ptr<const AsyncApiInterface>& out,
         std::list<Kest::BaseMessage>& messages) { return f.unlocked->Find(id, out, messages); });
}

void RegistryFindSharedMutexMap(benchmark::State& state) {
  RunFinds(state, [](const Fixture& f, const InterfaceIdPtr& id,
                     std::shared_ptr<const AsyncApiInterface>& out,
                     std::list<Kest::BaseMessage>&) { return f.anchor.Find(id, out); });
}

}  // namespace

// Real time makes the multi-threaded rates follow the wall clock, so time spent waiting for a lock
// counts.
BENCHMARK(RegistryFindLocked)->Name("RegistryFind/kest_locked")->ThreadRange(1, 16)->UseRealTime();
BENCHMARK(RegistryFindSharedMutexMap)
    ->Name("RegistryFind/shared_mutex_map")
    ->ThreadRange(1, 16)
    ->UseRealTime();
// Runs on one thread only, to be read beside the single-thread figures of the other two.
BENCHMARK(RegistryFindUnlocked)->Name("RegistryFind/kest_unlocked")->Threads(1)->UseRealTime();
