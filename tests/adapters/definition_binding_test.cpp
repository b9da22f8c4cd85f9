#include <kest/adapters/definition_binding.hpp>
#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/l10n/request_localizer.hpp>
#include <kest/validation/comparators.hpp>
#include <kest/validation/validator.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "../support/definition_cycles.hpp"
#include "bound_types.hpp"

namespace {

using namespace Kest::Data;
using adapters_test::Int;
using adapters_test::Str;
using adapters_test::ValuePtr;
using Messages = std::list<Kest::BaseMessage>;

// Written values carry this name, the self-description uses it for its structure and its
// references, and the message about an unset field has it as its argument.
constexpr char kStructName[] = "com.brenik.kest.std.introspection.operation.data_definition";

// Returns whatever the adapter left in `value`, also after a failure, so that value, flag and
// messages can be checked apart. Pass `ok` where the flag matters.
ValuePtr Write(const DefinitionPtr& definition, Messages& messages, bool* ok = nullptr) {
  ValuePtr value;
  const bool written =
      NativeToValueAdapter::Adapt(&definition, &value, messages,
                                  Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer());
  if (ok != nullptr) {
    *ok = written;
  }
  return value;
}

// The list of messages belongs to the caller; a test that reads several values clears it or makes
// a new one, so that messages of one read are not taken for those of the next.
DefinitionPtr Read(const ValuePtr& value, Messages& messages, bool* ok = nullptr) {
  DefinitionPtr definition;
  const bool read = ValueToNativeAdapter::Adapt(value, &definition, messages);
  if (ok != nullptr) {
    *ok = read;
  }
  return definition;
}

// The value of a definition, built by hand: "type" and whichever other fields are given.
ValuePtr Def(const std::string& type, std::map<std::string, ValuePtr> fields = {}) {
  // Fields that are not given stay absent, which is a different input from a field set to an unset
  // optional. Rows below use both.
  auto value = StructValue::GetInstance(kStructName);
  value->SetField("type", Str(type));
  for (auto& field : fields) {
    value->SetField(field.first, field.second);
  }
  return value;
}
// Content is passed on as it is, so `Opt(nullptr)` builds the "set without content" case, whereas
// the "name unset" row calls GetInstance with no argument.
ValuePtr Opt(const ValuePtr& content) { return OptionalValue::GetInstance(content); }
// One field of a definition, with its name under "key" and its definition under "value". Both
// parameters are plain values, so a row can pass an integer key or something that is no
// definition.
ValuePtr Entry(const ValuePtr& key, const ValuePtr& definition) {
  auto entry = StructValue::GetInstance("map-entry");
  entry->SetField("key", key);
  entry->SetField("value", definition);
  return entry;
}
ValuePtr Entries(std::vector<ValuePtr> entries) {
  // The same list kind that the writer uses for "fields", as the test of the written fields
  // checks.
  auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
  for (auto& entry : entries) {
    list->push_back(entry);
  }
  return list;
}
ValuePtr Named(const std::string& type, const std::string& name,
               std::vector<ValuePtr> fields = {}) {
  // Both fields are wrapped in optionals. Without entries, "fields" is still present and holds an
  // empty list, unlike `Def("STRUCTURE")`, which has no such field.
  return Def(type, {{"name", Opt(Str(name))}, {"fields", Opt(Entries(std::move(fields)))}});
}
ValuePtr Ref(const std::string& name) { return Def("STRUCTURE_REF", {{"name", Opt(Str(name))}}); }

// Joins the arguments with commas so that a row can state them as one text: "Long" and "String"
// become "Long,String".
std::string Args(const Kest::BaseMessage& message) {
  std::string joined;
  for (const auto& arg : message.args) {
    joined += (joined.empty() ? "" : ",") + arg;
  }
  return joined;
}

template <class D>
std::shared_ptr<const D> As(const DefinitionPtr& definition) {
  // Gives null for a definition of another class, so the tests use it as a check of the class as
  // well as a cast.
  return std::dynamic_pointer_cast<const D>(definition);
}

// Every kind written and read back compares equal and keeps its class and kind code; the
// one-of and union-case kinds come back as the plain kinds whose codes they share.
TEST(DefinitionBindingTest, RoundTripsEveryKind) {
  const DefinitionPtr integer = IntegerDefinition::GetInstance();
  const auto inner = StructDefinition::GetInstance("T", {{"x", StringDefinition::GetInstance()}});
  auto node = StructDefinition::GetInstance("Node", {});
  const auto self = StructRefDefinition::GetInstance("Node");
  // The cycle is closed in steps: the reference starts with a name alone, the structure is built
  // around it, and only then can the reference be given that structure as its target.
  node = StructDefinition::GetInstance(
      "Node", {{"next", OptionalDefinition::GetInstance(self)}, {"depth", integer}});
  self->targetDefinition(node);
  struct Row {
    const char* name;
    DefinitionPtr written;
    // Null means that the definition should come back as it was written. Apart from the one-of and
    // union-case rows, the dynamic structure sets it, because its field "a" is not kept by the
    // trip.
    DefinitionPtr expected;
  };
  const std::vector<Row> rows = {
      {"void", VoidDefinition::GetInstance(), nullptr},
      {"opaque", OpaqueDefinition::GetInstance(), nullptr},
      {"integer", integer, nullptr},
      {"double", DoubleDefinition::GetInstance(), nullptr},
      {"boolean", BooleanDefinition::GetInstance(), nullptr},
      {"blob", BlobDefinition::GetInstance(), nullptr},
      {"string", StringDefinition::GetInstance(), nullptr},
      {"secret", SecretDefinition::GetInstance(), nullptr},
      {"dynamic structure", DynamicStructureDefinition::GetInstance({{"a", integer}}),
       DynamicStructureDefinition::GetInstance()},
      {"dynamic error", DynamicErrorDefinition::GetInstance(), nullptr},
      {"optional", OptionalDefinition::GetInstance(integer), nullptr},
      {"list", ListDefinition::GetInstance(ListDefinition::GetInstance(inner)), nullptr},
      {"optional without element", OptionalDefinition::GetInstance(nullptr), nullptr},
      {"list without element", ListDefinition::GetInstance(nullptr), nullptr},
      {"structure", StructDefinition::GetInstance("S", {{"a", integer}, {"b", inner}}), nullptr},
      {"empty structure", StructDefinition::GetInstance("E", {}), nullptr},
      {"error", ErrorDefinition::GetInstance("Err", {{"code", integer}}), nullptr},
      {"recursive structure", node, nullptr},
      {"is-one-of", IsOneOfDefinition::GetInstance([](const std::string&) { return true; }),
       StringDefinition::GetInstance()},
      {"union case",
       UnionCaseDefinition::GetInstance(integer, "tag", [](const std::string&) { return true; }),
       OptionalDefinition::GetInstance(integer)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const DefinitionPtr expected = row.expected ? row.expected : row.written;
    Messages messages;
    bool written = false;
    bool read = false;
    const auto value = Write(row.written, messages, &written);
    const auto back = Read(value, messages, &read);
    EXPECT_TRUE(written);
    EXPECT_TRUE(read);
    // The text after `<<` is evaluated only when the check fails, which here means that the list
    // has a first message to show.
    EXPECT_TRUE(messages.empty()) << adapters_test::Texts(messages).front();
    // Stops the test here, since the lines below dereference `back`.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type(), expected->type());
    const DataDefinition& backRef = *back;
    const DataDefinition& expectedRef = *expected;
    // The kind code does not settle the class, as a union case shares its code with the optional.
    // typeid on a reference to the object gives its actual class.
    EXPECT_EQ(typeid(backRef), typeid(expectedRef));
    EXPECT_TRUE(DataDefinition::Compare(expected, back)) << back->ToString();
  }
}

TEST(DefinitionBindingTest, WritesAllFourFieldsWithUnusedOnesUnset) {
  // The fields are given as "b", "a" so that the key check below can show that the writer lists
  // them in name order.
  const DefinitionPtr structure = StructDefinition::GetInstance(
      "S", {{"b", IntegerDefinition::GetInstance()}, {"a", ListDefinition::GetInstance(nullptr)}});
  Messages messages;
  const auto value = std::dynamic_pointer_cast<const StructValue>(Write(structure, messages));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->name(), kStructName);
  // A field that does not apply is written as an unset optional and not left out, so a structure
  // has all four even though it has no element.
  ASSERT_EQ(value->fields().size(), 4u);
  EXPECT_EQ(value->fields().at("type")->ToString(), "STRUCTURE");
  const auto element =
      std::dynamic_pointer_cast<const OptionalValue>(value->fields().at("element_definition"));
  ASSERT_TRUE(element);
  EXPECT_FALSE(element->isSet());
  const auto name = std::dynamic_pointer_cast<const OptionalValue>(value->fields().at("name"));
  ASSERT_TRUE(name && name->isSet());
  EXPECT_EQ(name->value()->ToString(), "S");

  const auto fields = std::dynamic_pointer_cast<const OptionalValue>(value->fields().at("fields"));
  // "fields" is wrapped twice: an optional first, then a list with one "map-entry" structure per
  // field.
  ASSERT_TRUE(fields && fields->isSet());
  const auto list = std::dynamic_pointer_cast<const ListValue>(fields->value());
  ASSERT_TRUE(list);
  EXPECT_EQ(list->kind(), ListValue::Kind::NativeMap);
  std::vector<std::string> keys;
  for (const auto& entry : *list) {
    const auto& map_entry = static_cast<const StructValue&>(*entry);
    EXPECT_EQ(map_entry.name(), "map-entry");
    keys.push_back(map_entry.fields().at("key")->ToString());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
  // The list's own element is empty: an unset "element_definition", no message.
  const auto& a = static_cast<const StructValue&>(*list->front()).fields().at("value");
  // "a" is the front entry, thanks to the name order just checked, and its value has the same
  // layout as the outer one.
  const auto a_element = std::dynamic_pointer_cast<const OptionalValue>(
      static_cast<const StructValue&>(*a).fields().at("element_definition"));
  ASSERT_TRUE(a_element);
  EXPECT_FALSE(a_element->isSet());
  EXPECT_TRUE(messages.empty());
}

// An element may be empty because "element_definition" is optional, but the "value" of a map entry
// is not, so a field without a definition makes the write fail.
TEST(DefinitionBindingTest, EmptyFieldDefinitionCannotBeWritten) {
  const DefinitionPtr structure = StructDefinition::GetInstance("S", {{"a", nullptr}});
  Messages messages;
  // Starts as the opposite of the expected result, so the test cannot pass on a flag that was
  // never written.
  bool ok = true;
  Write(structure, messages, &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, "kest.data.unset.non.optional.field");
  // The argument names the structure that was due in the entry, not the field "a" that lacked it.
  EXPECT_EQ(Args(messages.front()), kStructName);
}

// A reference binds to the structure or error whose fields are being read around it.
TEST(DefinitionBindingTest, ReferencesBindToTheEnclosingStructure) {
  Messages messages;
  bool ok = false;
  // Reads a structure A whose field "self" is a list of references to A, so the reference sits one
  // level below the field and still has to find the structure around it.
  const auto outer = As<StructDefinition>(
      Read(Named("STRUCTURE", "A",
                 {Entry(Str("self"), Def("LIST", {{"element_definition", Opt(Ref("A"))}}))}),
           messages, &ok));
  ASSERT_TRUE(ok) << adapters_test::Texts(messages).front();
  ASSERT_TRUE(outer);
  const auto list = As<ListDefinition>(outer->fields().at("self"));
  const auto reference = As<StructRefDefinition>(list->elementDefinition());
  ASSERT_TRUE(reference);
  // Compares pointers, so the target has to be the very object that was returned and not an equal
  // copy.
  EXPECT_EQ(reference->targetDefinition(), outer);

  // An inner structure of the outer one's name: its reference binds to the outer one, and
  // its unregister step leaves "A" unknown to the outer structure's remaining fields.
  const auto nested = Named("STRUCTURE", "A", {Entry(Str("r"), Ref("A"))});
  messages.clear();
  const auto shadowed =
      As<StructDefinition>(Read(Named("STRUCTURE", "A", {Entry(Str("b"), nested)}), messages, &ok));
  ASSERT_TRUE(ok);
  const auto inner = As<StructDefinition>(shadowed->fields().at("b"));
  EXPECT_EQ(As<StructRefDefinition>(inner->fields().at("r"))->targetDefinition(), shadowed);

  // Without names both sides stand under the default name.
  messages.clear();
  // "fields" is a bare list here, without an optional around it. Neither the structure nor the
  // reference gives a name, so both fall back to "_uninitialized" and match.
  const auto unnamed = As<StructDefinition>(Read(
      Def("STRUCTURE", {{"fields", Entries({Entry(Str("r"), Def("STRUCTURE_REF"))})}}), messages,
      &ok));
  ASSERT_TRUE(ok);
  EXPECT_EQ(As<StructRefDefinition>(unnamed->fields().at("r"))->targetDefinition(), unnamed);
}

TEST(DefinitionBindingTest, ReadFailuresReportTheFirstProblemAlone) {
  // One malformed value and the single message it must give, with `args` as joined by Args. Fields
  // that a kind has no use for are checked as well: a LONG with bad "fields" still fails.
  struct Row {
    const char* name;
    ValuePtr value;
    const char* id;
    const char* args;
  };
  // A name can be referenced only while the fields of its structure are being read, so field "c"
  // does not find its sibling B. The second row lists the reference ahead of the inner A and still
  // expects failure, because the inner A's unregister step comes first and drops the name. In the
  // repeated-key row the second entry also holds an integer where a definition belongs; the
  // duplicate is the message expected, so the key is checked before that value.
  const std::vector<Row> rows = {
      {"sibling reference",
       Named("STRUCTURE", "A",
             {Entry(Str("b"), Named("STRUCTURE", "B")), Entry(Str("c"), Ref("B"))}),
       "kest.adapt.missing.reference", "B"},
      {"reference after an inner structure of the same name",
       Named("STRUCTURE", "A",
             {Entry(Str("a"), Ref("A")), Entry(Str("b"), Named("STRUCTURE", "A"))}),
       "kest.adapt.missing.reference", "A"},
      {"reference to map-entry",
       Named("STRUCTURE", "map-entry", {Entry(Str("r"), Ref("map-entry"))}),
       "kest.adapt.missing.reference", "map-entry"},
      {"reference outside any structure", Ref("_uninitialized"), "kest.adapt.missing.reference",
       "_uninitialized"},
      {"no type",
       [] {
         // Built directly, because Def puts a "type" into each value it makes.
         auto value = StructValue::GetInstance(kStructName);
         value->SetField("name", Opt(Str("A")));
         return ValuePtr(value);
       }(),
       "kest.data.error.getfield.unknown", "type"},
      {"type not a string",
       [] {
         // Def takes the type as text, so an integer in its place has to be set by hand.
         auto value = StructValue::GetInstance(kStructName);
         value->SetField("type", Int(9));
         return ValuePtr(value);
       }(),
       "kest.data.bad.cast2", "Long,String"},
      {"integer value", Int(1), "kest.data.invalid.type", ""},
      {"string with text", Str("abc"), "kest.data.bad.cast1", "abc"},
      {"fields as text", Def("STRUCTURE", {{"fields", Str("text")}}), "kest.data.bad.cast1",
       "text"},
      {"element as text", Def("LIST", {{"element_definition", Str("xyz")}}), "kest.data.bad.cast1",
       "xyz"},
      {"discarded field malformed", Def("LONG", {{"fields", Opt(Str("bad"))}}),
       "kest.data.bad.cast1", "bad"},
      {"fields entry an error value",
       Def("STRUCTURE", {{"fields", Entries({ErrorValue::GetInstance("map-entry")})}}),
       "kest.data.invalid.type", ""},
      {"fields entry without value",
       [] {
         // Entry would set both parts; this one leaves out "value" so that the missing part is
         // what gets reported.
         auto entry = StructValue::GetInstance("map-entry");
         entry->SetField("key", Str("k"));
         return Def("STRUCTURE", {{"fields", Entries({entry})}});
       }(),
       "kest.data.error.getfield.unknown", "value"},
      {"integer key", Def("STRUCTURE", {{"fields", Entries({Entry(Int(4), Def("LONG"))})}}),
       "kest.data.bad.cast2", "Long,String"},
      {"repeated key",
       Def("STRUCTURE",
           {{"fields", Entries({Entry(Str("x"), Def("LONG")), Entry(Str("x"), Int(0))})}}),
       "kest.data.duplicate.map.element", "x"},
      {"fields as an integer", Def("ERROR", {{"fields", Int(3)}}), "kest.data.invalid.type", ""},
      {"nested definition malformed",
       Def("OPTIONAL",
           {{"element_definition", Opt(Def("LIST", {{"element_definition", Int(1)}}))}}),
       "kest.data.invalid.type", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Messages messages;
    bool ok = true;
    Read(row.value, messages, &ok);
    EXPECT_FALSE(ok);
    // Exactly one message: a second would mean that reading went on and reported problems that
    // follow from the first.
    ASSERT_EQ(messages.size(), 1u) << adapters_test::Texts(messages).back();
    EXPECT_EQ(messages.front().id, row.id);
    EXPECT_EQ(Args(messages.front()), row.args);
  }
}

TEST(DefinitionBindingTest, ReadsTheLenientShapes) {
  struct Row {
    const char* name;
    ValuePtr value;
    std::function<void(const DefinitionPtr&)> check;
  };
  // Expects a structure definition; for another class the cast gives null and the call must not be
  // made. Names come out in map order, so the rows list them sorted.
  const auto fieldNames = [](const DefinitionPtr& definition) {
    std::vector<std::string> names;
    for (const auto& field : As<StructDefinition>(definition)->fields()) {
      names.push_back(field.first);
    }
    return names;
  };
  // These values differ from what the writer produces but must still be read. An optional field
  // may come without its optional, and a name that is missing or unset becomes "_uninitialized".
  const std::vector<Row> rows = {
      {"fields as a structure",
       [] {
         // A structure can stand in for the list of entries: each of its fields becomes a field of
         // the definition, here "a" as LONG and "b" as STRING. Its own name, "any", plays no part
         // in the result.
         auto fields = StructValue::GetInstance("any");
         fields->SetField("a", Def("LONG"));
         fields->SetField("b", Def("STRING"));
         return Def("STRUCTURE", {{"fields", Opt(fields)}});
       }(),
       [&](const DefinitionPtr& d) {
         EXPECT_EQ(fieldNames(d), (std::vector<std::string>{"a", "b"}));
         EXPECT_EQ(As<StructDefinition>(d)->fields().at("b")->type(), DataType::STRING);
       }},
      {"fields as an empty list", Def("STRUCTURE", {{"fields", Entries({})}}),
       [&](const DefinitionPtr& d) { EXPECT_TRUE(fieldNames(d).empty()); }},
      {"fields as an empty string", Def("STRUCTURE", {{"fields", Str("")}}),
       [&](const DefinitionPtr& d) { EXPECT_TRUE(fieldNames(d).empty()); }},
      {"no name, no fields", Def("STRUCTURE"),
       [](const DefinitionPtr& d) {
         EXPECT_EQ(As<StructDefinition>(d)->name(), "_uninitialized");
       }},
      {"name as a plain string", Def("ERROR", {{"name", Str("X")}}),
       [](const DefinitionPtr& d) { EXPECT_EQ(As<ErrorDefinition>(d)->name(), "X"); }},
      {"name as an empty string", Def("ERROR", {{"name", Str("")}}),
       [](const DefinitionPtr& d) { EXPECT_EQ(As<ErrorDefinition>(d)->name(), "_uninitialized"); }},
      {"name unset", Def("STRUCTURE", {{"name", OptionalValue::GetInstance()}}),
       [](const DefinitionPtr& d) {
         EXPECT_EQ(As<StructDefinition>(d)->name(), "_uninitialized");
       }},
      {"element as the structure itself", Def("OPTIONAL", {{"element_definition", Def("DOUBLE")}}),
       [](const DefinitionPtr& d) {
         EXPECT_EQ(As<OptionalDefinition>(d)->elementDefinition()->type(), DataType::DOUBLE);
       }},
      {"element set without content", Def("LIST", {{"element_definition", Opt(nullptr)}}),
       [](const DefinitionPtr& d) { EXPECT_FALSE(As<ListDefinition>(d)->elementDefinition()); }},
      {"lower-case type", Def("long"),
       [](const DefinitionPtr& d) {
         EXPECT_TRUE(As<IntegerDefinition>(d));
         // The lower-case name must give the integer class and the code 22.
         EXPECT_EQ(d->type().value(), 22u);
       }},
      {"INTERNALC", Def("INTERNALC"),
       [](const DefinitionPtr& d) {
         EXPECT_TRUE(As<IntegerDefinition>(d));
         // The class is the same as for "long" but the code stays 15 and does not turn into 22, so
         // reading must keep the code and not only pick a class.
         EXPECT_EQ(d->type().value(), 15u);
       }},
      {"empty string", Str(""),
       [](const DefinitionPtr& d) {
         EXPECT_TRUE(As<IntegerDefinition>(d));
         EXPECT_EQ(d->type().value(), 22u);
       }},
      {"error value",
       [] {
         // An error value with the fields of a definition is read like a structure value. The kind
         // comes from its "type" field, which is why a structure definition and not an error
         // definition is expected. Map entries are stricter: an error value there is a failure row
         // above.
         auto value = ErrorValue::GetInstance(kStructName);
         value->SetField("type", Str("STRUCTURE"));
         value->SetField("name", Opt(Str("S")));
         return ValuePtr(value);
       }(),
       [](const DefinitionPtr& d) {
         // Inside the lambda a failed ASSERT leaves only this check; the loop goes on with the
         // next row.
         ASSERT_TRUE(As<StructDefinition>(d));
         EXPECT_EQ(d->type(), DataType::STRUCTURE);
         EXPECT_EQ(As<StructDefinition>(d)->name(), "S");
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Messages messages;
    bool ok = false;
    const auto definition = Read(row.value, messages, &ok);
    EXPECT_TRUE(ok) << adapters_test::Texts(messages).front();
    // The checks dereference the definition, so a null one must end the test here, which also
    // skips the rows that follow.
    ASSERT_TRUE(definition);
    row.check(definition);
  }
}

TEST(DefinitionBindingTest, DescribesItsOwnStructure) {
  // DefinitionOf drains the work of the definition adapter and returns the structure that
  // describes a definition when it is itself held as a value.
  const auto definition = As<StructDefinition>(adapters_test::DefinitionOf<DataDefinition>());
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->name(), kStructName);
  const auto& fields = definition->fields();
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields.at("type")->type(), DataType::STRING);
  const auto name = As<OptionalDefinition>(fields.at("name"));
  ASSERT_TRUE(name);
  EXPECT_EQ(name->elementDefinition()->type(), DataType::STRING);

  const auto element = As<OptionalDefinition>(fields.at("element_definition"));
  ASSERT_TRUE(element);
  // A definition can contain definitions, so its description has to refer back to itself by name;
  // spelled out in full it would have no end. The target must be the same object as the outermost
  // structure.
  const auto elementRef = As<StructRefDefinition>(element->elementDefinition());
  ASSERT_TRUE(elementRef);
  EXPECT_EQ(elementRef->targetName(), kStructName);
  EXPECT_EQ(elementRef->targetDefinition(), definition);

  const auto map = As<OptionalDefinition>(fields.at("fields"));
  ASSERT_TRUE(map);
  // Optional, list and "map-entry" structure repeat the nesting that the written "fields" value
  // has.
  const auto list = As<ListDefinition>(map->elementDefinition());
  ASSERT_TRUE(list);
  const auto entry = As<StructDefinition>(list->elementDefinition());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name(), "map-entry");
  EXPECT_EQ(entry->fields().at("key")->type(), DataType::STRING);
  // The second way back into the structure: the definition held by a map entry is a reference to
  // the same outer object.
  EXPECT_EQ(As<StructRefDefinition>(entry->fields().at("value"))->targetDefinition(), definition);
}

// The writer's own structure describes what it writes.
TEST(DefinitionBindingTest, WrittenValuesMatchTheirOwnDefinition) {
  const auto self = adapters_test::DefinitionOf<DataDefinition>();
  Messages messages;
  // `self` serves twice, first as the data being written and then as the definition that the
  // written value is validated against.
  const auto value = Write(self, messages);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE(
      (DataDefinition::Validate<StrictMatch, ValidatorModePermissive>(self, value, messages)))
      << adapters_test::Texts(messages).front();
}

// Both written without a message, to equal values.
void ExpectSameValues(const DefinitionPtr& first, const DefinitionPtr& second) {
  Messages messages;
  bool firstWritten = false;
  bool secondWritten = false;
  const auto firstValue = Write(first, messages, &firstWritten);
  const auto secondValue = Write(second, messages, &secondWritten);
  EXPECT_TRUE(firstWritten && secondWritten);
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(firstValue && secondValue);
  EXPECT_TRUE(ValueComparator<CompModeStrict>::Compare(firstValue, secondValue, messages))
      << adapters_test::Texts(messages).front();
  EXPECT_EQ(firstValue->ToString(), secondValue->ToString());
}

// Where a definition meets itself again it is written as a reference to its name.
TEST(DefinitionBindingTest, ADefinitionInsideItselfIsWrittenAsAReferenceThere) {
  const kest_test::SelfContainingDefinitions definitions;
  for (const auto& row : definitions.rows()) {
    SCOPED_TRACE(row.name);
    ExpectSameValues(row.cyclic, row.expected);
  }
}

TEST(DefinitionBindingTest, SharedDefinitionsAreWrittenInFullAtEachPlace) {
  for (const auto& row : kest_test::SharingRows()) {
    SCOPED_TRACE(row.name);
    ExpectSameValues(row.build(true), row.build(false));
  }
}

// Depth costs work entries, not native stack: a chain far deeper than any stack allows
// for recursion converts both ways.
TEST(DefinitionBindingTest, DeepChainsConvertWithoutRecursion) {
  DefinitionPtr chain = StringDefinition::GetInstance();
  for (int level = 0; level < 50000; ++level) {
    // Builds from the inside out: each round wraps the chain so far in one more list, which ends
    // with a string under 50000 lists.
    chain = ListDefinition::GetInstance(chain);
  }
  Messages messages;
  bool written = false;
  bool read = false;
  const auto back = Read(Write(chain, messages, &written), messages, &read);
  EXPECT_TRUE(written && read);
  // Compare, and later the release of both chains, meet the same depth, so they too have to cope
  // with 50000 levels for this test to pass.
  EXPECT_TRUE(DataDefinition::Compare(chain, back));
}

}  // namespace
