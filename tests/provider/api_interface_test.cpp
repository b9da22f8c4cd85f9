/*
 * Builds an interface from a list of methods, then looks methods up by name and checks the
 * definition derived from them. The lookup answers through an output pointer and a message list.
 * Identity is checked by comparing pointers, so the tests show which object came back and that
 * copies share their parts.
 */
#include <kest/provider/api_interface.hpp>

#include <gtest/gtest.h>

#include "test_method.hpp"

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
  // The second get and the null entry are dropped, so four entries leave two methods.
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
  // Upper case sorts before lower case, so Get comes first.
  EXPECT_EQ((*ids.begin())->methodName(), "Get");
  EXPECT_EQ((*ids.rbegin())->methodName(), "get");
  for (const auto& methodId : ids) {
    EXPECT_EQ(methodId->interfaceId(), id);
  }
  EXPECT_EQ(iface->definition()->interfaceId(), iface->id());
}

TEST(LockFreeAsyncApiInterface, UnknownMethodReportsOnceAndKeepsTheOutput) {
  const auto iface = LockFreeAsyncApiInterface::GetInstance(InterfaceId("demo.iface"), {});
  EXPECT_TRUE(iface->methods().empty());
  EXPECT_TRUE(iface->definition()->methodIds().empty());

  // Starts with a real method, so that a failed lookup that cleared the output would be noticed.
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
  // The copy holds the same id and definition objects, which are compared by pointer.
  LockFreeAsyncApiInterface copy(*source);
  EXPECT_EQ(copy.id(), source->id());
  EXPECT_EQ(copy.definition(), source->definition());
  EXPECT_EQ(copy.methods(), source->methods());

  LockFreeAsyncApiInterface moved(std::move(*source));
  EXPECT_EQ(moved.id(), copy.id());
  EXPECT_EQ(moved.methods().size(), 1u);
  // The move takes the parts out of the source, which can still be asked but answers with nulls
  // and no methods.
  EXPECT_FALSE(source->id());
  EXPECT_FALSE(source->definition());
  EXPECT_TRUE(source->methods().empty());
}

}  // namespace
