#include <kest/data/definitions.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/definition_cycles.hpp"

namespace {

using namespace Kest::Data;

using Definition = std::shared_ptr<const DataDefinition>;

Definition Integer() { return IntegerDefinition::GetInstance(); }
std::string Text(const Definition& definition) { return definition->ToString(); }

struct TextCase {
  const char* label;
  std::function<Definition()> build;
  const char* text;
};

TEST(DefinitionTextTest, TextsAreByteExact) {
  const TextCase cases[] = {
      {"void", [] { return VoidDefinition::GetInstance(); }, "VOID"},
      {"opaque", [] { return OpaqueDefinition::GetInstance(); }, "VOID"},
      {"integer", [] { return Integer(); }, "INTEGER"},
      {"double", [] { return DoubleDefinition::GetInstance(); }, "DOUBLE"},
      {"boolean", [] { return BooleanDefinition::GetInstance(); }, "BOOLEAN"},
      {"blob", [] { return BlobDefinition::GetInstance(); }, "BLOB"},
      {"string", [] { return StringDefinition::GetInstance(); }, "STRING"},
      {"secret", [] { return SecretDefinition::GetInstance(); }, "SECRET"},
      {"one-of",
       [] { return IsOneOfDefinition::GetInstance([](const std::string&) { return true; }); },
       "STRING"},
      {"union case",
       [] {
         // The element is an INTEGER, yet the expected text is plain OPTIONAL: a union case prints
         // neither its element nor its tag name.
         return UnionCaseDefinition::GetInstance(
             Integer(), "tag", [](const std::string&) -> boost::logic::tribool { return true; });
       },
       "OPTIONAL"},
      {"struct ref", [] { return StructRefDefinition::GetInstance("S"); }, "StructRefDefinition"},
      {"dynamic structure",
       [] { return DynamicStructureDefinition::GetInstance({{"a", Integer()}}); },
       "DynamicStructureDefinition"},
      {"dynamic error", [] { return DynamicErrorDefinition::GetInstance(); },
       "DynamicErrorDefinition"},
      {"optional", [] { return OptionalDefinition::GetInstance(Integer()); }, "OPTIONAL<INTEGER>"},
      {"list of optional",
       [] { return ListDefinition::GetInstance(OptionalDefinition::GetInstance(Integer())); },
       "LIST[OPTIONAL<INTEGER>]"},
      {"optional of nothing", [] { return OptionalDefinition::GetInstance(nullptr); },
       "OPTIONAL<<unset>>"},
      {"list of nothing", [] { return ListDefinition::GetInstance(nullptr); }, "LIST[<unset>]"},
      {"point",
       [] {
         // Given as y, x but printed as x, y, because fields are kept in name order. A comma
         // follows the last field too, and the text ends in a space, which stays when the
         // structure is nested in other text.
         return StructDefinition::GetInstance(
             "Point", {{"y", DoubleDefinition::GetInstance()}, {"x", Integer()}});
       },
       "{sd{ Point : { x : INTEGER, y : DOUBLE, } }} "},
      {"struct without fields", [] { return StructDefinition::GetInstance("S", {}); },
       "{sd{ S : { } }} "},
      {"error without fields", [] { return ErrorDefinition::GetInstance("E"); }, "{ed{ E : { } }} "},
      {"error with a field",
       [] { return ErrorDefinition::GetInstance("E", {{"code", Integer()}}); },
       "{ed{ E : { code : INTEGER, } }} "},
      {"field without definition", [] { return StructDefinition::GetInstance("S", {{"a", nullptr}}); },
       "{sd{ S : { a : <unset>, } }} "},
      {"list of structures",
       [] {
         return ListDefinition::GetInstance(
             StructDefinition::GetInstance("P", {{"s", StringDefinition::GetInstance()}}));
       },
       "LIST[{sd{ P : { s : STRING, } }} ]"},
      {"nested structures",
       [] {
         // One object serves as field a and as the element of list b. It is printed in full at
         // both places.
         const Definition inner = StructDefinition::GetInstance("In", {{"v", Integer()}});
         return StructDefinition::GetInstance(
             "Out", {{"b", ListDefinition::GetInstance(inner)}, {"a", inner}, {"c", Integer()}});
       },
       "{sd{ Out : { a : {sd{ In : { v : INTEGER, } }} , b : LIST[{sd{ In : { v : INTEGER, } }} ], "
       "c : INTEGER, } }} "},
      // Names are written as they are; braces in them are not template placeholders.
      {"braces in names",
       [] {
         return OptionalDefinition::GetInstance(
             StructDefinition::GetInstance("{1}", {{"{2}", Integer()}, {"", Integer()}}));
       },
       "OPTIONAL<{sd{ {1} : {  : INTEGER, {2} : INTEGER, } }} >"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.build()->ToString(), c.text);
  }
}

// A reference prints as a fixed word whether or not its target is set. If it printed its target,
// Node would lead to next, next back to Node, and the text would never end.
TEST(DefinitionTextTest, RecursiveTypesPrintOnce) {
  const auto ref = StructRefDefinition::GetInstance("Node");
  const std::shared_ptr<StructDefinition> node =
      StructDefinition::GetInstance("Node", {{"next", OptionalDefinition::GetInstance(ref)}});
  const std::string expected = "{sd{ Node : { next : OPTIONAL<StructRefDefinition>, } }} ";
  EXPECT_EQ(node->ToString(), expected);
  ref->targetDefinition(node);
  EXPECT_EQ(node->ToString(), expected);
}

TEST(DefinitionTextTest, DeepNestingNeedsNoNativeStack) {
  // Deep enough that a recursive printer would overflow the stack.
  const std::size_t depth = 200000;
  std::vector<Definition> levels{Integer()};
  levels.reserve(depth + 1);
  for (std::size_t i = 0; i < depth; ++i) {
    // Even steps add a list and odd steps an optional, so INTEGER sits directly in a list and the
    // last step, 199999, leaves an optional outermost. The casts give the conditional operator a
    // common type.
    levels.push_back(i % 2 == 0 ? Definition(ListDefinition::GetInstance(levels.back()))
                                : Definition(OptionalDefinition::GetInstance(levels.back())));
  }
  const std::string text = levels.back()->ToString();
  // Each pair of levels adds LIST[ (5), ] (1), OPTIONAL< (9) and > (1), and INTEGER adds 7: 100000
  // * 16 + 7 = 1600007. A wrong size ends the test before substr is given a position past the end.
  ASSERT_EQ(text.size(), depth / 2 * (5 + 1 + 9 + 1) + 7);
  EXPECT_EQ(text.substr(0, 14), "OPTIONAL<LIST[");
  // The opening halves take 14 characters a pair, so INTEGER starts at 1400000; the brackets then
  // close from the innermost list outward.
  EXPECT_EQ(text.substr(depth / 2 * 14, 11), "INTEGER]>]>");
  // Release from the outermost level inward so no destructor chain builds up.
  while (!levels.empty()) {
    levels.pop_back();
  }
}

// Where a definition meets itself again it prints as a reference would, so the text ends.
TEST(DefinitionTextTest, ADefinitionInsideItselfPrintsAsAReferenceThere) {
  const kest_test::SelfContainingDefinitions definitions;
  kest_test::ExpectEachWrittenAsExpected(definitions, Text);
  EXPECT_EQ(definitions.rows()[0].cyclic->ToString(),
            "{sd{ loop : { next : StructRefDefinition, } }} ");
  EXPECT_EQ(definitions.rows()[1].cyclic->ToString(),
            "{sd{ loop : { leaf : STRING, then : {sd{ b : { leaf : LIST[INTEGER], then : "
            "StructRefDefinition, } }} , } }} ");
}

TEST(DefinitionTextTest, SharedDefinitionsPrintInFullAtEachPlace) {
  kest_test::ExpectSharingRowsWritten(
      {
      "{sd{ S : { a : {sd{ T : { x : INTEGER, } }} , b : LIST[{sd{ T : { x : INTEGER, } }} ], "
      "c : OPTIONAL<{sd{ T : { x : INTEGER, } }} >, } }} ",
      "{sd{ U : { p : {sd{ S : { a : {sd{ T : { x : INTEGER, } }} , b : LIST[{sd{ T : { x : "
      "INTEGER, } }} ], c : OPTIONAL<{sd{ T : { x : INTEGER, } }} >, } }} , q : LIST[{sd{ S : { "
      "a : {sd{ T : { x : INTEGER, } }} , b : LIST[{sd{ T : { x : INTEGER, } }} ], c : "
      "OPTIONAL<{sd{ T : { x : INTEGER, } }} >, } }} ], r : {sd{ T : { x : INTEGER, } }} , } }} ",
      "{sd{ loop : { next : {sd{ loop : { next : INTEGER, } }} , } }} ",
      "{sd{ D : { d : DynamicStructureDefinition, u : OPTIONAL, } }} ",
      "OPTIONAL<{sd{ W : { a : LIST[STRING], b : LIST[LIST[STRING]], } }} >",
      },
      Text);
}

TEST(DefinitionTextTest, WideStructuresKeepFieldOrder) {
  DefinitionFieldMap fields;
  std::string expected = "{sd{ W : { ";
  for (int i = 0; i < 1000; ++i) {
    // Starting at 10000 gives all names five digits, so byte order equals counting order and
    // expected can be built in the loop. Plain numbers would sort f10 before f2.
    const std::string name = "f" + std::to_string(10000 + i);
    fields[name] = i % 2 == 0 ? Integer() : Definition(StringDefinition::GetInstance());
    expected += name + (i % 2 == 0 ? " : INTEGER, " : " : STRING, ");
  }
  expected += "} }} ";
  EXPECT_EQ(StructDefinition::GetInstance("W", fields)->ToString(), expected);
}

}  // namespace
