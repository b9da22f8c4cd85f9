/*
 * Checks how an interface collects methods under their names, looks them up, reports an unknown
 * name, and behaves when copied, moved or released. A lookup writes into a pointer and a message
 * list owned by the caller, so the tests compare both afterwards. The last test also relies on the
 * replaced global allocation functions: it puts an object's address in one atomic, drops the
 * owner, and reads from a second atomic whether that exact block was freed.
 */
#include <kest/provider/api_interface.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "test_method.hpp"

// The thread sanitizer's runtime defines the allocation functions itself.
#if defined(__SANITIZE_THREAD__)
#define KEST_TEST_OWN_ALLOCATION 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KEST_TEST_OWN_ALLOCATION 0
#endif
#endif
#ifndef KEST_TEST_OWN_ALLOCATION
// The macro gates the replaced functions and the one test that reads their flag, so the two are
// built or left out together.
#define KEST_TEST_OWN_ALLOCATION 1
#endif

#if KEST_TEST_OWN_ALLOCATION
namespace {
// The start of one allocation to watch, and whether it has been given back.
std::atomic<const void*> watchedBlock{nullptr};
std::atomic<bool> watchedBlockFreed{false};

void Release(void* block) noexcept {
  // Null is what the watch holds when idle, so without the first check a delete of null would
  // match it and set the flag.
  if (block != nullptr && block == watchedBlock.load()) {
    watchedBlockFreed = true;
  }
  std::free(block);
}
}  // namespace

// The program's allocation functions, replaced so a test can see one block freed.
void* operator new(std::size_t size) {
  // malloc(0) may return null, which would be taken for a failed allocation, so a request for zero
  // bytes asks for one.
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { Release(block); }
// The compiler may call the sized form when it knows the type, so both go through Release or a
// free could be missed.
void operator delete(void* block, std::size_t) noexcept { Release(block); }
#endif

namespace {

using namespace Kest::Provider;
using Kest::Data::VoidDefinition;
using kest_test::InterfaceId;
using kest_test::TestMethod;

std::shared_ptr<const TestMethod> VoidMethod(const std::string& name) {
  return TestMethod::Make(name, VoidDefinition::GetInstance(), VoidDefinition::GetInstance());
}

TEST(LockFreeAsyncApiInterface, FirstOfRepeatedNamesWinsAndCaseMatters) {
  const auto first = VoidMethod("get");
  const auto second = VoidMethod("get");
  const auto upper = VoidMethod("Get");
  const auto id = InterfaceId("demo.iface");
  // Four entries leave two methods: the second "get" is a repeat, the null is skipped, and "Get"
  // counts as another name.
  const auto iface = AsyncApiInterface::GetInstance(id, {first, second, upper, nullptr});

  ASSERT_EQ(iface->methods().size(), 2u);
  std::shared_ptr<const AsyncApiMethod> found;
  std::list<Kest::BaseMessage> messages;
  ASSERT_TRUE(iface->method("get", found, messages));
  EXPECT_EQ(found, first);
  ASSERT_TRUE(iface->method("Get", found, messages));
  EXPECT_EQ(found, upper);
  EXPECT_TRUE(messages.empty());

  // In method name order, one identifier per name, each over the interface's own
  // identifier object.
  const auto& ids = iface->definition()->methodIds();
  ASSERT_EQ(ids.size(), 2u);
  // Names compare by character code, so 'G' sorts before 'g'.
  EXPECT_EQ((*ids.begin())->methodName(), "Get");
  EXPECT_EQ((*ids.rbegin())->methodName(), "get");
  for (const auto& methodId : ids) {
    EXPECT_EQ(methodId->interfaceId(), id);
  }
  EXPECT_EQ(iface->definition()->interfaceId(), iface->id());
}

TEST(LockFreeAsyncApiInterface, AMethodsNameMayClearTheListItCameFrom) {
  std::list<std::shared_ptr<const AsyncApiMethod>> methods;
  auto first = std::make_shared<kest_test::HookedMethod>("a", VoidDefinition::GetInstance(),
                                                         VoidDefinition::GetInstance());
  // Once the list is filled it is the sole owner of both methods. Reading the name of "a" then
  // empties it, so GetInstance can reach "b", and finish with "a", only if it holds owners of its
  // own.
  first->onName = [&methods] { methods.clear(); };
  methods = {std::move(first), VoidMethod("b")};
  const auto iface = AsyncApiInterface::GetInstance(InterfaceId("demo.iface"), methods);
  std::vector<std::string> names;
  for (const auto& entry : iface->methods()) {
    names.push_back(entry.first);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(iface->definition()->methodIds().size(), 2u);
}

TEST(LockFreeAsyncApiInterface, UnknownMethodReportsOnceAndKeepsTheOutput) {
  const auto iface = LockFreeAsyncApiInterface::GetInstance(InterfaceId("demo.iface"), {});
  EXPECT_TRUE(iface->methods().empty());
  EXPECT_TRUE(iface->definition()->methodIds().empty());

  // Starting from a real method rather than null shows that a failed lookup leaves the pointer
  // alone instead of clearing it.
  std::shared_ptr<const AsyncApiMethod> found = VoidMethod("kept");
  const auto before = found;
  std::list<Kest::BaseMessage> messages;
  EXPECT_FALSE(iface->method("nope", found, messages));
  EXPECT_EQ(found, before);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, "kest.async.api.interface.missing.method");
  EXPECT_EQ(messages.front().default_message, "Interface missing method: demo.iface[nope]");
  EXPECT_EQ(messages.front().args, (std::list<std::string>{"demo.iface", "nope"}));
}

TEST(LockFreeAsyncApiInterface, CopySharesAndMoveEmpties) {
  auto source =
      LockFreeAsyncApiInterface::GetInstance(InterfaceId("demo.iface"), {VoidMethod("a")});
  LockFreeAsyncApiInterface copy(*source);
  EXPECT_EQ(copy.id(), source->id());
  EXPECT_EQ(copy.definition(), source->definition());
  EXPECT_EQ(copy.methods(), source->methods());

  LockFreeAsyncApiInterface moved(std::move(*source));
  EXPECT_EQ(moved.id(), copy.id());
  EXPECT_EQ(moved.methods().size(), 1u);
  // The source gives up its identifier, definition and methods, while the earlier copy still
  // shares them with the new owner.
  EXPECT_FALSE(source->id());
  EXPECT_FALSE(source->definition());
  EXPECT_TRUE(source->methods().empty());
}

#if KEST_TEST_OWN_ALLOCATION
// An interface owns a block of its own, so the weak pointers that observers and caches
// keep do not hold its memory after the last owner lets it go.
TEST(LockFreeAsyncApiInterface, MemoryIsFreedWhileWeakPointersRemain) {
  using Factory = std::function<std::shared_ptr<const AsyncApiInterface>()>;
  const std::pair<const char*, Factory> factories[] = {
      {"LockFreeAsyncApiInterface::GetInstance",
       [] { return LockFreeAsyncApiInterface::GetInstance(InterfaceId("demo.iface"), {}); }},
      {"AsyncApiInterface::GetInstance",
       [] {
         return AsyncApiInterface::GetInstance(InterfaceId("demo.iface"), {VoidMethod("a")});
       }},
  };
  for (const auto& [name, make] : factories) {
    SCOPED_TRACE(name);
    auto iface = make();
    const std::weak_ptr<const AsyncApiInterface> observer = iface;
    // Cleared before the new address is stored, so a result left by the previous row can't pass
    // for this one.
    watchedBlockFreed = false;
    // Release compares with the start of a block. An object placed inside its reference counts'
    // block would have another address, and the weak pointer would keep that block allocated, so
    // the flag would stay false.
    watchedBlock = iface.get();
    iface.reset();
    watchedBlock = nullptr;
    EXPECT_TRUE(observer.expired());
    EXPECT_TRUE(watchedBlockFreed);
  }
}
#endif

}  // namespace
