#include <kest/data/definitions.hpp>
#include <kest/provider/raw_definition_adapter.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../support/definition_cycles.hpp"

namespace {

using namespace Kest::Data;

using DefinitionPtr = std::shared_ptr<const DataDefinition>;

// The stream writes into a local buffer, so a call returns just its own text. With the default
// separator '\0' the pieces run together, as in "LISTLISTSTRING".
std::string Serialize(const DefinitionPtr& definition, char separator = '\0') {
  std::stringbuf buffer;
  Kest::ORange out{&buffer};
  const std::list<Kest::BaseMessage> messages;
  RawDefinitionAdapter::SerializeDefinitionEntries(definition, separator, &out, messages);
  return buffer.str();
}

std::string Unseparated(const DefinitionPtr& definition) { return Serialize(definition); }

DefinitionPtr AddInput() {
  return StructDefinition::GetInstance(
      "demo.add_input", {{"a", IntegerDefinition::GetInstance()},
                         {"b", OptionalDefinition::GetInstance(StringDefinition::GetInstance())}});
}

TEST(RawDefinitionAdapter, WritesEachKind) {
  // Both predicates accept everything and leave no trace in the output: the one-of row expects
  // plain STRING and the union case row OPTIONALSTRING, without its tag.
  const auto always = [](const std::string&) { return true; };
  const auto any_tag = [](const std::string&) { return boost::logic::tribool(true); };
  const struct {
    const char* name;
    DefinitionPtr definition;
    std::string text;
  } rows[] = {
      {"void", VoidDefinition::GetInstance(), "VOID"},
      {"opaque", OpaqueDefinition::GetInstance(), "OPAQUE"},
      {"integer", IntegerDefinition::GetInstance(), "LONG"},
      {"double", DoubleDefinition::GetInstance(), "DOUBLE"},
      {"boolean", BooleanDefinition::GetInstance(), "BOOLEAN"},
      {"blob", BlobDefinition::GetInstance(), "BINARY"},
      {"string", StringDefinition::GetInstance(), "STRING"},
      {"secret", SecretDefinition::GetInstance(), "SECRET"},
      {"one-of", IsOneOfDefinition::GetInstance(always), "STRING"},
      {"union case",
       UnionCaseDefinition::GetInstance(StringDefinition::GetInstance(), "tag", any_tag),
       "OPTIONALSTRING"},
      {"list of lists",
       ListDefinition::GetInstance(ListDefinition::GetInstance(StringDefinition::GetInstance())),
       "LISTLISTSTRING"},
      {"structure", AddInput(), "STRUCTUREdemo.add_input<aLONGbOPTIONALSTRING>"},
      {"structure without fields", StructDefinition::GetInstance("demo.empty"),
       "STRUCTUREdemo.empty"},
      {"error",
       ErrorDefinition::GetInstance("demo.overflow",
                                    {{"message", StringDefinition::GetInstance()}}),
       "ERRORdemo.overflow<messageSTRING>"},
      {"dynamic structure", DynamicStructureDefinition::GetInstance(), "DYNAMIC_STRUCTURE"},
      {"dynamic error with fields",
       DynamicErrorDefinition::GetInstance({{"code", IntegerDefinition::GetInstance()}}),
       "ANY_ERROR<codeLONG>"},
      {"reference", StructRefDefinition::GetInstance("demo.node"), "STRUCTURE_REFdemo.node"},
      {"nested structures",
       StructDefinition::GetInstance(
           "outer", {{"z", VoidDefinition::GetInstance()},
                     {"in", StructDefinition::GetInstance(
                                "inner", {{"x", BooleanDefinition::GetInstance()}})}}),
       "STRUCTUREouter<inSTRUCTUREinner<xBOOLEAN>zVOID>"},
      {"empty pointers write nothing",
       StructDefinition::GetInstance("s",
                                     {{"f", nullptr}, {"l", ListDefinition::GetInstance(nullptr)}}),
       "STRUCTUREs<flLIST>"},
      {"no definition", nullptr, ""},
  };
  // Fields come out in name order: the nested row lists z before in, yet expects in first. A
  // structure with no fields gets no brackets, and a null definition adds nothing, so null field f
  // and list l of null give <flLIST>.
  for (const auto& row : rows) {
    EXPECT_EQ(Serialize(row.definition), row.text) << row.name;
  }
}

TEST(RawDefinitionAdapter, SeparatorStandsBetweenPieces) {
  const auto s = StructDefinition::GetInstance("S", {{"a", IntegerDefinition::GetInstance()}});
  EXPECT_EQ(Serialize(s, ' '), "STRUCTURE S < a LONG >");
  // Brackets and names count as pieces of their own, and no separator leads or trails: nine pieces
  // here, eight commas.
  EXPECT_EQ(Serialize(AddInput(), ','), "STRUCTURE,demo.add_input,<,a,LONG,b,OPTIONAL,STRING,>");
  EXPECT_EQ(Serialize(StructRefDefinition::GetInstance("n"), ' '), "STRUCTURE_REF n");
}

TEST(RawDefinitionAdapter, NoDestinationOrNoBufferWritesNothing) {
  const std::list<Kest::BaseMessage> messages;
  for (const DefinitionPtr& definition :
       {DefinitionPtr(IntegerDefinition::GetInstance()), AddInput(), DefinitionPtr()}) {
    RawDefinitionAdapter::SerializeDefinitionEntries(definition, ' ', nullptr, messages);
    Kest::ORange unbuffered{nullptr};
    RawDefinitionAdapter::SerializeDefinitionEntries(definition, ' ', &unbuffered, messages);
    unbuffered.Put('x');
    unbuffered.Put("text");
  }
  // A writer the visitor picked, called on its own.
  RawDefinitionAdapter::DefinitionToEntriesVisitor visitor;
  AddInput()->AcceptVisitor(visitor);
  ASSERT_NE(visitor.fn, nullptr);
  RawDefinitionAdapter::Work work;
  std::stringbuf buffer;
  Kest::ORange out{&buffer};
  visitor.fn(RawDefinitionAdapter::SrcType{'\0', nullptr, nullptr}, &out, work, messages);
  visitor.fn(RawDefinitionAdapter::SrcType{'\0', nullptr, AddInput()}, nullptr, work, messages);
  EXPECT_TRUE(work.entries.empty());
  EXPECT_EQ(buffer.str(), "");
}

TEST(RawDefinitionAdapter, ReferenceEndsARecursiveType) {
  const auto ref = StructRefDefinition::GetInstance("demo.node");
  const auto node =
      StructDefinition::GetInstance("demo.node", {{"next", OptionalDefinition::GetInstance(ref)}});
  // The reference has to exist before the structure that holds it, so its target is set
  // afterwards. The writer must stop at the name, as following the target would never end.
  ref->targetDefinition(node);
  EXPECT_EQ(Serialize(node), "STRUCTUREdemo.node<nextOPTIONALSTRUCTURE_REFdemo.node>");
}

// Where a definition meets itself again it is written as a reference to its name.
TEST(RawDefinitionAdapter, ADefinitionInsideItselfIsWrittenAsAReferenceThere) {
  const kest_test::SelfContainingDefinitions definitions;
  kest_test::ExpectEachWrittenAsExpected(definitions, Unseparated);
  kest_test::ExpectEachWrittenAsExpected(
      definitions, [](const DefinitionPtr& definition) { return Serialize(definition, ' '); });
  EXPECT_EQ(Serialize(definitions.rows()[0].cyclic), "STRUCTUREloop<nextSTRUCTURE_REFloop>");
  EXPECT_EQ(Serialize(definitions.rows()[1].cyclic),
            "STRUCTUREloop<leafSTRINGthenSTRUCTUREb<leafLISTLONGthenSTRUCTURE_REFloop>>");
}

TEST(RawDefinitionAdapter, SharedDefinitionsAreWrittenInFullAtEachPlace) {
  kest_test::ExpectSharingRowsWritten(
      {
      "STRUCTURES<aSTRUCTURET<xLONG>bLISTSTRUCTURET<xLONG>cOPTIONALSTRUCTURET<xLONG>>",
      "STRUCTUREU<pSTRUCTURES<aSTRUCTURET<xLONG>bLISTSTRUCTURET<xLONG>cOPTIONALSTRUCTURET<xLONG>>"
      "qLISTSTRUCTURES<aSTRUCTURET<xLONG>bLISTSTRUCTURET<xLONG>cOPTIONALSTRUCTURET<xLONG>>"
      "rSTRUCTURET<xLONG>>",
      "STRUCTUREloop<nextSTRUCTUREloop<nextLONG>>",
      "STRUCTURED<dDYNAMIC_STRUCTURE<aSTRUCTUREE>uOPTIONALSTRUCTUREE>",
      "OPTIONALSTRUCTUREW<aLISTSTRINGbLISTLISTSTRING>",
      },
      Unseparated);
}

TEST(RawDefinitionAdapter, DeepNestingStaysOffTheCallStack) {
  constexpr int kDepth = 200000;
  DefinitionPtr definition = IntegerDefinition::GetInstance();
  for (int i = 0; i < kDepth; ++i) {
    definition = ListDefinition::GetInstance(definition);
  }
  // A writer that called itself for each list would need 200000 nested calls here. The expected
  // text is 800004 characters long.
  const std::string text = Serialize(definition);
  std::string expected;
  for (int i = 0; i < kDepth; ++i) {
    expected += "LIST";
  }
  expected += "LONG";
  EXPECT_EQ(text, expected);
}

}  // namespace
