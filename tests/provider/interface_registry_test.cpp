/*
 * Checks a registry that keeps interfaces by name, hands them out by identifier, walks them in
 * name order and sums them up in a checksum text. The typed tests run the same expectations with
 * std::mutex and with Kest::DummyMutex; the others cover copying and moving without a real lock,
 * and many threads with one. Much of the code deals with re-entry: hooks in test interfaces and
 * methods call back into the registry, or release what it was given, in the middle of an
 * operation. Two helpers, one making an interface and one listing a registry's names, serve most
 * of the tests.
 */
#include <kest/provider/interface_registry.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "../support/heap_label.hpp"
#include "test_method.hpp"

namespace {

using namespace Kest::Provider;
using Kest::Data::IntegerDefinition;
using kest_test::HeapLabel;
using kest_test::InterfaceId;
using kest_test::TestMethod;

using Messages = std::list<Kest::BaseMessage>;

// Each call makes a new interface and a new identifier with the same single method. Two calls with
// one name therefore give distinct pointers but equal content, which the duplicate and checksum
// tests depend on.
std::shared_ptr<const AsyncApiInterface> Iface(const std::string& name) {
  return AsyncApiInterface::GetInstance(
      InterfaceId(name),
      {TestMethod::Make("m", IntegerDefinition::GetInstance(), IntegerDefinition::GetInstance())});
}

// Keeps the order of the walk, so comparing the result also checks the sorting. It reads the
// identifier unchecked, which works because the registry refuses an interface without one.
std::vector<std::string> Names(const AsyncApiInterfaceContainer& registry) {
  std::vector<std::string> names;
  registry.ForEach([&](const std::shared_ptr<const AsyncApiInterface>& iface) {
    names.push_back(iface->id()->name);
  });
  return names;
}

// The fixture holds no state; it only lets each typed test run once for either mutex type.
template <class Registry>
class RegistryTest : public ::testing::Test {};
using Variants = ::testing::Types<AsyncApiInterfaceConcurrentContainer<std::mutex>,
                                  AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>>;
TYPED_TEST_SUITE(RegistryTest, Variants);

TYPED_TEST(RegistryTest, AddsFindsAndRefusesASecondOfTheSameName) {
  const auto registry = TypeParam::GetInstance();
  // An empty registry has this text, unlike a moved-from one, whose checksum is an empty string.
  EXPECT_EQ(registry->checksum(), "00000000");
  EXPECT_TRUE(Names(*registry).empty());

  Messages messages;
  const auto b = Iface("demo.b");
  ASSERT_TRUE(registry->Add(b, messages));
  ASSERT_TRUE(registry->Add(Iface("demo.a"), messages));
  EXPECT_TRUE(messages.empty());
  const std::string checksum = registry->checksum();
  // The first registry took "demo.b" and then "demo.a"; this one gets them in the other order,
  // with another object for "demo.a". Equal checksums show that neither the order of adding nor
  // the object's address counts.
  EXPECT_EQ(checksum, TypeParam::GetInstance({Iface("demo.a"), b})->checksum());
  EXPECT_EQ(Names(*registry), (std::vector<std::string>{"demo.a", "demo.b"}));

  // A different object with a name already taken is refused, and the checksum below shows that the
  // set didn't change.
  EXPECT_FALSE(registry->Add(Iface("demo.b"), messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, "kest.provider.interface.already.registered");
  EXPECT_EQ(messages.front().default_message, "Interface already registered: demo.b");
  EXPECT_EQ(registry->checksum(), checksum);

  // Found by name, whatever the identifier object.
  std::shared_ptr<const AsyncApiInterface> found;
  messages.clear();
  ASSERT_TRUE(registry->Find(InterfaceId("demo.b"), found, messages));
  EXPECT_EQ(found, b);
  // Differs from a registered name only in case, so it is unknown, and the failed search leaves
  // the earlier hit in the pointer.
  EXPECT_FALSE(registry->Find(InterfaceId("demo.B"), found, messages));
  EXPECT_EQ(found, b);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, "kest.provider.interface.unknown");
  EXPECT_EQ(messages.front().default_message, "Unknown interface: demo.B");
}

TYPED_TEST(RegistryTest, RefusesEmptyInterfacesSilently) {
  // GetInstance has no message list to report to: it skips the null and keeps a single "x" from
  // the two.
  const auto registry = TypeParam::GetInstance({nullptr, Iface("x"), Iface("x")});
  EXPECT_EQ(Names(*registry), std::vector<std::string>{"x"});
  Messages messages;
  EXPECT_FALSE(registry->Add(nullptr, messages));
  // An interface without an identifier has no name to be stored under, so it is refused like a
  // null one. Neither adds a message, unlike a repeated name.
  EXPECT_FALSE(registry->Add(AsyncApiInterface::GetInstance(nullptr, {}), messages));
  EXPECT_TRUE(messages.empty());
  std::shared_ptr<const AsyncApiInterface> found;
  // Searching with a null identifier fails with a message, while adding a null interface fails
  // without one.
  EXPECT_FALSE(registry->Find(nullptr, found, messages));
  EXPECT_EQ(messages.size(), 1u);
}

TYPED_TEST(RegistryTest, ForEachWalksTheSetAsItWasWhenItBegan) {
  const auto registry = TypeParam::GetInstance({Iface("demo.a"), Iface("demo.c")});
  std::vector<std::string> seen;
  registry->ForEach([&](const std::shared_ptr<const AsyncApiInterface>& iface) {
    seen.push_back(iface->id()->name);
    Messages messages;
    // The new names, such as "demo.bdemo.a", sort between "demo.a" and "demo.c", so a walk over
    // the live set would run into them. Two visits add one each, which makes four in the end.
    registry->Add(Iface("demo.b" + iface->id()->name), messages);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"demo.a", "demo.c"}));
  EXPECT_EQ(Names(*registry).size(), 4u);

  EXPECT_THROW(registry->ForEach(nullptr), std::bad_function_call);
  // An empty function throws only when it is called. With no interfaces there is no call, so
  // nothing is thrown here.
  TypeParam::GetInstance()->ForEach(nullptr);
}

TYPED_TEST(RegistryTest, TheForEachCallbackMayReleaseItsFunctionAndTheRegistry) {
  using Callback = std::function<void(const std::shared_ptr<const AsyncApiInterface>&)>;
  using Owner = std::shared_ptr<TypeParam>;
  const struct {
    const char* name;
    // Runs inside the callback on the first visit, with the caller's own function object and
    // owning pointer, so that it can destroy or replace either during the walk.
    void (*act)(Callback& function, Owner& registry);
  } cases[] = {
      {"clears its function", [](Callback& function, Owner&) { function = nullptr; }},
      {"replaces its function",
       [](Callback& function, Owner&) {
         function = [](const std::shared_ptr<const AsyncApiInterface>&) {};
       }},
      {"releases the registry", [](Callback&, Owner& registry) { registry.reset(); }},
      {"adds, finds and walks",
       [](Callback&, Owner& registry) {
         Messages messages;
         EXPECT_TRUE(registry->Add(Iface("demo.b"), messages));
         std::shared_ptr<const AsyncApiInterface> found;
         EXPECT_TRUE(registry->Find(InterfaceId("demo.b"), found, messages));
         // Two interfaces from the start and the one just added. The outer walk still visits only
         // the first two.
         EXPECT_EQ(Names(*registry).size(), 3u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner = TypeParam::GetInstance({Iface("demo.a"), Iface("demo.c")});
    // The walk is called through this reference because one case resets the owner. It must not be
    // used after that walk, when the registry may be gone.
    TypeParam& registry = *owner;
    std::vector<std::string> seen;
    Callback function;
    // The label is held by the closure itself and read after act has run. If the registry called
    // the caller's function directly, clearing or replacing that function would destroy the
    // closure in mid-call, so the walk has to keep a callable of its own.
    function = [&, label = HeapLabel()](const std::shared_ptr<const AsyncApiInterface>& iface) {
      if (seen.empty()) {
        c.act(function, owner);
      }
      seen.push_back(*label + iface->id()->name);
    };
    registry.ForEach(function);
    const std::string label = *HeapLabel();
    // Both visits must happen in each case, even after the registry or the function was released
    // during the first.
    EXPECT_EQ(seen, (std::vector<std::string>{label + "demo.a", label + "demo.c"}));
  }
}

TYPED_TEST(RegistryTest, HostInterfacesWithEmptyMethodsAreTakenAndSummedWithoutThem) {
  const auto method =
      TestMethod::Make("m", IntegerDefinition::GetInstance(), IntegerDefinition::GetInstance());
  // Comes from an interface with the same name and only method "m", so equality shows that the
  // null entries before and after it add nothing to the sum.
  const std::string expected = TypeParam::GetInstance({Iface("demo.host")})->checksum();
  const auto host = std::make_shared<const kest_test::HostInterface>(
      "demo.host", MethodMap{{"a", nullptr}, {"m", method}, {"z", nullptr}});

  // The sum is checked for both ways in, the list given to GetInstance and a later Add, since both
  // must cope with the null methods.
  EXPECT_EQ(TypeParam::GetInstance({host})->checksum(), expected);
  const auto registry = TypeParam::GetInstance();
  Messages messages;
  ASSERT_TRUE(registry->Add(host, messages));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(registry->checksum(), expected);
  std::shared_ptr<const AsyncApiInterface> found;
  ASSERT_TRUE(registry->Find(InterfaceId("demo.host"), found, messages));
  EXPECT_EQ(found, host);
}

// Host calls made while the registry works may release what the registry was given: the
// interface handed to `Add`, the list handed to `GetInstance`, a method of an interface.
TYPED_TEST(RegistryTest, HostCallsMayReleaseWhatTheRegistryWasGiven) {
  using kest_test::HookedMethod;
  using kest_test::HostInterface;
  const auto integer = IntegerDefinition::GetInstance();
  const auto plain = TestMethod::Make("m", integer, integer);
  Messages messages;
  {
    SCOPED_TRACE("an interface releases the pointer given to Add");
    const auto registry = TypeParam::GetInstance();
    std::shared_ptr<const AsyncApiInterface> given;
    auto host = std::make_shared<HostInterface>("demo.host", MethodMap{{"m", plain}});
    // Once the host is moved into the pointer, that pointer is its only owner here. The first read
    // of the identifier inside Add resets it, so Add needs an owner of its own to go on using the
    // interface.
    host->onId = [&given] { given.reset(); };
    given = std::move(host);
    ASSERT_TRUE(registry->Add(given, messages));
    // Shows that the hook did run; without it the checks below would prove nothing about the
    // release.
    EXPECT_FALSE(given);
    std::shared_ptr<const AsyncApiInterface> found;
    ASSERT_TRUE(registry->Find(InterfaceId("demo.host"), found, messages));
    EXPECT_EQ(found->id()->name, "demo.host");
    EXPECT_EQ(registry->checksum(), TypeParam::GetInstance({Iface("demo.host")})->checksum());
  }
  {
    SCOPED_TRACE("an interface clears the list given to GetInstance");
    typename TypeParam::InterfaceList list;
    auto host = std::make_shared<HostInterface>("demo.host", MethodMap{{"m", plain}});
    // Reading the first interface's identifier empties the list that GetInstance was given. Both
    // names must still be registered, so neither the position in the list nor its elements may be
    // relied on after such a call.
    host->onId = [&list] { list.clear(); };
    list = {std::move(host), Iface("demo.other")};
    const auto registry = TypeParam::GetInstance(list);
    EXPECT_EQ(Names(*registry), (std::vector<std::string>{"demo.host", "demo.other"}));
  }
  {
    SCOPED_TRACE("a method leaves its interface while the checksum reads it");
    auto hooked = std::make_shared<HookedMethod>("m", integer, integer);
    auto host = std::make_shared<HostInterface>(
        "demo.host", MethodMap{{"m", hooked}, {"n", TestMethod::Make("n", integer, integer)}});
    // The hook holds a raw pointer: the interface owns the method through its map and the method
    // owns the hook, so a shared pointer would close a cycle and neither would be freed.
    hooked->onInput = [iface = host.get()] { iface->methodMap.erase("m"); };
    // Leaves the map as the only owner, so erasing "m" would destroy the method inside its own
    // call unless the checksum code holds it.
    hooked.reset();
    // Built from an interface that still has both "m" and "n": the checksum must cover the methods
    // as they were before the hook removed one.
    const std::string expected =
        TypeParam::GetInstance(
            {AsyncApiInterface::GetInstance(InterfaceId("demo.host"),
                                            {plain, TestMethod::Make("n", integer, integer)})})
            ->checksum();
    const auto registry = TypeParam::GetInstance();
    ASSERT_TRUE(registry->Add(host, messages));
    EXPECT_EQ(registry->checksum(), expected);
    // Confirms that the erasing hook ran while the checksum was being made.
    EXPECT_EQ(host->methodMap.count("m"), 0u);
  }
  EXPECT_TRUE(messages.empty());
}

TYPED_TEST(RegistryTest, ReleasingWhatAFindReplacesMayUseTheRegistry) {
  const auto registry = TypeParam::GetInstance({Iface("demo.a")});
  auto replaced = std::make_shared<kest_test::HostInterface>("demo.old", MethodMap{});
  std::shared_ptr<const AsyncApiInterface> foundInside;
  replaced->onRelease = [&] {
    Messages messages;
    // Runs in the destructor of the interface that the outer Find replaces. If the outer call
    // still held a std::mutex that this one needs, it would hang. The hit goes to another pointer
    // because the outer one is being assigned at that moment.
    EXPECT_TRUE(registry->Find(InterfaceId("demo.a"), foundInside, messages));
  };
  // Moving makes this pointer the only owner, so the old interface is destroyed when Find
  // overwrites it and not later.
  std::shared_ptr<const AsyncApiInterface> found = std::move(replaced);
  Messages messages;
  ASSERT_TRUE(registry->Find(InterfaceId("demo.a"), found, messages));
  EXPECT_EQ(found->id()->name, "demo.a");
  // Also proves that the hook ran, as the inner pointer starts out null.
  EXPECT_EQ(foundInside, found);
}

// Throws from its input definition once armed: a host call failing in the checksum.
class ThrowingMethod : public TestMethod {
 public:
  explicit ThrowingMethod(const std::atomic<bool>& armed)
      : TestMethod("boom", IntegerDefinition::GetInstance(), IntegerDefinition::GetInstance()),
        armed_(armed) {}
  DefinitionPtr inputDefinition() const override {
    if (armed_) {
      throw std::runtime_error("host failure");
    }
    return TestMethod::inputDefinition();
  }

 private:
  // A reference to the test's flag, so one method can be switched between failing and working
  // after it is built. The flag must outlive the method.
  const std::atomic<bool>& armed_;
};

TYPED_TEST(RegistryTest, AThrowingHostCallLeavesTheRegistryAsItWas) {
  // Declared ahead of the registry, so it is destroyed after it; the registry ends up owning a
  // method that refers to this flag.
  std::atomic<bool> armed{false};
  const auto registry = TypeParam::GetInstance({Iface("demo.a")});
  const std::string checksum = registry->checksum();
  armed = true;
  // The flag is already set, yet this call is outside the throw check: building an interface must
  // not ask its methods for their input definition.
  const auto bad = AsyncApiInterface::GetInstance(InterfaceId("demo.bad"),
                                                  {std::make_shared<const ThrowingMethod>(armed)});
  Messages messages;
  EXPECT_THROW(registry->Add(bad, messages), std::runtime_error);
  EXPECT_EQ(registry->checksum(), checksum);
  EXPECT_EQ(Names(*registry), std::vector<std::string>{"demo.a"});
  armed = false;
  // The same object is accepted once its method works again, so the failed attempt left no entry
  // that would make the name look taken.
  EXPECT_TRUE(registry->Add(bad, messages));
}

TEST(UnlockedRegistry, CopySharesTheMapUntilEitherAdds) {
  using Registry = AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>;
  const auto a = Iface("demo.a");
  Registry source = *Registry::GetInstance({a});
  Registry copy(source);
  std::shared_ptr<const AsyncApiInterface> fromSource, fromCopy;
  Messages messages;
  ASSERT_TRUE(source.Find(a->id(), fromSource, messages));
  ASSERT_TRUE(copy.Find(a->id(), fromCopy, messages));
  EXPECT_EQ(fromSource, fromCopy);

  // Both start from one set, and adding to the copy must give it a set of its own: the source
  // keeps one name while the copy has two.
  ASSERT_TRUE(copy.Add(Iface("demo.b"), messages));
  EXPECT_EQ(Names(source), std::vector<std::string>{"demo.a"});
  EXPECT_EQ(Names(copy), (std::vector<std::string>{"demo.a", "demo.b"}));
  EXPECT_NE(source.checksum(), copy.checksum());

  Registry moved(std::move(copy));
  EXPECT_EQ(Names(moved).size(), 2u);
  // After the move this object has no set at all. Its checksum is an empty text, a walk visits
  // nothing and a search fails, but none of these calls may break.
  EXPECT_EQ(copy.checksum(), "");
  EXPECT_TRUE(Names(copy).empty());
  EXPECT_FALSE(copy.Find(a->id(), fromCopy, messages));
  // A moved-from registry still takes new interfaces.
  EXPECT_TRUE(copy.Add(Iface("demo.c"), messages));
}

// The checksum a registry of freshly made interfaces of these names has.
std::string ChecksumOf(const std::vector<std::string>& names) {
  AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>::InterfaceList list;
  // The interfaces come from Iface and have its single method, so the result can be compared only
  // with registries whose interfaces were made the same way.
  for (const auto& name : names) {
    list.push_back(Iface(name));
  }
  return AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>::GetInstance(list)->checksum();
}

// Assigning releases the target's old set last: an interface's destructor may use either
// registry and sees the target already holding the source's set.
TEST(UnlockedRegistry, ReleasingTheOldSetOfAnAssignmentMayUseTheRegistries) {
  using Registry = AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>;
  using NameList = std::vector<std::string>;
  const struct {
    const char* name;
    // What the destructor of the target's old interface saw.
    NameList (*act)(Registry& target, Registry& source);
    NameList seen;
    // Expected names once the assignment is over, for both kinds. If the hook adds "demo.c" to the
    // target, a copied-from source keeps its two names, though both shared a set until then. If it
    // adds to the source, the source ends with three names after a copy but only "demo.c" after a
    // move, having given up its set before the hook ran.
    NameList targetAfterCopy, sourceAfterCopy, targetAfterMove, sourceAfterMove;
  } cases[] = {
      {"walks the target",
       [](Registry& target, Registry&) { return Names(target); },
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {}},
      {"adds to the target",
       [](Registry& target, Registry&) {
         Messages messages;
         EXPECT_TRUE(target.Add(Iface("demo.c"), messages));
         return Names(target);
       },
       {"demo.a", "demo.b", "demo.c"},
       {"demo.a", "demo.b", "demo.c"},
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b", "demo.c"},
       {}},
      {"copies the target",
       [](Registry& target, Registry&) {
         const Registry copy(target);
         // The target is in the middle of an assignment here, so this checks that the set and the
         // checksum taken from it belong together.
         EXPECT_EQ(copy.checksum(), ChecksumOf(Names(copy)));
         return Names(copy);
       },
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {}},
      {"adds to the source",
       [](Registry& target, Registry& source) {
         Messages messages;
         EXPECT_TRUE(source.Add(Iface("demo.c"), messages));
         return Names(target);
       },
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b"},
       {"demo.a", "demo.b", "demo.c"},
       {"demo.a", "demo.b"},
       {"demo.c"}},
  };
  // Each case runs once as a copy and once as a move. The hook must see the same names in both, so
  // there is one seen list but separate lists for the state afterwards.
  for (const bool move : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(move ? "move, " : "copy, ") + c.name);
      auto host = std::make_shared<kest_test::HostInterface>("demo.old", MethodMap{});
      Registry target = *Registry::GetInstance({host});
      Registry source = *Registry::GetInstance({Iface("demo.a"), Iface("demo.b")});
      // Without this flag, a hook that never ran during the assignment would show up only as a
      // confusing difference in names.
      bool released = false;
      NameList seen;
      // Set after both registries exist, because the hook refers to them. It fires in the host's
      // destructor.
      host->onRelease = [&] {
        released = true;
        seen = c.act(target, source);
      };
      // Leaves the target's set as the only owner, so the assignment below destroys the host. With
      // this pointer alive the hook would run after the checks.
      host.reset();
      if (move) {
        target = std::move(source);
      } else {
        target = source;
      }
      ASSERT_TRUE(released);
      EXPECT_EQ(seen, c.seen);
      const NameList& sourceAfter = move ? c.sourceAfterMove : c.sourceAfterCopy;
      EXPECT_EQ(Names(target), move ? c.targetAfterMove : c.targetAfterCopy);
      EXPECT_EQ(Names(source), sourceAfter);
      EXPECT_EQ(target.checksum(), ChecksumOf(Names(target)));
      // A moved-from source left untouched has no map and an empty text.
      EXPECT_EQ(source.checksum(), move && sourceAfter.empty() ? "" : ChecksumOf(sourceAfter));
    }
  }
}

// Writers add disjoint interfaces while readers find them and call their methods; every
// add succeeds once and the final checksum covers all of them.
TEST(LockedRegistry, ConcurrentAddsAndFindsAllLand) {
  using Registry = AsyncApiInterfaceConcurrentContainer<std::mutex>;
  constexpr int kWriters = 4;
  constexpr int kReaders = 4;
  constexpr int kPerWriter = 40;
  const auto registry = Registry::GetInstance();
  std::list<std::shared_ptr<const AsyncApiInterface>> all;
  // Filled before any thread starts and only read afterwards, so the threads can share the batches
  // without a lock.
  std::vector<std::vector<std::shared_ptr<const AsyncApiInterface>>> batches(kWriters);
  for (int w = 0; w < kWriters; ++w) {
    for (int i = 0; i < kPerWriter; ++i) {
      // The writer's number is part of the name, from "demo.w0.0" to "demo.w3.39", so no two
      // writers compete for one name.
      batches[w].push_back(Iface("demo.w" + std::to_string(w) + "." + std::to_string(i)));
      all.push_back(batches[w].back());
    }
  }
  std::atomic<int> added{0};
  std::atomic<bool> done{false};
  std::atomic<long> calls{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    // The index is captured by value because the loop changes it while the threads run; what is
    // captured by reference outlives them, since they are joined below.
    threads.emplace_back([&, w] {
      for (const auto& iface : batches[w]) {
        Messages messages;
        if (registry->Add(iface, messages)) {
          ++added;
        }
      }
    });
  }
  for (int r = 0; r < kReaders; ++r) {
    threads.emplace_back([&, r] {
      while (!done) {
        Messages messages;
        std::shared_ptr<const AsyncApiInterface> found;
        // The last interface of a writer's batch, so searches usually fail at first and succeed
        // once that writer is done. Readers thus meet the set both with and without it.
        const auto& target = batches[r % kWriters][kPerWriter - 1];
        if (registry->Find(target->id(), found, messages)) {
          std::shared_ptr<const AsyncApiMethod> method;
          if (found->method("m", method, messages) && method->inputDefinition()) {
            ++calls;
          }
        }
        // The text isn't used; the call makes reading the checksum overlap with the adds that
        // replace it.
        registry->checksum();
      }
    });
  }
  // The writers fill the first four places in the list and are joined first. The readers loop
  // until the flag is set, so joining them before that would never end.
  for (int w = 0; w < kWriters; ++w) {
    threads[w].join();
  }
  done = true;
  for (std::size_t t = kWriters; t < threads.size(); ++t) {
    threads[t].join();
  }
  EXPECT_EQ(added.load(), kWriters * kPerWriter);
  EXPECT_EQ(Names(*registry).size(), all.size());
  // The reference value comes from a registry built by one thread from the same 160 interfaces, so
  // a lost or doubled entry, or a checksum left behind by a later add, would make the two differ.
  EXPECT_EQ(registry->checksum(),
            AsyncApiInterfaceConcurrentContainer<Kest::DummyMutex>::GetInstance(all)->checksum());
}

}  // namespace

// More threads than the registry keeps reader copies for share them; every find must
// still see a consistent set that only grows.
TEST(LockedRegistry, ManyReadersShareTheirSnapshotsSafely) {
  using Registry = AsyncApiInterfaceConcurrentContainer<std::mutex>;
  constexpr int kReaders = 100;
  constexpr int kAdds = 50;
  const auto first = Iface("demo.first");
  const auto registry = Registry::GetInstance({first});
  std::atomic<int> misses{0};
  std::atomic<bool> done{false};
  std::vector<std::thread> readers;
  for (int r = 0; r < kReaders; ++r) {
    readers.emplace_back([&] {
      // The test comes after the body, so a reader that starts once the adds are over still makes
      // one search.
      do {
        Messages messages;
        std::shared_ptr<const AsyncApiInterface> found;
        // This interface is in the registry before the threads start and is never removed, so a
        // failed search or another object at any time counts as a miss.
        if (!registry->Find(first->id(), found, messages) || found != first) {
          ++misses;
        }
      } while (!done);
    });
  }
  for (int i = 0; i < kAdds; ++i) {
    Messages messages;
    ASSERT_TRUE(registry->Add(Iface("demo.added" + std::to_string(i)), messages));
  }
  done = true;
  for (auto& reader : readers) {
    reader.join();
  }
  EXPECT_EQ(misses.load(), 0);
  std::shared_ptr<const AsyncApiInterface> last;
  Messages messages;
  // Looks for "demo.added49", the last one added. This thread made the adds, so its own search
  // must see the newest set and not an older copy.
  EXPECT_TRUE(
      registry->Find(InterfaceId("demo.added" + std::to_string(kAdds - 1)), last, messages));
}
