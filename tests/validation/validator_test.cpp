/*
 * Pins down what DataDefinition::Validate reports for hand-built pairs of definition and value,
 * under the four pairings of match policy and validator mode. Short builders make the trees,
 * ValidateAs picks the template instance, and Outcome runs it and turns the messages into strings
 * that are compared whole, so number, order and arguments all count. The expected orders follow
 * from one walk: fields and list elements are visited from last to first, simple kinds are judged
 * on the spot, nested structures are queued, the latest queued runs first, and a mismatch report
 * empties the queue.
 */
#include <kest/validation/validator.hpp>

#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/foundation/messages.hpp>

#include <gtest/gtest.h>

#include <boost/logic/tribool.hpp>
#include <boost/optional.hpp>

#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kest::Data;

using Def = std::shared_ptr<const DataDefinition>;
using Val = std::shared_ptr<const DataValue>;
using Messages = std::list<Kest::BaseMessage>;
// One message as "id|arg1|arg2...", so that a whole run compares as one vector.
using Report = std::vector<std::string>;

// The ids are written out as literals, so renaming one in the library breaks these tests. In the
// arguments, a mismatch puts the definition before the value, while a bad cast puts the kind found
// before the kind wanted, as in "Long", "String".
constexpr char kMismatch[] = "kest.data.type.mismatch";
constexpr char kMissing[] = "kest.data.compound.field.missing";
constexpr char kExtra[] = "kest.data.compound.field.extra";
constexpr char kUnknown[] = "kest.data.value.unknown";
constexpr char kBadCast[] = "kest.data.bad.cast2";
// The three ids tell the ways a union case can disagree with its tag: set while the tag is unset,
// set though the predicate wants it unset, and unset though it must be set.
constexpr char kNoTag[] = "kest.data.union.invalid.case.state.notag";
constexpr char kIsSet[] = "kest.data.union.invalid.case.state.isset";
constexpr char kIsNotSet[] = "kest.data.union.invalid.case.state.isnotset";

// --- building blocks -------------------------------------------------------------------

Def Int() { return IntegerDefinition::GetInstance(); }
Def Dbl() { return DoubleDefinition::GetInstance(); }
Def Str() { return StringDefinition::GetInstance(); }
Def Opt(const Def& element) { return OptionalDefinition::GetInstance(element); }
Def ListOf(const Def& element) { return ListDefinition::GetInstance(element); }
// Returns the concrete pointer type, unlike the other definition builders, and tests pass the
// result straight to StructRefDefinition::GetInstance; it still converts to Def where a field or
// element is wanted.
std::shared_ptr<const StructDefinition> StructDef(const std::string& name,
                                                  const DefinitionFieldMap& fields) {
  return StructDefinition::GetInstance(name, fields);
}
Def OneOf(std::vector<std::string> accepted) {
  // The predicate owns a copy of the words, since it lives on in the definition after this call
  // returns. With an empty list it refuses every text, and KindRulesPerMode uses that to show that
  // permissive mode takes a typed string list without asking it.
  return IsOneOfDefinition::GetInstance([accepted](const std::string& text) {
    for (const auto& each : accepted) {
      if (each == text) {
        return true;
      }
    }
    return false;
  });
}

Val I(long long number) { return IntegerValue::GetInstance(number); }
Val D(double number) { return DoubleValue::GetInstance(number); }
Val S(const std::string& text) { return StringValue::GetInstance(text); }
Val Unset() { return OptionalValue::GetInstance(); }
// Set(nullptr) is a set optional without content, which is not the same as Unset(): it counts as
// an extra field and fails against an INTEGER element.
Val Set(const Val& content) { return OptionalValue::GetInstance(content); }
Val Items(std::initializer_list<Val> items) {
  auto list = ListValue::GetInstance();
  list->assign(items.begin(), items.end());
  return list;
}
Val Struct(const std::string& name, std::initializer_list<std::pair<std::string, Val>> fields) {
  auto value = StructValue::GetInstance(name);
  for (const auto& field : fields) {
    value->SetField(field.first, field.second);
  }
  return value;
}
// T is deduced from the braces alone, so callers spell the element type, as in {1LL} for longs or
// {std::string("a")} for strings; mixed types in one list do not compile.
template <typename TypedList, typename T>
Val Typed(std::initializer_list<T> elements) {
  auto list = TypedList::GetInstance();
  for (const auto& element : elements) {
    list->Append(element);
  }
  return list;
}

// Both overloads dereference their argument, so a null definition or value has no text here; rows
// that expect one write "<unset>" themselves.
std::string Text(const Def& definition) { return definition->ToString(); }
std::string Text(const Val& value) { return value->ToString(); }

// Joins the way Describe does, so Msg(kMismatch, "INTEGER", "x") gives
// "kest.data.type.mismatch|INTEGER|x". At least one argument is needed: an empty braced list would
// give the loop no type to deduce.
template <typename... Args>
std::string Msg(const char* id, const Args&... args) {
  std::string text = id;
  for (const std::string& arg : {std::string(args)...}) {
    text += "|" + arg;
  }
  return text;
}

Report Describe(const Messages& messages) {
  Report out;
  for (const auto& message : messages) {
    std::string text = message.id;
    for (const auto& arg : message.args) {
      text += "|" + arg;
    }
    out.push_back(text);
  }
  return out;
}

// The four exported instances.
enum class Instance { LoosePermissive, LooseStrict, StrictPermissive, StrictStrict };
// In each name the first word is the match policy, which decides about extra fields, and the
// second the mode, which decides whether a plain value may stand for an optional, a string for a
// blob and the like. Tests loop over this array, so an instance left out of it goes unchecked
// there.
constexpr Instance kAllInstances[] = {Instance::LoosePermissive, Instance::LooseStrict,
                                      Instance::StrictPermissive, Instance::StrictStrict};

const char* NameOf(Instance instance) {
  switch (instance) {
    case Instance::LoosePermissive:
      return "Loose/Permissive";
    case Instance::LooseStrict:
      return "Loose/Strict";
    case Instance::StrictPermissive:
      return "Strict/Permissive";
    case Instance::StrictStrict:
      return "Strict/Strict";
  }
  return "";
}

bool Permissive(Instance instance) {
  return instance == Instance::LoosePermissive || instance == Instance::StrictPermissive;
}

// Policy and mode are template arguments, so the switch turns the run-time choice into one of four
// instantiations. A further enumerator would need its case here, in NameOf and in kAllInstances;
// without one here, this returns false with no message, which Outcome flags as a broken result
// rule.
bool ValidateAs(Instance instance, const Def& definition, const Val& value, Messages& messages) {
  switch (instance) {
    case Instance::LoosePermissive:
      return DataDefinition::Validate<LooseMatch, ValidatorModePermissive>(definition, value,
                                                                           messages);
    case Instance::LooseStrict:
      return DataDefinition::Validate<LooseMatch, ValidatorModeStrict>(definition, value, messages);
    case Instance::StrictPermissive:
      return DataDefinition::Validate<StrictMatch, ValidatorModePermissive>(definition, value,
                                                                            messages);
    case Instance::StrictStrict:
      return DataDefinition::Validate<StrictMatch, ValidatorModeStrict>(definition, value,
                                                                        messages);
  }
  return false;
}

// Runs one validation and checks the result rule: true exactly when nothing was appended.
Report Outcome(Instance instance, const Def& definition, const Val& value) {
  Messages messages;
  const bool valid = ValidateAs(instance, definition, value, messages);
  // The rule does not hold when just one root pointer is null, where the validator answers false
  // without a message, so that case is tested through ValidateAs. EXPECT lets the run go on, and
  // the caller still compares the report.
  EXPECT_EQ(valid, messages.empty()) << NameOf(instance);
  return Describe(messages);
}

Report Mismatch(const Def& definition, const Val& value) {
  return {Msg(kMismatch, Text(definition), Text(value))};
}

// --- entry points ----------------------------------------------------------------------

TEST(ValidatorEntry, NullRuleAnswersWithoutMessages) {
  const Def definition = Int();
  const Val value = I(1);
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    Messages messages;
    // The same list serves the three calls, so one check at the end shows that none of them wrote
    // to it. Two nulls agree and pass; one null alone fails silently, unlike a null field or
    // element below the root, which is reported as "<unset>" against INTEGER.
    EXPECT_TRUE(ValidateAs(instance, nullptr, nullptr, messages));
    EXPECT_FALSE(ValidateAs(instance, definition, nullptr, messages));
    EXPECT_FALSE(ValidateAs(instance, nullptr, value, messages));
    EXPECT_TRUE(messages.empty());
  }
}

TEST(ValidatorEntry, EarlierMessagesStayInFrontAndDoNotCount) {
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    Messages messages{Kest::Message<Kest::CoreTag>("earlier")};
    // The list already holds a message, yet the answer is true: the validator must judge by what
    // this run added, not by whether the list is empty.
    EXPECT_TRUE(ValidateAs(instance, Int(), I(1), messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(ValidateAs(instance, Int(), S("x"), messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.front().id, "earlier");
    EXPECT_EQ(messages.back().id, kMismatch);
    EXPECT_EQ(messages.back().default_message, "Type mismatch: INTEGER != x");
  }
}

TEST(ValidatorEntry, OpaqueAcceptsEveryValueUnexamined) {
  const Def opaque = OpaqueDefinition::GetInstance();
  // Mixes plain, compound and typed-list values, with null content in an optional, a list and a
  // structure. Those nulls would be reported against an INTEGER definition, so an empty report
  // shows that the walk does not enter the value.
  const std::vector<Val> values = {VoidValue::GetInstance(),
                                   I(1),
                                   D(1.5),
                                   BooleanValue::GetInstance(true),
                                   BlobValue::GetInstance(),
                                   S("x"),
                                   SecretValue::GetInstance(Kest::SecretString()),
                                   ErrorValue::GetInstance("E"),
                                   Unset(),
                                   Set(nullptr),
                                   Items({nullptr}),
                                   Typed<ListValueBool>({true}),
                                   Typed<ListValueLong>({1LL}),
                                   Typed<ListValueDouble>({1.0}),
                                   Typed<ListValueString>({std::string("s")}),
                                   Struct("S", {{"a", nullptr}})};
  for (const Instance instance : kAllInstances) {
    for (const Val& value : values) {
      SCOPED_TRACE(std::string(NameOf(instance)) + " " + Text(value));
      EXPECT_EQ(Outcome(instance, opaque, value), Report{});
    }
  }
}

// --- kind rules ------------------------------------------------------------------------

struct KindRow {
  const char* name;
  Def definition;
  Val value;
  Report permissive;
  Report strict;
};

// Strict mode compares the kind and reports the outer pair. Permissive mode hands a plain value or
// a typed list on to the element definition, so a failure names that instead: a string against
// OPTIONAL<INTEGER> is reported as INTEGER in permissive mode and as OPTIONAL<INTEGER> in strict
// mode. Numbers are not converted in either mode, so a long fails for a double and a double for a
// long.
TEST(ValidatorKinds, KindRulesPerMode) {
  const Def blob = BlobDefinition::GetInstance();
  const Def secret = SecretDefinition::GetInstance();
  const Def error = ErrorDefinition::GetInstance("E");
  const Def voidDef = VoidDefinition::GetInstance();
  const Def optInt = Opt(Int());
  const Def listInt = ListOf(Int());
  const Val text = S("x");
  const Val str = Struct("S", {});
  const Val bools = Typed<ListValueBool>({true, false});
  const Val longs = Typed<ListValueLong>({1LL});
  const Val strings = Typed<ListValueString>({std::string("a")});
  // The mismatch for a typed list names the list itself and not one of its elements: {true, false}
  // for long elements gives one report with the text of the whole list. Permissive mode even takes
  // longs for a list of long lists, the value being handed inward level by level.
  const std::vector<KindRow> rows = {
      {"string for blob", blob, text, {}, Mismatch(blob, text)},
      {"string for secret", secret, text, {}, Mismatch(secret, text)},
      {"structure for error", error, str, {}, Mismatch(error, str)},
      {"long for double", Dbl(), I(1), Mismatch(Dbl(), I(1)), Mismatch(Dbl(), I(1))},
      {"double for long", Int(), D(1), Mismatch(Int(), D(1)), Mismatch(Int(), D(1))},
      {"void for void", voidDef, VoidValue::GetInstance(), {}, {}},
      {"long for void", voidDef, I(1), Mismatch(voidDef, I(1)), Mismatch(voidDef, I(1))},
      {"secret for string", Str(), SecretValue::GetInstance(Kest::SecretString()),
       Mismatch(Str(), SecretValue::GetInstance(Kest::SecretString())),
       Mismatch(Str(), SecretValue::GetInstance(Kest::SecretString()))},
      {"error for structure", StructDef("S", {}), ErrorValue::GetInstance("S"),
       Mismatch(StructDef("S", {}), ErrorValue::GetInstance("S")),
       Mismatch(StructDef("S", {}), ErrorValue::GetInstance("S"))},
      {"plain long for optional", optInt, I(5), {}, Mismatch(optInt, I(5))},
      {"plain string for optional", optInt, text, Mismatch(Int(), text), Mismatch(optInt, text)},
      {"unset optional", optInt, Unset(), {}, {}},
      {"set optional is checked by content", optInt, Set(text), Mismatch(Int(), text),
       Mismatch(Int(), text)},
      {"long list for long elements", listInt, longs, {}, Mismatch(listInt, longs)},
      {"bool list for long elements", listInt, bools, Mismatch(Int(), bools),
       Mismatch(listInt, bools)},
      {"string list for one-of elements",
       ListOf(OneOf({})),
       strings,
       {},
       Mismatch(ListOf(OneOf({})), strings)},
      {"string list for blob elements", ListOf(blob), strings, {}, Mismatch(ListOf(blob), strings)},
      {"string list for secret elements",
       ListOf(secret),
       strings,
       {},
       Mismatch(ListOf(secret), strings)},
      {"long list for nested long lists",
       ListOf(listInt),
       longs,
       {},
       Mismatch(ListOf(listInt), longs)},
      {"bool list for bool elements",
       ListOf(BooleanDefinition::GetInstance()),
       bools,
       {},
       Mismatch(ListOf(BooleanDefinition::GetInstance()), bools)},
      {"double list for double elements",
       ListOf(Dbl()),
       Typed<ListValueDouble>({1.0}),
       {},
       Mismatch(ListOf(Dbl()), Typed<ListValueDouble>({1.0}))},
      {"secret list for string elements", ListOf(Str()),
       Typed<ListValueSecret>({Kest::SecretString()}),
       Mismatch(Str(), Typed<ListValueSecret>({Kest::SecretString()})),
       Mismatch(ListOf(Str()), Typed<ListValueSecret>({Kest::SecretString()}))},
      {"string for a list", listInt, text, Mismatch(listInt, text), Mismatch(listInt, text)},
  };
  for (const auto& row : rows) {
    for (const Instance instance : kAllInstances) {
      SCOPED_TRACE(std::string(row.name) + " " + NameOf(instance));
      EXPECT_EQ(Outcome(instance, row.definition, row.value),
                Permissive(instance) ? row.permissive : row.strict);
    }
  }
}

TEST(ValidatorKinds, MismatchNamesBothTextFormsDefinitionFirst) {
  Messages messages;
  EXPECT_FALSE(
      (DataDefinition::Validate<LooseMatch, ValidatorModeStrict>(Opt(Int()), I(5), messages)));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, kMismatch);
  EXPECT_EQ(messages.front().args, (std::list<std::string>{"OPTIONAL<INTEGER>", "5"}));
  EXPECT_EQ(messages.front().default_message, "Type mismatch: OPTIONAL<INTEGER> != 5");
}

// x holds a string where a long is wanted, so each case would fail if the structure were looked
// into. Directly under the list it passes unexamined; an optional or a reference in between makes
// the validator walk it, and the report then names the field's INTEGER and "s".
TEST(ValidatorKinds, StructureForStructureListIsAcceptedUnlessElementIsWalked) {
  const auto point = StructDef("P", {{"x", Int()}});
  const Val bad = Struct("P", {{"x", S("s")}});
  const Report walked = Mismatch(Int(), S("s"));
  EXPECT_EQ(Outcome(Instance::LoosePermissive, ListOf(point), bad), Report{});
  EXPECT_EQ(Outcome(Instance::LoosePermissive, ListOf(Opt(point)), bad), walked);
  EXPECT_EQ(
      Outcome(Instance::LoosePermissive, ListOf(StructRefDefinition::GetInstance(point)), bad),
      walked);
}

TEST(ValidatorKinds, ListElementsReportFromLastToFirst) {
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    // Each element is judged as it is visited, so nothing waits in the queue for a report to drop
    // and all three misfits appear.
    EXPECT_EQ(Outcome(instance, ListOf(Str()), Items({I(1), I(2), I(3)})),
              (Report{Msg(kMismatch, "STRING", "3"), Msg(kMismatch, "STRING", "2"),
                      Msg(kMismatch, "STRING", "1")}));
  }
}

TEST(ValidatorKinds, AReportDropsWorkQueuedBeforeIt) {
  const auto point = StructDef("P", {{"x", Int()}});
  // Both structures carry a misfit, so one that is absent from the report was dropped unwalked and
  // did not simply pass.
  const Val first = Struct("P", {{"x", S("first")}});
  const Val second = Struct("P", {{"x", S("second")}});
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    // Walked from the back: both structures are queued, then the integer's report drops them.
    EXPECT_EQ(Outcome(instance, ListOf(point), Items({I(7), first, second})),
              Mismatch(point, I(7)));
    // The integer reports first; the structures queued after it run in list order, and the
    // first one's report drops the second.
    EXPECT_EQ(Outcome(instance, ListOf(point), Items({first, second, I(7)})),
              (Report{Msg(kMismatch, Text(point), "7"), Msg(kMismatch, "INTEGER", "first")}));
  }
}

// --- compound values -------------------------------------------------------------------

struct CompoundRow {
  const char* name;
  std::vector<Instance> instances;
  Def definition;
  Val value;
  // A function and not a fixed report, because the missing and extra messages quote the texts of
  // the definition and value built in the same row.
  std::function<Report(const Def&, const Val&)> expected;
};

Report None(const Def&, const Val&) { return {}; }

std::function<Report(const Def&, const Val&)> Missing(const std::string& field) {
  return [field](const Def& d, const Val& v) {
    return Report{Msg(kMissing, field, Text(d), Text(v))};
  };
}

std::function<Report(const Def&, const Val&)> Extra(const std::string& field) {
  return
      [field](const Def& d, const Val& v) { return Report{Msg(kExtra, field, Text(d), Text(v))}; };
}

TEST(ValidatorCompound, FieldRules) {
  const std::vector<Instance> all(std::begin(kAllInstances), std::end(kAllInstances));
  const std::vector<Instance> strictMatch = {Instance::StrictPermissive, Instance::StrictStrict};
  const std::vector<Instance> looseMatch = {Instance::LoosePermissive, Instance::LooseStrict};
  const auto ab = StructDef("S", {{"a", Int()}, {"b", Opt(Str())}});
  const auto abc = StructDef("S", {{"a", Int()}, {"b", Int()}, {"c", Int()}});
  const auto a = StructDef("S", {{"a", Int()}});
  // Two defined fields leave room for two value fields, so {a, z} passes under strict match
  // although z is unknown and b is absent. The search for extra fields starts when the value has
  // more fields than the definition.
  const auto aOptB = StructDef("S", {{"a", Int()}, {"b", Opt(Int())}});
  // Its field holds a structure that defines a alone. A value with a further q inside that
  // structure passes under strict match too, so being below a dynamic structure switches off the
  // extra check for the inner one as well.
  const Def dynamicA = DynamicStructureDefinition::GetInstance(DefinitionFieldMap{{"a", a}});
  // A required field that is absent ends the walk. With a and b present but wrong and c missing, c
  // is visited first, so neither misfit is reported; with b and c wrong and a missing, both
  // misfits come out before it.
  const std::vector<CompoundRow> rows = {
      {"optional field may be absent", all, ab, Struct("S", {{"a", I(1)}}), None},
      {"missing required field after the visit of a greater one", all, ab,
       Struct("S", {{"b", Set(S("x"))}}), Missing("a")},
      {"missing field ends the walk", all, abc, Struct("S", {{"a", S("x")}, {"b", S("y")}}),
       Missing("c")},
      {"present fields from the greatest name, then the missing one", all, abc,
       Struct("S", {{"b", S("x")}, {"c", S("y")}}),
       [](const Def& d, const Val& v) {
         return Report{Msg(kMismatch, "INTEGER", "y"), Msg(kMismatch, "INTEGER", "x"),
                       Msg(kMissing, "a", Text(d), Text(v))};
       }},
      {"names are not compared", all, a, Struct("X", {{"a", I(1)}}), None},
      {"extra field under strict match", strictMatch, a, Struct("S", {{"a", I(1)}, {"z", I(2)}}),
       Extra("z")},
      {"extra field under loose match", looseMatch, a, Struct("S", {{"a", I(1)}, {"z", I(2)}}),
       None},
      {"only the smallest extra field", strictMatch, a,
       Struct("S", {{"a", I(1)}, {"y", I(2)}, {"z", I(3)}}), Extra("y")},
      {"an unset optional is no extra field", strictMatch, a,
       Struct("S", {{"a", I(1)}, {"z", Unset()}}), None},
      {"a set optional is an extra field", strictMatch, a,
       Struct("S", {{"a", I(1)}, {"z", Set(nullptr)}}), Extra("z")},
      {"an empty field is an extra field", strictMatch, a,
       Struct("S", {{"a", I(1)}, {"z", nullptr}}), Extra("z")},
      {"no extra check while the counts allow", strictMatch, aOptB,
       Struct("S", {{"a", I(1)}, {"z", I(2)}}), None},
      {"missing, then extra", strictMatch, a, Struct("S", {{"y", I(1)}, {"z", I(2)}}),
       [](const Def& d, const Val& v) {
         // Two fields against one defined start the search for extras even after the missing
         // report, and y is named because it sorts before z. With one field against one, the
         // missing report stands alone.
         return Report{Msg(kMissing, "a", Text(d), Text(v)), Msg(kExtra, "y", Text(d), Text(v))};
       }},
      {"missing only when the counts are equal", strictMatch, a, Struct("S", {{"z", I(1)}}),
       Missing("a")},
      {"nothing extra below a dynamic structure", all, dynamicA,
       Struct("D", {{"a", Struct("S", {{"a", I(1)}, {"q", I(2)}})}, {"z", I(3)}}), None},
      {"fields a dynamic structure lists are walked", all, dynamicA,
       Struct("D", {{"a", Struct("S", {{"a", S("s")}})}}),
       [](const Def&, const Val&) { return Mismatch(Int(), S("s")); }},
      {"a dynamic structure without fields takes any structure", all,
       DynamicStructureDefinition::GetInstance(), Struct("D", {{"a", nullptr}}), None},
      {"a dynamic structure takes only structures", all, DynamicStructureDefinition::GetInstance(),
       S("x"),
       [](const Def&, const Val&) { return Report{Msg(kMismatch, "STRUCTURE", "STRING")}; }},
  };
  for (const auto& row : rows) {
    for (const Instance instance : row.instances) {
      SCOPED_TRACE(std::string(row.name) + " " + NameOf(instance));
      EXPECT_EQ(Outcome(instance, row.definition, row.value),
                row.expected(row.definition, row.value));
    }
  }
}

TEST(ValidatorCompound, ErrorsTakeStructuresOnlyInPermissiveMode) {
  const Def error = ErrorDefinition::GetInstance("E", {{"code", Int()}});
  const Val fits = Struct("E", {{"code", I(1)}});
  const Val misfits = Struct("E", {{"code", S("x")}});
  const Def dynamicError = DynamicErrorDefinition::GetInstance(DefinitionFieldMap{{"code", Int()}});
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    const bool permissive = Permissive(instance);
    // Strict mode turns the structure away by kind, whether or not its fields fit; permissive mode
    // goes on into the fields, so the next check finds the misfit in code.
    EXPECT_EQ(Outcome(instance, error, fits), permissive ? Report{} : Mismatch(error, fits));
    EXPECT_EQ(Outcome(instance, error, misfits),
              permissive ? Mismatch(Int(), S("x")) : Mismatch(error, misfits));
    EXPECT_EQ(Outcome(instance, dynamicError, misfits),
              permissive ? Mismatch(Int(), S("x")) : Report{Msg(kMismatch, "ERROR", "STRUCTURE")});
    auto errorValue = ErrorValue::GetInstance("E");
    errorValue->SetField("code", S("x"));
    EXPECT_EQ(Outcome(instance, dynamicError, errorValue), Mismatch(Int(), S("x")));
  }
}

TEST(ValidatorCompound, AtOnceReportsHideFieldsQueuedBeforeThem) {
  // Fields are visited from the greatest name down; an integer is judged on that visit, while a
  // structure is queued and walked later. Swapping which of a and b is the structure therefore
  // changes the report.
  const auto inner = StructDef("In", {{"x", Int()}});
  // b is visited first and reports; a's walk is queued afterwards and runs.
  EXPECT_EQ(Outcome(Instance::LoosePermissive, StructDef("S", {{"a", inner}, {"b", Int()}}),
                    Struct("S", {{"a", Struct("In", {{"x", S("inner")}})}, {"b", S("outer")}})),
            (Report{Msg(kMismatch, "INTEGER", "outer"), Msg(kMismatch, "INTEGER", "inner")}));
  // b's walk is queued first; a's report drops it.
  EXPECT_EQ(Outcome(Instance::LoosePermissive, StructDef("S", {{"a", Int()}, {"b", inner}}),
                    Struct("S", {{"a", S("outer")}, {"b", Struct("In", {{"x", S("inner")}})}})),
            (Report{Msg(kMismatch, "INTEGER", "outer")}));
}

// --- lists of records ------------------------------------------------------------------

// Records with fields that test the kind alone. Leading records that fit are passed over
// without a visit, so the elements are checked both directly and behind a reference,
// whose target is always visited element by element.
TEST(ValidatorRecordLists, ReportAsIfEveryRecordWereVisited) {
  const auto record = StructDef("R", {{"id", Int()},
                                      {"name", Str()},
                                      {"data", BlobDefinition::GetInstance()},
                                      {"note", Opt(Str())}});
  // Leaves out note, which is optional, so a fitting record has three of the four defined fields.
  const auto fitting = [](long long id) {
    return Struct("R", {{"id", I(id)}, {"name", S("n")}, {"data", BlobValue::GetInstance()}});
  };
  // A fitting record with `field` set to `value` or, with no value, taken out.
  const auto changed = [&fitting](const std::string& field, const boost::optional<Val>& value) {
    auto copy = std::make_shared<StructValue>(static_cast<const StructValue&>(*fitting(9)));
    // The boost::optional keeps two cases apart: changed("name", Val(nullptr)) leaves the field in
    // place with an empty value, while boost::none erases it.
    if (value) {
      copy->SetField(field, *value);
    } else {
      copy->fields().erase(field);
    }
    return Val(copy);
  };
  auto error = ErrorValue::GetInstance("R");
  error->fields() = static_cast<const StructValue&>(*fitting(1)).fields();
  const struct {
    const char* name;
    std::vector<Val> elements;
  } rows[] = {
      {"all fit", {fitting(1), fitting(2), fitting(3)}},
      {"misfitting kinds after fitting records",
       {fitting(1), fitting(2), changed("id", S("x")), fitting(3), changed("name", I(4))}},
      {"a missing field", {fitting(1), changed("name", boost::none), fitting(2)}},
      {"an extra field", {fitting(1), changed("z", I(1)), fitting(2)}},
      {"an extra unset optional", {fitting(1), changed("z", Unset())}},
      {"a string standing for a blob", {fitting(1), changed("data", S("b"))}},
      {"an empty field", {fitting(1), changed("name", Val(nullptr)), fitting(2)}},
      {"an element that is no structure", {fitting(1), I(5), fitting(2), S("s")}},
      {"an error value", {fitting(1), error, fitting(2)}},
      {"the misfit first", {changed("id", D(1.5)), fitting(1), fitting(2)}},
      {"optional fields unset, set, or plain",
       {fitting(1), changed("note", Unset()), changed("note", Set(S("x"))), changed("note", S("y")),
        fitting(2)}},
      {"misfitting optional fields",
       {fitting(1), changed("note", Set(I(1))), changed("note", Set(nullptr)),
        changed("note", Val(nullptr)), changed("note", Set(Unset())), changed("note", I(2))}},
  };
  const Def direct = ListOf(record);
  // The reference does not keep its target alive, so `record` has to stay in scope while this list
  // is used.
  const Def referenced = ListOf(StructRefDefinition::GetInstance(record));
  for (const auto& row : rows) {
    auto list = ListValue::GetInstance();
    list->assign(row.elements.begin(), row.elements.end());
    for (const Instance instance : kAllInstances) {
      SCOPED_TRACE(std::string(row.name) + " " + NameOf(instance));
      EXPECT_EQ(Outcome(instance, direct, list), Outcome(instance, referenced, list));
    }
  }
  // Behind the fitting records, the first misfit reports and drops the walks queued after
  // it; an element that is no structure reports at once, before any walk.
  EXPECT_EQ(Outcome(Instance::StrictPermissive, direct,
                    Items({fitting(1), fitting(2), changed("id", S("x")), changed("name", I(4))})),
            Mismatch(Int(), S("x")));
  auto extra = std::make_shared<StructValue>(static_cast<const StructValue&>(*fitting(1)));
  // The unset note is needed for the count: id, name, data, note and z make five fields against
  // four defined, which starts the search for extras. Without note, four would equal four and z
  // would go unnoticed.
  extra->SetField("note", Unset());
  extra->SetField("z", I(1));
  EXPECT_EQ(Outcome(Instance::StrictPermissive, direct, Items({fitting(1), extra, I(5)})),
            (Report{Msg(kMismatch, Text(record), "5"),
                    Msg(kExtra, "z", Text(record), Text(Val(extra)))}));
  EXPECT_EQ(Outcome(Instance::LooseStrict, direct, Items({fitting(1), nullptr, fitting(2)})),
            (Report{Msg(kMismatch, Text(record), "<unset>")}));
}

TEST(ValidatorRecordLists, HostPredicatesOfRecordFieldsAreAsked) {
  // Both records hold a string in kind, so a check of kinds alone would pass them; the refusal of
  // "b" shows that the predicate was asked.
  const Def list = ListOf(StructDef("R", {{"kind", OneOf({"a"})}}));
  int asked = 0;
  // The predicate leaves the state open, so it makes no record fail and the counter shows how
  // often it ran. The counter is captured by reference and declared first, so it outlives the
  // definition.
  const Def withCase = ListOf(StructDef(
      "R", {{"tag", Str()},
            {"value", UnionCaseDefinition::GetInstance(Int(), "tag", [&asked](const std::string&) {
               ++asked;
               return boost::logic::tribool(boost::logic::indeterminate);
             })}}));
  const Val cases = Items({Struct("R", {{"tag", S("a")}, {"value", Set(I(1))}}),
                           Struct("R", {{"tag", S("b")}, {"value", Set(I(2))}})});
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    EXPECT_EQ(Outcome(instance, list,
                      Items({Struct("R", {{"kind", S("a")}}), Struct("R", {{"kind", S("b")}})})),
              Report{Msg(kUnknown, "b")});
    asked = 0;
    Outcome(instance, withCase, cases);
    EXPECT_EQ(asked, 2);
  }
}

// --- structure references --------------------------------------------------------------

// Node {value: LONG, next: OPTIONAL<reference to Node>}.
class RecursiveNode : public ::testing::Test {
 protected:
  // The reference comes first because node's field needs it, and its target is set once node
  // exists. Both stay members of the fixture, since the reference does not own the structure it
  // points to.
  void SetUp() override {
    reference = StructRefDefinition::GetInstance("Node");
    node = StructDefinition::GetInstance("Node", {{"value", Int()}, {"next", Opt(reference)}});
    reference->targetDefinition(node);
  }

  // Builds from the inside out: `last` is the value of the deepest node, and the outer ones get 1
  // to depth - 1. Chain(3, I(0)) reads 2, 1, 0 from the outside in; a depth of 1 gives a single
  // node with no next.
  static Val Chain(int depth, const Val& last) {
    Val value = Struct("Node", {{"value", last}});
    for (int level = 1; level < depth; ++level) {
      value = Struct("Node", {{"value", I(level)}, {"next", Set(value)}});
    }
    return value;
  }

  std::shared_ptr<StructRefDefinition> reference;
  std::shared_ptr<StructDefinition> node;
};

TEST_F(RecursiveNode, ValidatesAnyFiniteDepth) {
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    EXPECT_EQ(Outcome(instance, reference, Chain(3, I(0))), Report{});
    EXPECT_EQ(Outcome(instance, node, Chain(3, S("deep"))), Mismatch(Int(), S("deep")));
  }
  // Nesting costs queue entries, not native stack.
  EXPECT_EQ(Outcome(Instance::StrictStrict, node, Chain(5000, I(0))), Report{});
}

TEST_F(RecursiveNode, UnresolvedOrForeignTargetsFailClosed) {
  const Val value = Chain(1, I(0));
  const auto unresolved = StructRefDefinition::GetInstance("Node");
  // The structure's only owner is the temporary, gone at the end of the statement, so the
  // reference is left without a target.
  auto expired = StructRefDefinition::GetInstance(StructDef("Node", {}));
  auto foreign = StructRefDefinition::GetInstance("Node");
  // Held in a variable so that the reference fails for pointing at a list and not for a target
  // that has gone.
  const Def list = ListOf(Int());
  foreign->targetDefinition(list);
  auto itself = StructRefDefinition::GetInstance("Node");
  itself->targetDefinition(Def(itself));
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    for (const Def& definition : {Def(unresolved), Def(expired), Def(foreign), Def(itself)}) {
      EXPECT_EQ(Outcome(instance, definition, value),
                (Report{Msg(kMismatch, "StructRefDefinition", Text(value))}));
    }
  }
}

// --- empty pointers below the root -----------------------------------------------------

TEST(ValidatorEmptyPointers, FailClosedExceptAgainstOpaque) {
  const Def opaque = OpaqueDefinition::GetInstance();
  const Val one = I(1);
  struct Row {
    const char* name;
    Def definition;
    Val value;
    Report expected;
  };
  // An empty pointer is reported as "<unset>" in the position it has, first for a definition and
  // second for a value. Opaque is the exception and takes the empty field and the empty element
  // without a report.
  const std::vector<Row> rows = {
      {"empty field value",
       StructDef("S", {{"a", Int()}}),
       Struct("S", {{"a", nullptr}}),
       {Msg(kMismatch, "INTEGER", "<unset>")}},
      {"empty optional field value",
       StructDef("S", {{"a", Opt(Int())}}),
       Struct("S", {{"a", nullptr}}),
       {Msg(kMismatch, "OPTIONAL<INTEGER>", "<unset>")}},
      {"empty field value for opaque",
       StructDef("S", {{"a", opaque}}),
       Struct("S", {{"a", nullptr}}),
       {}},
      {"empty list element",
       ListOf(Int()),
       Items({one, nullptr}),
       {Msg(kMismatch, "INTEGER", "<unset>")}},
      {"empty list element for opaque", ListOf(opaque), Items({nullptr}), {}},
      {"set optional without content",
       Opt(Int()),
       Set(nullptr),
       {Msg(kMismatch, "INTEGER", "<unset>")}},
      {"empty field definition",
       StructDef("S", {{"a", nullptr}}),
       Struct("S", {{"a", one}}),
       {Msg(kMismatch, "<unset>", "1")}},
      {"empty list element definition",
       ListOf(nullptr),
       Items({one}),
       {Msg(kMismatch, "<unset>", "1")}},
      {"empty optional element definition",
       Opt(nullptr),
       Set(one),
       {Msg(kMismatch, "<unset>", "1")}},
  };
  for (const auto& row : rows) {
    for (const Instance instance : kAllInstances) {
      SCOPED_TRACE(std::string(row.name) + " " + NameOf(instance));
      EXPECT_EQ(Outcome(instance, row.definition, row.value), row.expected);
    }
  }
  // An absent field whose definition is empty cannot be shown optional.
  const auto emptyField = StructDef("S", {{"a", nullptr}});
  const Val empty = Struct("S", {});
  EXPECT_EQ(Outcome(Instance::LoosePermissive, emptyField, empty), Missing("a")(emptyField, empty));
  // A plain value standing for an optional whose element definition is empty.
  EXPECT_EQ(Outcome(Instance::LoosePermissive, Opt(nullptr), one),
            (Report{Msg(kMismatch, "<unset>", "1")}));
}

// --- one-of and union cases ------------------------------------------------------------

TEST(ValidatorOneOf, AcceptsRefusesOrCannotRead) {
  const Def colour = OneOf({"red", "green"});
  // With badInner this is a probe for the queue: b sorts after a, so its walk is queued before the
  // word in a is judged, and its misfit shows whether that walk survived.
  const auto inner = StructDef("In", {{"x", Int()}});
  const Val badInner = Struct("In", {{"x", S("inner")}});
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    EXPECT_EQ(Outcome(instance, colour, S("red")), Report{});
    EXPECT_EQ(Outcome(instance, colour, S("blue")), (Report{Msg(kUnknown, "blue")}));
    EXPECT_EQ(Outcome(instance, colour, I(5)), (Report{Msg(kBadCast, "Long", "String")}));
    // No unwrapping of optional values.
    EXPECT_EQ(Outcome(instance, colour, Set(S("red"))),
              (Report{Msg(kBadCast, "OPTIONAL", "String")}));
    // A refused text drops the queued walk of b; an unreadable one leaves it to run.
    const auto holder = StructDef("S", {{"a", colour}, {"b", inner}});
    EXPECT_EQ(Outcome(instance, holder, Struct("S", {{"a", S("blue")}, {"b", badInner}})),
              (Report{Msg(kUnknown, "blue")}));
    EXPECT_EQ(Outcome(instance, holder, Struct("S", {{"a", I(5)}, {"b", badInner}})),
              (Report{Msg(kBadCast, "Long", "String"), Msg(kMismatch, "INTEGER", "inner")}));
  }
}

// The caller's only pointers to the trees under validation, which a predicate drops, and
// a watch on the value.
Def heldDefinition;
Val heldValue;
std::weak_ptr<const DataValue> heldValueWatch;

// Drops the caller's pointers, then accepts "red" while the value is still alive.
Def ReleasingOneOf() {
  return IsOneOfDefinition::GetInstance([](const std::string& text) {
    heldDefinition.reset();
    heldValue.reset();
    // Here only a pointer held by the validator can still keep the value alive. The watch is
    // tested first, so `text` is read only while the value exists.
    return !heldValueWatch.expired() && text == "red";
  });
}

TEST(ValidatorOneOf, APredicateMayReleaseTheCallersTrees) {
  // Rows hold functions and not finished trees, because each run drops what it was given and the
  // next instance needs new ones.
  const struct {
    const char* name;
    std::function<Def()> definition;
    std::function<Val()> value;
  } rows[] = {
      {"root", &ReleasingOneOf, [] { return S("red"); }},
      // The field "a" is walked after the predicate has run.
      {"field", [] { return StructDef("S", {{"a", Int()}, {"z", ReleasingOneOf()}}); },
       [] { return Struct("S", {{"a", I(1)}, {"z", S("red")}}); }},
  };
  for (const Instance instance : kAllInstances) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(NameOf(instance)) + " " + row.name);
      heldDefinition = row.definition();
      heldValue = row.value();
      heldValueWatch = heldValue;
      Messages messages;
      // ValidateAs takes the two globals by reference, so the predicate empties the very pointers
      // it was called with; the run can finish only if the validator keeps owners of its own.
      EXPECT_TRUE(ValidateAs(instance, heldDefinition, heldValue, messages));
      EXPECT_EQ(Describe(messages), Report{});
      // An empty pointer proves that the predicate really ran, and the expired watch that nothing
      // holds on to the value once validation has returned.
      EXPECT_FALSE(heldValue);
      EXPECT_TRUE(heldValueWatch.expired());
    }
  }
}

// Structure S {kind: OPTIONAL<STRING>, circle: union case on kind of DOUBLE}; the predicate
// wants circle set for "first", unset for "second", and does not care for anything else.
class UnionCase : public ::testing::Test {
 protected:
  static boost::logic::tribool Rule(const std::string& tag) {
    if (tag == "first") {
      return true;
    }
    if (tag == "second") {
      return false;
    }
    return boost::logic::indeterminate;
  }

  static Def Circle() { return UnionCaseDefinition::GetInstance(Dbl(), "kind", &Rule); }

  // The caller picks the tag's definition, optional or required. kind sorts after circle and is
  // visited first, so the tag has been met before the case is looked at.
  static Def Shape(const Def& kind) {
    return StructDef("Shape", {{"kind", kind}, {"circle", Circle()}});
  }

  static Val Value(std::initializer_list<std::pair<std::string, Val>> fields) {
    return Struct("Shape", fields);
  }

  static std::string State(const char* id, const std::string& tag) {
    return Msg(id, "Shape", "kind", tag, "circle");
  }

  const Def shape = Shape(Opt(Str()));
};

TEST_F(UnionCase, TagDecidesWhetherTheCaseIsSet) {
  struct Row {
    const char* name;
    Val kind;
    Val circle;
    Report expected;
  };
  // A plain case value counts as set, just like a wrapped one. Two rows show the order inside a
  // run: a tag of Set(I(5)) has its content check queued, and the bad cast met at circle drops
  // that check, while the content of a circle of Set(S("x")) is looked at after the rule and so
  // still reports.
  const std::vector<Row> rows = {
      {"must be set, is set", S("first"), Set(D(2)), {}},
      {"must be set, is not", S("first"), Unset(), {State(kIsNotSet, "first")}},
      {"must not be set, is set", S("second"), Set(D(2)), {State(kIsSet, "second")}},
      {"must not be set, is not", S("second"), Unset(), {}},
      {"either, set", S("third"), Set(D(2)), {}},
      {"either, not set", S("third"), Unset(), {}},
      {"unset tag, case not set", Unset(), Unset(), {}},
      {"unset tag, case set", Unset(), Set(D(2)), {Msg(kNoTag, "Shape", "kind", "circle")}},
      {"set optional tag is unwrapped", Set(S("first")), Unset(), {State(kIsNotSet, "first")}},
      {"tag that is no string drops the tag's own check",
       Set(I(5)),
       Set(D(2)),
       {Msg(kBadCast, "Long", "String")}},
      {"tag holding nothing", Set(nullptr), Set(D(2)), {Msg(kMismatch, "STRING", "<unset>")}},
      {"plain case value counts as set", S("second"), D(2), {State(kIsSet, "second")}},
      {"plain case value that fails skips the rule",
       S("second"),
       S("x"),
       {Msg(kMismatch, "DOUBLE", "x")}},
      {"set case content is checked after the rule",
       S("third"),
       Set(S("x")),
       {Msg(kMismatch, "DOUBLE", "x")}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Permissive mode is needed because rows give plain strings for the optional tag, which strict
    // mode refuses.
    EXPECT_EQ(Outcome(Instance::LoosePermissive, shape,
                      Value({{"kind", row.kind}, {"circle", row.circle}})),
              row.expected);
  }
}

TEST_F(UnionCase, AbsentFields) {
  const Val circle = Set(D(2));
  // The structure itself accepts the missing optional kind; it is the union case that asks for it,
  // so the message quotes the case's kind name and value, not the texts of Shape.
  EXPECT_EQ(Outcome(Instance::LoosePermissive, shape, Value({{"circle", circle}})),
            (Report{Msg(kMissing, "kind", "OPTIONAL", Text(circle))}));
  // The rule hangs on a case field that is present: "first" wants circle set, yet with circle
  // absent nothing is reported.
  EXPECT_EQ(Outcome(Instance::LoosePermissive, shape, Value({{"kind", S("first")}})), Report{});
  EXPECT_EQ(Outcome(Instance::LoosePermissive, shape, Value({})), Report{});
  // A required tag is met first and ends the walk before circle is visited.
  const Def required = Shape(Str());
  const Val value = Value({{"circle", circle}});
  EXPECT_EQ(Outcome(Instance::LoosePermissive, required, value), Missing("kind")(required, value));
}

TEST_F(UnionCase, StrictModeWantsAnOptionalValue) {
  for (const Instance instance : {Instance::LooseStrict, Instance::StrictStrict}) {
    SCOPED_TRACE(NameOf(instance));
    // The plain double is refused as a non-optional, and the rule, which would object to a set
    // case under "second", adds nothing.
    EXPECT_EQ(Outcome(instance, shape, Value({{"kind", Set(S("second"))}, {"circle", D(2)}})),
              (Report{Msg(kMismatch, "OPTIONAL", Text(D(2)))}));
    EXPECT_EQ(Outcome(instance, shape, Value({{"kind", Set(S("second"))}, {"circle", Set(D(2))}})),
              (Report{State(kIsSet, "second")}));
  }
}

TEST_F(UnionCase, RuleSkippedAfterAnEarlierReportOfTheRun) {
  // zeta sorts last and is visited first, so its report is already there when circle is reached;
  // without it, "second" with a set circle would give the isset message.
  const Def withZeta =
      StructDef("Shape", {{"kind", Opt(Str())}, {"circle", Circle()}, {"zeta", Int()}});
  EXPECT_EQ(Outcome(Instance::LoosePermissive, withZeta,
                    Value({{"kind", S("second")}, {"circle", D(2)}, {"zeta", S("z")}})),
            (Report{Msg(kMismatch, "INTEGER", "z")}));
  // Messages from before the run play no part.
  Messages messages{Kest::Message<Kest::CoreTag>("earlier")};
  EXPECT_FALSE((DataDefinition::Validate<LooseMatch, ValidatorModePermissive>(
      shape, Value({{"kind", S("second")}, {"circle", D(2)}}), messages)));
  EXPECT_EQ(Describe(messages), (Report{"earlier", State(kIsSet, "second")}));
}

TEST_F(UnionCase, OutsideACompoundItIsAnOptional) {
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    EXPECT_EQ(Outcome(instance, Circle(), Set(D(2))), Report{});
    EXPECT_EQ(Outcome(instance, Circle(), Set(S("x"))), (Report{Msg(kMismatch, "DOUBLE", "x")}));
    // A list has no sibling field to serve as tag, so the set and the unset element both pass and
    // the predicate's verdict plays no part.
    EXPECT_EQ(Outcome(instance, ListOf(Circle()), Items({Set(D(1)), Unset()})), Report{});
  }
  EXPECT_EQ(Outcome(Instance::LoosePermissive, Circle(), D(2)), Report{});
  EXPECT_EQ(Outcome(Instance::LoosePermissive, ListOf(Circle()), Items({D(1)})), Report{});
}

TEST_F(UnionCase, DynamicStructureNamesItself) {
  const Def dynamic = DynamicStructureDefinition::GetInstance(
      DefinitionFieldMap{{"kind", Opt(Str())}, {"circle", Circle()}});
  // The definition has no name of its own, so the message carries "_dynS" where State would put
  // "Shape". The field other is accepted under strict match because the definition is dynamic.
  EXPECT_EQ(Outcome(Instance::StrictPermissive, dynamic,
                    Value({{"kind", S("second")}, {"circle", Set(D(2))}, {"other", I(1)}})),
            (Report{Msg(kIsSet, "_dynS", "kind", "second", "circle")}));
}

// --- definitions that lead back to themselves -------------------------------------------

// Cycles can only be made by assigning one definition over another; each test breaks its
// cycle again so that nothing leaks.
TEST(ValidatorCycles, HandOversThatNeverReachAValueEndWithOneReport) {
  // The first object is made with a plain element and then overwritten with an optional that
  // points back to it, so it becomes its own element. The list below is closed the same way.
  auto optional = OptionalDefinition::GetInstance(Int());
  *optional = *OptionalDefinition::GetInstance(optional);
  auto list = ListDefinition::GetInstance(Int());
  *list = *ListDefinition::GetInstance(list);
  // The predicate wants the case unset, so if the rule ran for the plain 5 below, an isset report
  // would follow; its absence shows that the rule was stopped.
  auto unionCase = UnionCaseDefinition::GetInstance(
      Int(), "tag", [](const std::string&) { return boost::logic::tribool(false); });
  *unionCase = UnionCaseDefinition(unionCase, "tag",
                                   [](const std::string&) { return boost::logic::tribool(false); });
  // optional -> list -> optional, for a typed list that fits neither.
  auto outer = OptionalDefinition::GetInstance(Int());
  auto inner = ListDefinition::GetInstance(outer);
  *outer = *OptionalDefinition::GetInstance(inner);

  const Val structure = Struct("S", {});
  const Val bools = Typed<ListValueBool>({true});
  const Val empty = Struct("S", {});
  for (const Instance instance : kAllInstances) {
    SCOPED_TRACE(NameOf(instance));
    // Kind names stand in for texts that would never end.
    EXPECT_EQ(Outcome(instance, optional, I(5)), (Report{Msg(kMismatch, "OPTIONAL", "5")}));
    // Each set optional takes one turn round the cycle and peels one layer off the value; the
    // third holds nothing, and the empty pointer ends the run with "<unset>".
    EXPECT_EQ(Outcome(instance, optional, Set(Set(Set(nullptr)))),
              (Report{Msg(kMismatch, "OPTIONAL", "<unset>")}));
    // A structure has no layer to peel off, so in permissive mode handing it from list to element
    // would go round for ever; the validator has to notice the repeat and report once.
    EXPECT_EQ(Outcome(instance, list, structure),
              (Report{Msg(kMismatch, "LIST", Text(structure))}));
    EXPECT_EQ(Outcome(instance, list, Items({Items({I(1)})})),
              (Report{Msg(kMismatch, "LIST", "1")}));
    // The field is missing, so just the definition's text is at stake: it contains the cycle, and
    // the kind name STRUCTURE is given for it.
    EXPECT_EQ(Outcome(instance, StructDef("S", {{"a", list}}), empty),
              (Report{Msg(kMissing, "a", "STRUCTURE", Text(empty))}));
    // Checks only that there is one report; which of the two definitions it names is left open.
    EXPECT_EQ(Outcome(instance, outer, bools).size(), 1u);
    // As a field with its tag present: the cycle's report stops the union-case rule.
    EXPECT_EQ(Outcome(instance, StructDef("S", {{"case", unionCase}, {"tag", Str()}}),
                      Struct("S", {{"case", I(5)}, {"tag", S("t")}})),
              (Report{Msg(kMismatch, "OPTIONAL", "5")}));
  }
  *optional = *OptionalDefinition::GetInstance(nullptr);
  *list = *ListDefinition::GetInstance(nullptr);
  *unionCase = UnionCaseDefinition(nullptr, "tag", nullptr);
  *outer = *OptionalDefinition::GetInstance(nullptr);
}

}  // namespace
