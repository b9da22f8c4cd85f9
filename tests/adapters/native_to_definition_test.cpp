#include <kest/adapters/bind_fields.hpp>
#include <kest/data/definitions.hpp>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

#include "bound_types.hpp"

namespace adapters_test {

// Two fields of one bound type.
struct Pair {
  Inner left;
  Inner right;
};

}  // namespace adapters_test

namespace Kest {
namespace Data {
// Declared ahead of the binding macro, because a specialization has to come before the first use
// that would instantiate the template.
template <>
struct TypeInfo<adapters_test::Pair> {
  static std::string name() { return "test.pair"; }
};
}  // namespace Data
}  // namespace Kest

// Each X pairs the name a field has in definitions and values with the C++ member that holds it.
#define ADAPTERS_TEST_PAIR_FIELDS(X) X("left", left) X("right", right)
KEST_ADAPT_BIND_FIELDS(adapters_test::Pair, ADAPTERS_TEST_PAIR_FIELDS)

namespace {

using namespace Kest;
using namespace Kest::Data;
using adapters_test::DefinitionOf;

TEST(NativeToDefinition, StructureWithNestedStructureAndStringList) {
  const auto definition =
      std::dynamic_pointer_cast<const StructDefinition>(DefinitionOf<adapters_test::Outer>());
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->name(), "test.outer");
  const auto& fields = definition->fields();
  // With the size fixed at four and four different names looked up below, an extra field cannot
  // slip in unnoticed.
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields.at("id")->type(), DataType::LONG);
  EXPECT_EQ(fields.at("name")->type(), DataType::STRING);
  const auto tags = std::dynamic_pointer_cast<const ListDefinition>(fields.at("tags"));
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->elementDefinition()->type(), DataType::STRING);
  const auto inner = std::dynamic_pointer_cast<const StructDefinition>(fields.at("inner"));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->name(), "test.inner");
  EXPECT_EQ(inner->fields().at("count")->type(), DataType::LONG);
  EXPECT_EQ(inner->fields().at("label")->type(), DataType::STRING);
}

TEST(NativeToDefinition, SelfContainingTypeRefersBackToItsOwnDefinition) {
  const auto definition =
      std::dynamic_pointer_cast<const StructDefinition>(DefinitionOf<adapters_test::Node>());
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->name(), "test.node");
  const auto next =
      std::dynamic_pointer_cast<const StructRefDefinition>(definition->fields().at("next"));
  ASSERT_TRUE(next);
  // This compares pointers, so the reference has to lead back to the very object being examined,
  // not to an equal copy.
  EXPECT_EQ(next->targetDefinition(), definition);
}

TEST(NativeToDefinition, SiblingFieldsOfOneTypeShareOneDefinition) {
  const auto definition =
      std::dynamic_pointer_cast<const StructDefinition>(DefinitionOf<adapters_test::Pair>());
  ASSERT_TRUE(definition);
  const auto& left = definition->fields().at("left");
  // Rules out two empty pointers, which would also compare equal in the next check.
  ASSERT_TRUE(std::dynamic_pointer_cast<const StructDefinition>(left));
  EXPECT_EQ(left, definition->fields().at("right"));
}

// A host draining the work itself may hand the finish and resolution steps sources that
// lack their parts.
TEST(NativeToDefinition, FinishAndResolutionStepsTakeIncompleteSources) {
  N2D_internal::StackMapCnt work;
  const std::list<BaseMessage> messages;
  NativeToDefinitionAdapter::SrcType finish;
  finish.name = "test.bare";
  finish.key = 7;
  NativeToDefinitionAdapter::DefinitionSlot slot;
  FinishStructDefinitionStep(finish, &slot, work, messages);
  const auto bare = std::dynamic_pointer_cast<const StructDefinition>(slot);
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->name(), "test.bare");
  EXPECT_TRUE(bare->fields().empty());

  finish.key = 8;
  FinishStructDefinitionStep(finish, nullptr, work, messages);
  const auto recorded = AdaptStackMapFind(work, 8);
  ASSERT_TRUE(recorded && *recorded);
  EXPECT_EQ((*recorded)->type(), DataType::STRUCTURE);

  NativeToDefinitionAdapter::SrcType resolve;
  resolve.key = 7;
  ResolveStructRefStep(resolve, nullptr, work, messages);
  EXPECT_EQ(*AdaptStackMapFind(work, 7), slot);
}

}  // namespace
