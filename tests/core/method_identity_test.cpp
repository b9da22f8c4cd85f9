/*
 * Pins down how method identifiers are split, printed, compared and ordered, and how a method
 * definition prints itself. Identifiers can be made from one full name, from two names or from a
 * shared interface object, and the cases check that these routes meet in equal results. Comparison
 * goes by name text, never by the address of the interface object.
 */
#include <kest/core/method_identity.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Kest::Core::InterfaceIdentifier;
using Kest::Core::MethodDefinition;
using Kest::Core::MethodIdentifier;

TEST(MethodIdentifierTest, FullNameSplitsAtTheLastDot) {
  // The text before the last dot is the interface name, so "a.b.c" gives "a.b" and "c". Without a
  // dot the whole text is the method name. The printed form has the joining dot even when a side
  // is empty, so "list" comes back as ".list" and "" as ".".
  const struct {
    const char* fullName;
    const char* interfaceName;
    const char* methodName;
    const char* text;
  } cases[] = {
      {"inventory.hosts.list", "inventory.hosts", "list", "inventory.hosts.list"},
      {"a.b.c", "a.b", "c", "a.b.c"},
      {"list", "", "list", ".list"},
      {"hosts.", "hosts", "", "hosts."},
      {".list", "", "list", ".list"},
      {"", "", "", "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullName);
    const auto id = MethodIdentifier::GetInstance(std::string(c.fullName));
    // An empty interface name still comes with an object, which the next check dereferences.
    ASSERT_TRUE(id->interfaceId());
    EXPECT_EQ(id->interfaceId()->name, c.interfaceName);
    EXPECT_EQ(id->methodName(), c.methodName);
    EXPECT_EQ(id->ToString(), c.text);
  }
}

TEST(MethodIdentifierTest, EqualityComparesNamesNotInterfaceObjects) {
  const auto first = MethodIdentifier::GetInstance("x", "m");
  const auto second = MethodIdentifier::GetInstance("x", "m");
  // The two interface objects must differ here, otherwise the equality below could pass on pointer
  // identity alone.
  ASSERT_NE(first->interfaceId(), second->interfaceId());
  EXPECT_TRUE(*first == *second);
  EXPECT_FALSE(*first != *second);
  EXPECT_EQ(first->Compare(*second), 0);
  EXPECT_FALSE(*first < *second);

  EXPECT_TRUE(*MethodIdentifier::GetInstance("a", "m") == *MethodIdentifier::GetInstance("a.m"));

  const auto shared = std::make_shared<const InterfaceIdentifier>("x");
  const auto overShared = MethodIdentifier::GetInstance(shared, "m");
  // A shared interface object is kept as given rather than rebuilt from its name.
  EXPECT_EQ(overShared->interfaceId(), shared);
  EXPECT_TRUE(*overShared == *first);
}

TEST(MethodIdentifierTest, InterfaceNameOrdersBeforeMethodName) {
  // The method name counts only when the interface names are equal: "a.z" sorts before "b.a"
  // although z comes after a. Names compare character by character, not by length, so "ab" sorts
  // before "b".
  const struct {
    const char* left;
    const char* right;
  } ascending[] = {
      {"a.z", "b.a"},
      {"a.m", "a.n"},
      {"m", "a.a"},  // the empty interface name sorts first
      {"ab.a", "b.a"},
  };
  for (const auto& c : ascending) {
    SCOPED_TRACE(std::string(c.left) + " < " + c.right);
    const auto left = MethodIdentifier::GetInstance(std::string(c.left));
    const auto right = MethodIdentifier::GetInstance(std::string(c.right));
    // Only the sign of Compare is fixed, and it has to flip when the operands are swapped.
    EXPECT_LT(left->Compare(*right), 0);
    EXPECT_GT(right->Compare(*left), 0);
    EXPECT_TRUE(*left < *right);
    EXPECT_FALSE(*right < *left);
    EXPECT_TRUE(*left != *right);
  }
}

TEST(MethodIdentifierTest, EmptyInterfacePointerCountsAsEmptyName) {
  // A null interface pointer is accepted, so printing and comparing must both treat it as "" and
  // not dereference it.
  const auto id = MethodIdentifier::GetInstance(std::shared_ptr<const InterfaceIdentifier>(), "m");
  EXPECT_EQ(id->ToString(), ".m");
  EXPECT_TRUE(*id == *MethodIdentifier::GetInstance(std::string("m")));
  EXPECT_TRUE(*id < *MethodIdentifier::GetInstance("a", "a"));
}

TEST(MethodDefinitionTest, TextFormHasThreeLinesWithDefinitionTexts) {
  const auto id = MethodIdentifier::GetInstance("inventory.hosts", "list");
  const auto input = Kest::Data::StringDefinition::GetInstance();
  const auto output = Kest::Data::IntegerDefinition::GetInstance();
  const auto definition = MethodDefinition::GetInstance(id, input, output);
  EXPECT_EQ(definition->methodId(), id);
  EXPECT_EQ(definition->inputDefinition(), input);
  EXPECT_EQ(definition->outputDefinition(), output);
  // Each definition text is followed by a blank before the line break. With a null definition the
  // label and that blank remain, which leaves two blanks after the colon.
  EXPECT_EQ(definition->ToString(), "inventory.hosts.list\nInput: " + input->ToString() +
                                        " \nOutput: " + output->ToString() + " \n");

  EXPECT_EQ(MethodDefinition::GetInstance(id, nullptr, nullptr)->ToString(),
            "inventory.hosts.list\nInput:  \nOutput:  \n");
  EXPECT_EQ(MethodDefinition::GetInstance(nullptr, nullptr, nullptr)->ToString(),
            "\nInput:  \nOutput:  \n");
}

TEST(ProviderMethodEnumTest, NameTableEndsWithUnknownAndNull) {
  using Strings = Kest::Core::ProviderMethodEnum::Strings;
  // The enum value is the index into the table, and the closing null lets a loop find the end
  // without a count.
  EXPECT_STREQ(Strings::values[Kest::Core::ProviderMethodEnum::invoke], "invoke");
  EXPECT_STREQ(Strings::values[1], "_UNKNOWN");
  EXPECT_EQ(Strings::values[2], nullptr);
}

}  // namespace
