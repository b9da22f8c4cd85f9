/*
 * Pins down how values and definitions are compared and what is reported: the result, the message
 * ids and texts, and their order. Tables of cases go through RunCases to ExpectRun. The expected
 * orders follow one model: children are walked from the last, scalars and leaves are compared on
 * the spot, nested containers wait in a queue, and a report empties that queue. The namespaces
 * values and definitions hold short factories under the same names, so a test opens one of them at
 * most. Further tests cover deep nesting and definitions that contain themselves.
 */
#include <kest/validation/comparators.hpp>

#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kest::Data;

constexpr char kMismatch[] = "kest.data.type.mismatch";
constexpr char kNotEqual[] = "kest.data.comparator.values.not.equal";
constexpr char kSizes[] = "kest.data.value.comp.values.not.eq.sizes";
constexpr char kNames[] = "kest.data.value.comp.struct.names.not.eq";
constexpr char kMissing[] = "kest.data.value.comp.struct.missing.field";

struct Expected {
  std::string id;
  std::string text;
};

// One run's result and appended messages, in order, against what the row expects.
void ExpectRun(bool equal, const std::list<Kest::BaseMessage>& messages,
               const std::vector<Expected>& expected) {
  // The result and the messages have to agree: a false without a message or a true with one fails
  // here or at the next line.
  EXPECT_EQ(equal, expected.empty());
  // This has to stop the function: with more messages than expected, next would run past the end
  // of the vector below.
  ASSERT_EQ(messages.size(), expected.size());
  auto next = expected.begin();
  for (const auto& message : messages) {
    EXPECT_EQ(message.id, next->id);
    EXPECT_EQ(message.default_message, next->text);
    ++next;
  }
}

// Empty roots: equal when both are, unequal otherwise, and never a message.
template <typename Ptr, typename Compare>
void ExpectNullRootRule(const Ptr& value, Compare compare) {
  const struct {
    const char* name;
    Ptr first;
    Ptr second;
    bool equal;
  } rows[] = {
      {"both empty", nullptr, nullptr, true},
      {"first empty", nullptr, value, false},
      {"second empty", value, nullptr, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // One default message is already there, so a comparison that clears the list shows up just as
    // one that adds to it.
    std::list<Kest::BaseMessage> messages(1);
    EXPECT_EQ(compare(row.first, row.second, messages), row.equal);
    EXPECT_EQ(messages.size(), 1u);
  }
}

// `depth` containers made by `wrap` around `innermost`, the outermost last. Released from
// the outermost down, so that freeing them does not recurse either.
template <typename Ptr, typename Wrap>
std::vector<Ptr> Nest(std::size_t depth, const Ptr& innermost, Wrap wrap) {
  // The innermost wrapper is made before the loop, so the result has at least one level even for a
  // depth of 0. Each later level wraps the one before it: depth 3 around 1 gives [1], [[1]],
  // [[[1]]].
  std::vector<Ptr> levels{wrap(innermost)};
  while (levels.size() < depth) {
    levels.push_back(wrap(levels.back()));
  }
  return levels;
}

template <typename Ptr>
void ReleaseOutermostFirst(std::vector<Ptr>& levels) {
  // Every level but the outermost is held twice, by this vector and by the level around it.
  // Dropping the outermost frees one container, which lets go of the next one, still held here, so
  // each step frees a single level. Going the other way, the last reset would set off the whole
  // chain.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    level->reset();
  }
}

constexpr std::size_t kDeepNesting = 200000;

namespace values {

using ValuePtr = std::shared_ptr<const DataValue>;
using Fields = std::initializer_list<std::pair<const std::string, ValuePtr>>;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// These factories return the common pointer type, so that values of different kinds fit in one
// table and one braced list.
ValuePtr Void() { return VoidValue::GetInstance(); }
ValuePtr Int(long long v) { return IntegerValue::GetInstance(v); }
ValuePtr Dbl(double v) { return DoubleValue::GetInstance(v); }
ValuePtr Bool(bool v) { return BooleanValue::GetInstance(v); }
ValuePtr Str(const std::string& v) { return StringValue::GetInstance(v); }
ValuePtr Blob(const std::vector<unsigned char>& v) { return BlobValue::GetInstance(v); }
ValuePtr Secret(const std::string& v) { return SecretValue::GetInstance(Kest::SecretString(v)); }
// Given null, the optional is set with nothing inside, which is not the state Unset() makes:
// against Opt(Int(1)) it reports a type mismatch, <unset> != 1, while Unset() reports unequal
// optionals.
ValuePtr Opt(const ValuePtr& v) { return OptionalValue::GetInstance(v); }
ValuePtr Unset() { return OptionalValue::GetInstance(); }

// Takes the value while it can still be changed, sets the fields on that same object and returns
// it as read-only. Null fields are passed on as well, for rows about fields that exist but are
// empty.
template <typename T>
ValuePtr Compound(std::shared_ptr<T> value, Fields fields) {
  for (const auto& field : fields) {
    value->SetField(field.first, field.second);
  }
  return value;
}
ValuePtr Struct(const std::string& name, Fields fields = {}) {
  return Compound(StructValue::GetInstance(name), fields);
}
ValuePtr Error(const std::string& name, Fields fields = {}) {
  return Compound(ErrorValue::GetInstance(name), fields);
}

// A generic list: each element is a value of its own and is compared as one, unlike in Typed.
ValuePtr List(std::initializer_list<ValuePtr> elements) {
  auto list = ListValue::GetInstance();
  list->assign(elements);
  return list;
}

// L is a typed list class, which takes its elements as plain T rather than as values. It cannot be
// deduced from the arguments, so calls name it, as in Typed<ListValueLong, long long>({1, 2}).
template <typename L, typename T>
ValuePtr Typed(std::initializer_list<T> elements) {
  auto list = L::GetInstance();
  list->Store(std::list<T>(elements));
  return list;
}

// Says which comparison modes a case runs in; a pair whose outcome depends on the mode takes one
// row for each.
enum class Modes { Both, LooseOnly, StrictOnly };

struct Case {
  const char* name;
  ValuePtr first;
  ValuePtr second;
  std::vector<Expected> messages;
  // Rows that leave this out run in both modes and must give the same messages in each.
  Modes modes = Modes::Both;
};

template <typename Mode>
void ExpectCase(const Case& c, const char* mode_name) {
  SCOPED_TRACE(std::string(c.name) + " / " + mode_name);
  std::list<Kest::BaseMessage> messages;
  const bool equal = ValueComparator<Mode>::Compare(c.first, c.second, messages);
  ExpectRun(equal, messages, c.messages);
}

void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    if (c.modes != Modes::StrictOnly) {
      ExpectCase<CompModeLoose>(c, "loose");
    }
    if (c.modes != Modes::LooseOnly) {
      ExpectCase<CompModeStrict>(c, "strict");
    }
  }
}

// One-argument form of List, whose initializer list parameter Nest could not fill from a bare
// value. The deep nesting test passes its address.
ValuePtr ListAround(const ValuePtr& element) { return List({element}); }

// `n` structures S {a: i}, with a replaced by `changed` at the positions it names.
ValuePtr NumberedStructs(int n, const std::vector<std::pair<int, long long>>& changed = {}) {
  auto list = ListValue::GetInstance();
  for (int i = 0; i < n; ++i) {
    // The position is the default payload, so a report names the element it came from: with {5,
    // 100} it reads 5 != 100.
    long long a = i;
    for (const auto& change : changed) {
      if (change.first == i) {
        a = change.second;
      }
    }
    list->push_back(Struct("S", {{"a", Int(a)}}));
  }
  return list;
}

}  // namespace values

namespace definitions {

using DefinitionPtr = std::shared_ptr<const DataDefinition>;

DefinitionPtr Void() { return VoidDefinition::GetInstance(); }
DefinitionPtr Opaque() { return OpaqueDefinition::GetInstance(); }
DefinitionPtr Int() { return IntegerDefinition::GetInstance(); }
DefinitionPtr Dbl() { return DoubleDefinition::GetInstance(); }
DefinitionPtr Bool() { return BooleanDefinition::GetInstance(); }
DefinitionPtr Blob() { return BlobDefinition::GetInstance(); }
DefinitionPtr Str() { return StringDefinition::GetInstance(); }
DefinitionPtr Secret() { return SecretDefinition::GetInstance(); }
// The text is captured by copy because the predicate outlives this call.
DefinitionPtr OneOf(const std::string& only) {
  return IsOneOfDefinition::GetInstance([only](const std::string& text) { return text == only; });
}
DefinitionPtr Opt(const DefinitionPtr& element) { return OptionalDefinition::GetInstance(element); }
DefinitionPtr List(const DefinitionPtr& element) { return ListDefinition::GetInstance(element); }
// The predicate leaves each tag undecided; the comparison tests tell union cases apart by tag and
// element.
DefinitionPtr UnionCase(const DefinitionPtr& element, const std::string& tag) {
  return UnionCaseDefinition::GetInstance(element, tag, [](const std::string&) {
    return boost::logic::tribool(boost::logic::indeterminate);
  });
}
DefinitionPtr Struct(const std::string& name, const DefinitionFieldMap& fields = {}) {
  return StructDefinition::GetInstance(name, fields);
}
DefinitionPtr Error(const std::string& name, const DefinitionFieldMap& fields = {}) {
  return ErrorDefinition::GetInstance(name, fields);
}
DefinitionPtr DynS(const DefinitionFieldMap& fields = {}) {
  return DynamicStructureDefinition::GetInstance(fields);
}
DefinitionPtr DynE(const DefinitionFieldMap& fields = {}) {
  return DynamicErrorDefinition::GetInstance(fields);
}
DefinitionPtr Ref(const std::string& name) { return StructRefDefinition::GetInstance(name); }
// The reference keeps the target's name but does not keep the target alive: the references test
// lets a target go and is left with a reference that no longer resolves.
DefinitionPtr RefTo(const std::shared_ptr<const StructDefinition>& target) {
  return StructRefDefinition::GetInstance(target);
}

// A structure Node whose field next is an optional reference to Node itself.
std::shared_ptr<const StructDefinition> RecursiveNode(const DefinitionPtr& payload) {
  // The reference is made first, by name, because the structure needs it for a field; only then
  // can it be pointed at the structure. The payload lies beside the loop, so two such nodes can be
  // made to differ in it.
  auto ref = StructRefDefinition::GetInstance("Node");
  auto node = StructDefinition::GetInstance("Node", {{"next", Opt(ref)}, {"payload", payload}});
  ref->targetDefinition(node);
  return node;
}

struct Case {
  const char* name;
  DefinitionPtr first;
  DefinitionPtr second;
  std::vector<Expected> messages;
};

void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::list<Kest::BaseMessage> messages;
    const bool equal = DefinitionComparator::Compare(c.first, c.second, messages);
    ExpectRun(equal, messages, c.messages);
  }
}

}  // namespace definitions

// Two values need the same kind before their payloads count, so integer 1 against double 1.0 is a
// type mismatch. Doubles are equal when they lie less than a fixed 1e-6 apart: 5e-7 passes, 1e-6
// does not, and half a unit at a million fails because the tolerance does not grow. NaN and
// infinity are unequal even to themselves.
TEST(ValueComparatorTest, ScalarsCompareByKindAndPayload) {
  using namespace values;
  // One object used on both sides in two rows, so a shortcut that takes the same pointer for equal
  // would be caught.
  const ValuePtr nan = Dbl(kNaN);
  RunCases({
      {"two voids", Void(), Void(), {}},
      {"void against integer", Void(), Int(1), {{kMismatch, "Type mismatch: NULL != 1"}}},
      {"equal integers", Int(-7), Int(-7), {}},
      {"unequal integers", Int(1), Int(2), {{kNotEqual, "Values not equal <LONG>: 1 != 2"}}},
      {"integer against double", Int(1), Dbl(1.0), {{kMismatch, "Type mismatch: 1 != 1.000000"}}},
      {"doubles within tolerance", Dbl(0.0), Dbl(5e-7), {}},
      {"negative zero", Dbl(-0.0), Dbl(0.0), {}},
      {"doubles at tolerance",
       Dbl(0.0),
       Dbl(1e-6),
       {{kNotEqual, "Values not equal <DOUBLE>: 0.000000 != 0.000001"}}},
      {"no relative tolerance",
       Dbl(1e6),
       Dbl(1000000.5),
       {{kNotEqual, "Values not equal <DOUBLE>: 1000000.000000 != 1000000.500000"}}},
      {"NaN against itself",
       Dbl(kNaN),
       Dbl(kNaN),
       {{kNotEqual, "Values not equal <DOUBLE>: nan != nan"}}},
      {"one NaN object on both sides",
       nan,
       nan,
       {{kNotEqual, "Values not equal <DOUBLE>: nan != nan"}}},
      {"one list holding NaN on both sides",
       List({nan}),
       List({nan}),
       {{kNotEqual, "Values not equal <DOUBLE>: nan != nan"}}},
      {"infinity against itself",
       Dbl(kInf),
       Dbl(kInf),
       {{kNotEqual, "Values not equal <DOUBLE>: inf != inf"}}},
      {"unequal booleans",
       Bool(true),
       Bool(false),
       {{kNotEqual, "Values not equal <BOOLEAN>: 1 != 0"}}},
      {"equal blobs", Blob({1, 2}), Blob({1, 2}), {}},
      {"blobs differing in a byte",
       Blob({1, 2}),
       Blob({1, 3}),
       {{kNotEqual, "Values not equal <BINARY>: 0x1 0x2  != 0x1 0x3 "}}},
      {"blob against a longer one",
       Blob({1}),
       Blob({1, 0}),
       {{kNotEqual, "Values not equal <BINARY>: 0x1  != 0x1 0 "}}},
      {"equal empty strings", Str(""), Str(""), {}},
      {"strings differing in case",
       Str("a"),
       Str("A"),
       {{kNotEqual, "Values not equal <STRING>: a != A"}}},
      {"string with an embedded NUL",
       Str(std::string("a\0b", 3)),
       Str("a"),
       {{kNotEqual, "Values not equal <STRING>: " + std::string("a\0b", 3) + " != a"}}},
      {"equal secrets", Secret("pw"), Secret("pw"), {}},
      {"secrets show only their masks",
       Secret("pw"),
       Secret("other"),
       {{kNotEqual, "Values not equal <SECRET>: <secret> != <secret>"}}},
      {"secret against string",
       Secret("pw"),
       Str("pw"),
       {{kMismatch, "Type mismatch: <secret> != pw"}}},
  });
}

// Texts are compared a word at a time: every length, with a difference at every byte, in
// string payloads and in field names.
TEST(ValueComparatorTest, TextsDifferingInAnyByteAreUnequal) {
  using namespace values;
  // Lengths up to 20 go past two eight-byte words and leave every possible remainder, so whole
  // words and tails of each size are met.
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string text(length, 'x');
    std::list<Kest::BaseMessage> messages;
    EXPECT_TRUE(ValueComparator<CompModeStrict>::Compare(Str(text), Str(text), messages));
    EXPECT_TRUE(ValueComparator<CompModeStrict>::Compare(Struct(text, {{text, Int(1)}}),
                                                         Struct(text, {{text, Int(1)}}),
                                                         messages));
    EXPECT_TRUE(messages.empty());
    // Length 0 has no byte to change, so this loop does not run for it and the equal comparisons
    // alone count.
    for (std::size_t at = 0; at < length; ++at) {
      SCOPED_TRACE("length " + std::to_string(length) + ", byte " + std::to_string(at));
      std::string other = text;
      other[at] = 'y';
      // Cleared once per position, so the three comparisons below add up in one list: a payload, a
      // missing field and a structure name, in that order.
      messages.clear();
      EXPECT_FALSE(ValueComparator<CompModeStrict>::Compare(Str(text), Str(other), messages));
      EXPECT_FALSE(ValueComparator<CompModeStrict>::Compare(Struct("S", {{text, Int(1)}}),
                                                            Struct("S", {{other, Int(1)}}),
                                                            messages));
      // Needs strict mode: loose mode ignores structure names and would call this pair equal.
      EXPECT_FALSE(ValueComparator<CompModeStrict>::Compare(Struct(text), Struct(other),
                                                            messages));
      ASSERT_EQ(messages.size(), 3u);
      EXPECT_EQ(messages.front().id, kNotEqual);
      EXPECT_EQ((++messages.begin())->id, kMissing);
      EXPECT_EQ(messages.back().id, kNames);
    }
  }
}

TEST(ValueComparatorTest, OptionalsCompareTheirFlagThenTheirContent) {
  using namespace values;
  // The flag is compared first, and a difference there is reported for the whole optional. With
  // both set, the contents are compared in their own right, so Opt(1) against Opt(2) reads as two
  // longs. An optional and its bare content are different kinds.
  RunCases({
      {"both unset", Unset(), Unset(), {}},
      {"set against unset",
       Opt(Int(1)),
       Unset(),
       {{kNotEqual, "Values not equal <OPTIONAL>: Optional< 1> != Optional< >"}}},
      {"unset against set",
       Unset(),
       Opt(Int(1)),
       {{kNotEqual, "Values not equal <OPTIONAL>: Optional< > != Optional< 1>"}}},
      {"different contents",
       Opt(Int(1)),
       Opt(Int(2)),
       {{kNotEqual, "Values not equal <LONG>: 1 != 2"}}},
      {"optional against its content",
       Opt(Int(1)),
       Int(1),
       {{kMismatch, "Type mismatch: Optional< 1> != 1"}}},
      {"both set with nothing", Opt(nullptr), Opt(nullptr), {}},
      {"set with nothing against set",
       Opt(nullptr),
       Opt(Int(1)),
       {{kMismatch, "Type mismatch: <unset> != 1"}}},
  });
}

TEST(ValueComparatorTest, GenericListsWalkFromTheLastElement) {
  using namespace values;
  // The walk starts at the last element; containers queued on the way run first to last. In [1,
  // S{a: 1}] against [2, S{a: 5}] the structure is queued first and dropped when 1 != 2 is
  // reported. With the order turned round it is queued after the report and still runs. Of 40
  // structures changed at 5 and 30, the one at 5 reports and the rest are dropped. Lists of
  // different sizes give the size message alone.
  RunCases({
      {"equal lists", List({Int(1), Str("a")}), List({Int(1), Str("a")}), {}},
      {"every scalar pair reports, last first",
       List({Int(1), Int(2)}),
       List({Int(3), Int(4)}),
       {{kNotEqual, "Values not equal <LONG>: 2 != 4"},
        {kNotEqual, "Values not equal <LONG>: 1 != 3"}}},
      {"different sizes",
       List({Int(1)}),
       List({Int(1), Int(2)}),
       {{kSizes, "Values not equal size: [ 1, ]  != [ 1, 2, ] "}}},
      {"a container queued after a report still runs",
       List({Struct("S", {{"a", Int(1)}}), Int(1)}),
       List({Struct("S", {{"a", Int(5)}}), Int(2)}),
       {{kNotEqual, "Values not equal <LONG>: 1 != 2"},
        {kNotEqual, "Values not equal <LONG>: 1 != 5"}}},
      {"a report drops the container queued before it",
       List({Int(1), Struct("S", {{"a", Int(1)}})}),
       List({Int(2), Struct("S", {{"a", Int(5)}})}),
       {{kNotEqual, "Values not equal <LONG>: 1 != 2"}}},
      {"a nested report drops the siblings still queued",
       List({List({Int(1)}), List({Int(2)})}),
       List({List({Int(3)}), List({Int(4)})}),
       {{kNotEqual, "Values not equal <LONG>: 1 != 3"}}},
      {"queued elements run first to last, beyond the inline queue",
       NumberedStructs(40),
       NumberedStructs(40, {{5, 100}, {30, 300}}),
       {{kNotEqual, "Values not equal <LONG>: 5 != 100"}}},
      {"two empty elements", List({nullptr}), List({nullptr}), {}},
      {"empty element against a value",
       List({nullptr}),
       List({Int(1)}),
       {{kMismatch, "Type mismatch: <unset> != 1"}}},
      {"value against an empty element",
       List({Int(1)}),
       List({nullptr}),
       {{kMismatch, "Type mismatch: 1 != <unset>"}}},
  });
}

TEST(ValueComparatorTest, TypedListsCompareAsOneUnit) {
  using namespace values;
  // A typed list is a single payload: whatever differs, length or several elements, gives one
  // message with both lists printed in full. A generic list with the same content is another kind,
  // and so is a typed list of another element type. Doubles keep the tolerance of single values,
  // element by element.
  RunCases({
      {"equal longs",
       Typed<ListValueLong, long long>({1, 2}),
       Typed<ListValueLong, long long>({1, 2}),
       {}},
      {"longer list: one message, no size message",
       Typed<ListValueLong, long long>({1, 2}),
       Typed<ListValueLong, long long>({1, 2, 3}),
       {{kNotEqual, "Values not equal <_UNKNOWN>: [ 1, 2, ]  != [ 1, 2, 3, ] "}}},
      {"several differing elements",
       Typed<ListValueLong, long long>({1, 2}),
       Typed<ListValueLong, long long>({3, 4}),
       {{kNotEqual, "Values not equal <_UNKNOWN>: [ 1, 2, ]  != [ 3, 4, ] "}}},
      {"typed against generic",
       Typed<ListValueLong, long long>({1}),
       List({Int(1)}),
       {{kMismatch, "Type mismatch: [ 1, ]  != [ 1, ] "}}},
      {"longs against doubles",
       Typed<ListValueLong, long long>({1}),
       Typed<ListValueDouble, double>({1.0}),
       {{kMismatch, "Type mismatch: [ 1, ]  != [ 1.000000, ] "}}},
      {"doubles within tolerance",
       Typed<ListValueDouble, double>({0.0, 1.0}),
       Typed<ListValueDouble, double>({5e-7, 1.0}),
       {}},
      {"NaN elements",
       Typed<ListValueDouble, double>({kNaN}),
       Typed<ListValueDouble, double>({kNaN}),
       {{kNotEqual, "Values not equal <_UNKNOWN>: [ nan, ]  != [ nan, ] "}}},
      {"equal booleans",
       Typed<ListValueBool, bool>({true, false}),
       Typed<ListValueBool, bool>({true, false}),
       {}},
      {"strings in another order",
       Typed<ListValueString, std::string>({"a", "b"}),
       Typed<ListValueString, std::string>({"b", "a"}),
       {{kNotEqual, "Values not equal <_UNKNOWN>: [ a, b, ]  != [ b, a, ] "}}},
      {"blobs",
       Typed<ListValueBlob, std::vector<unsigned char>>({{1}, {2}}),
       Typed<ListValueBlob, std::vector<unsigned char>>({{1}, {2, 0}}),
       {{kNotEqual, "Values not equal <_UNKNOWN>: [ 0x1 , 0x2 , ]  != [ 0x1 , 0x2 0 , ] "}}},
      {"secrets",
       Typed<ListValueSecret, Kest::SecretString>({Kest::SecretString("x")}),
       Typed<ListValueSecret, Kest::SecretString>({Kest::SecretString("y")}),
       {{kNotEqual, "Values not equal <_UNKNOWN>: [ <secret>, ]  != [ <secret>, ] "}}},
      {"empty lists",
       Typed<ListValueString, std::string>({}),
       Typed<ListValueString, std::string>({}),
       {}},
  });
}

TEST(ValueComparatorTest, CompoundsWalkFromTheGreatestFieldName) {
  using namespace values;
  // When the names at one step of the walk differ, the first side's name is still sought on the
  // other side. In {a, b, d} against {b, c, d}, d matches, b meets c but is found and compared as
  // 2 != 5, and a is not found, which is reported and ends the walk. In {a, b} against {a, c} the
  // missing b ends it at once, so 1 against 9 in a goes unreported.
  RunCases({
      {"equal structures",
       Struct("S", {{"a", Int(1)}, {"b", List({Str("x")})}}),
       Struct("S", {{"b", List({Str("x")})}, {"a", Int(1)}}),
       {}},
      {"every scalar field reports, greatest name first",
       Struct("S", {{"a", Int(1)}, {"b", Int(2)}}),
       Struct("S", {{"a", Int(3)}, {"b", Int(4)}}),
       {{kNotEqual, "Values not equal <LONG>: 2 != 4"},
        {kNotEqual, "Values not equal <LONG>: 1 != 3"}}},
      {"missing field ends the walk",
       Struct("S", {{"a", Int(1)}, {"b", Int(2)}}),
       Struct("S", {{"a", Int(9)}, {"c", Int(2)}}),
       {{kMissing,
         "Missing struct field[b]: {{ S : { a : 1, b : 2, } }} ,{{ S : { a : 9, c : 2, } }} "}}},
      {"a name found out of step is compared, and the walk goes on",
       Struct("S", {{"a", Int(1)}, {"b", Int(2)}, {"d", Int(3)}}),
       Struct("S", {{"b", Int(5)}, {"c", Int(0)}, {"d", Int(3)}}),
       {{kNotEqual, "Values not equal <LONG>: 2 != 5"},
        {kMissing,
         "Missing struct field[a]: {{ S : { a : 1, b : 2, d : 3, } }} ,"
         "{{ S : { b : 5, c : 0, d : 3, } }} "}}},
      {"field names match byte for byte",
       Struct("S", {{"a", Int(1)}}),
       Struct("S", {{"A", Int(1)}}),
       {{kMissing, "Missing struct field[a]: {{ S : { a : 1, } }} ,{{ S : { A : 1, } }} "}}},
      {"extra field shows as a size difference",
       Struct("S", {{"a", Int(1)}}),
       Struct("S", {{"a", Int(1)}, {"b", Int(2)}}),
       {{kSizes, "Values not equal size: {{ S : { a : 1, } }}  != {{ S : { a : 1, b : 2, } }} "}}},
      {"a container field queued before a report is dropped",
       Struct("S", {{"a", Int(1)}, {"b", List({Int(2)})}}),
       Struct("S", {{"a", Int(3)}, {"b", List({Int(4)})}}),
       {{kNotEqual, "Values not equal <LONG>: 1 != 3"}}},
      {"a container field queued after a report runs",
       Struct("S", {{"a", List({Int(1)})}, {"b", Int(2)}}),
       Struct("S", {{"a", List({Int(3)})}, {"b", Int(4)}}),
       {{kNotEqual, "Values not equal <LONG>: 2 != 4"},
        {kNotEqual, "Values not equal <LONG>: 1 != 3"}}},
      {"two empty fields", Struct("S", {{"a", nullptr}}), Struct("S", {{"a", nullptr}}), {}},
      {"value against an empty field",
       Struct("S", {{"a", Int(1)}}),
       Struct("S", {{"a", nullptr}}),
       {{kMismatch, "Type mismatch: 1 != <unset>"}}},
  });
}

// Leading pairs of equal scalars or flat records are passed over without a visit. Behind
// an equal nested pair, which is never passed over, every pair is visited, and the report
// must be the same.
TEST(ValueComparatorTest, EqualLeadingRecordsLeaveTheReportAsItWas) {
  using namespace values;
  // Builds a flat record of three fields; score is left open so that rows can vary its value or
  // its kind.
  const auto record = [](long long id, const ValuePtr& score) {
    return Struct("R", {{"id", Int(id)}, {"name", Str("n")}, {"score", score}});
  };
  const ValuePtr same = record(1, Dbl(0.5));
  // The rows hold no expected text. Each is compared with and without a nested pair in front, and
  // the two reports have to match.
  const struct {
    const char* name;
    std::vector<ValuePtr> first;
    std::vector<ValuePtr> second;
  } rows[] = {
      {"all equal", {same, record(2, Dbl(1)), Int(3)}, {same, record(2, Dbl(1)), Int(3)}},
      {"doubles within the tolerance", {record(1, Dbl(1))}, {record(1, Dbl(1 + 1e-9))}},
      {"payloads differ after equal records",
       {same, same, record(3, Dbl(1)), same, record(5, Dbl(1))},
       {same, same, record(3, Dbl(2)), same, record(6, Dbl(1))}},
      {"scalars differ after equal records",
       {same, Int(1), Str("a"), Int(2)},
       {same, Int(1), Str("b"), Int(3)}},
      {"kinds differ", {same, record(1, Int(1))}, {same, record(1, Dbl(1))}},
      // Alike in their bits, not in their kinds.
      {"zero against zero", {same, record(1, Int(0)), Int(0)}, {same, record(1, Dbl(0)), Dbl(0)}},
      {"names differ", {same, same}, {same, Struct("Q", {{"id", Int(1)}})}},
      {"field names differ",
       {same, Struct("R", {{"a", Int(1)}})},
       {same, Struct("R", {{"b", Int(1)}})}},
      {"field counts differ",
       {same, Struct("R", {{"a", Int(1)}})},
       {same, Struct("R", {{"a", Int(1)}, {"b", Int(2)}})}},
      {"structure against error",
       {same, Struct("R", {{"a", Int(1)}})},
       {same, Error("R", {{"a", Int(2)}})}},
      {"empty fields and elements",
       {same, Struct("R", {{"a", nullptr}}), nullptr, Struct("R", {{"a", Int(1)}})},
       {same, Struct("R", {{"a", nullptr}}), nullptr, Struct("R", {{"a", nullptr}})}},
      {"optional fields set against unset",
       {same, Struct("R", {{"a", Unset()}, {"b", Opt(Int(1))}}), Struct("R", {{"a", Unset()}})},
       {same, Struct("R", {{"a", Unset()}, {"b", Opt(Int(1))}}),
        Struct("R", {{"a", Opt(Int(1))}})}},
      {"optional contents differ",
       {same, Struct("R", {{"a", Opt(Int(1))}}), Struct("R", {{"a", Opt(nullptr)}})},
       {same, Struct("R", {{"a", Opt(Int(2))}}), Struct("R", {{"a", Opt(nullptr)}})}},
      {"empty optional contents",
       {same, Struct("R", {{"a", Opt(nullptr)}}), Struct("R", {{"a", Opt(Int(1))}})},
       {same, Struct("R", {{"a", Opt(nullptr)}}), Struct("R", {{"a", Opt(Int(2))}})}},
      {"a container field",
       {same, Struct("R", {{"a", List({Int(1)})}}), record(2, Dbl(1))},
       {same, Struct("R", {{"a", List({Int(2)})}}), record(2, Dbl(3))}},
  };
  // Returns the reports as "id|text" strings, which can be compared as one vector. The argument
  // mode is there just for its type, which decltype reads to pick the comparator.
  const auto compare = [](auto mode, const std::vector<ValuePtr>& first,
                          const std::vector<ValuePtr>& second, bool behind_nested) {
    // A list of a list of 0, put on both sides as the same object. It is equal, so it adds no
    // message of its own and the reports of the two runs stay comparable.
    const ValuePtr nested = List({List({Int(0)})});
    const auto list = [&](const std::vector<ValuePtr>& elements) {
      auto value = ListValue::GetInstance();
      if (behind_nested) {
        value->push_back(nested);
      }
      value->insert(value->end(), elements.begin(), elements.end());
      return ValuePtr(value);
    };
    std::list<Kest::BaseMessage> messages;
    ValueComparator<decltype(mode)>::Compare(list(first), list(second), messages);
    std::vector<std::string> texts;
    for (const auto& message : messages) {
      texts.push_back(message.id + "|" + message.default_message);
    }
    return texts;
  };
  // Both modes run, because names and kinds that one lets pass are reported in the other, as in
  // the rows with R against Q and structure against error.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(compare(CompModeLoose(), row.first, row.second, false),
              compare(CompModeLoose(), row.first, row.second, true));
    EXPECT_EQ(compare(CompModeStrict(), row.first, row.second, false),
              compare(CompModeStrict(), row.first, row.second, true));
  }
  // Behind the equal records, the first unequal one reports and drops the rest.
  RunCases({{"the first unequal record behind equal ones",
             List({same, same, record(3, Dbl(1)), record(4, Dbl(1))}),
             List({same, same, record(3, Dbl(2)), record(5, Dbl(1))}),
             {{kNotEqual, "Values not equal <DOUBLE>: 1.000000 != 2.000000"}}}});
}

TEST(ValueComparatorTest, ModesDifferInKindsAndNames) {
  using namespace values;
  // One structure and three variants: another kind, another kind with another payload, and another
  // name. Loose mode takes structure and error for the same kind and ignores names, but it still
  // compares fields, hence 1 != 2. Strict mode stops at the kind or the name. A list against a
  // structure is a mismatch in either mode.
  const ValuePtr structure = Struct("S", {{"a", Int(1)}});
  const ValuePtr error = Error("E", {{"a", Int(1)}});
  const ValuePtr error_other_field = Error("E", {{"a", Int(2)}});
  const ValuePtr renamed = Struct("T", {{"a", Int(1)}});
  RunCases({
      {"structure against error", structure, error, {}, Modes::LooseOnly},
      {"structure against error",
       structure,
       error,
       {{kMismatch, "Type mismatch: " + structure->ToString() + " != " + error->ToString()}},
       Modes::StrictOnly},
      {"error against structure", error, structure, {}, Modes::LooseOnly},
      {"structure against error, fields still compared",
       structure,
       error_other_field,
       {{kNotEqual, "Values not equal <LONG>: 1 != 2"}},
       Modes::LooseOnly},
      {"different names", structure, renamed, {}, Modes::LooseOnly},
      {"different names",
       structure,
       renamed,
       {{kNames, "Struct names not equal: {{ S : { a : 1, } }}  != {{ T : { a : 1, } }} "}},
       Modes::StrictOnly},
      {"the mode holds below the root", List({structure}), List({renamed}), {}, Modes::LooseOnly},
      {"the mode holds below the root",
       List({structure}),
       List({renamed}),
       {{kNames, "Struct names not equal: {{ S : { a : 1, } }}  != {{ T : { a : 1, } }} "}},
       Modes::StrictOnly},
      {"structure against list",
       structure,
       List({}),
       {{kMismatch, "Type mismatch: {{ S : { a : 1, } }}  != [ ] "}}},
  });
}

TEST(ValueComparatorTest, EmptyRootsAddNoMessage) {
  const std::shared_ptr<const DataValue> value = IntegerValue::GetInstance(1);
  ExpectNullRootRule(value, &ValueComparator<CompModeLoose>::Compare);
  ExpectNullRootRule(value, &ValueComparator<CompModeStrict>::Compare);
}

TEST(ValueComparatorTest, MessagesAlreadyInTheListStayAndDoNotCount) {
  using namespace values;
  // One list goes through both comparisons. A comparator that read its result off the size of the
  // list would call the first pair unequal because of the earlier message.
  std::list<Kest::BaseMessage> messages;
  messages.emplace_back("earlier", "Earlier");
  EXPECT_TRUE(ValueComparator<CompModeStrict>::Compare(Int(1), Int(1), messages));
  EXPECT_FALSE(ValueComparator<CompModeStrict>::Compare(Int(1), Int(2), messages));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.front().id, "earlier");
  EXPECT_EQ(messages.back().id, kNotEqual);
}

TEST(ValueComparatorTest, MessagesCarryTheirArgumentsInOrder) {
  using namespace values;
  // The two differ in name and in field, yet the names row expects one message: the structure
  // names are settled first and the missing field goes unreported.
  const ValuePtr s = Struct("S", {{"b", Int(1)}});
  const ValuePtr t = Struct("T", {{"c", Int(1)}});
  const struct {
    const char* name;
    ValuePtr first;
    ValuePtr second;
    // The arguments stand in the order in which the text uses them: the kind first for unequal
    // values, the field name first for a missing field, then the two sides.
    std::list<std::string> args;
  } rows[] = {
      {"type mismatch", Int(1), Str("1"), {"1", "1"}},
      {"values not equal", Bool(true), Bool(false), {"BOOLEAN", "1", "0"}},
      {"sizes", List({}), List({Int(1)}), {"[ ] ", "[ 1, ] "}},
      {"names", s, t, {s->ToString(), t->ToString()}},
      {"missing field",
       s,
       Struct("S", {{"c", Int(1)}}),
       {"b", s->ToString(), "{{ S : { c : 1, } }} "}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::list<Kest::BaseMessage> messages;
    EXPECT_FALSE(ValueComparator<CompModeStrict>::Compare(row.first, row.second, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().args, row.args);
  }
}

TEST(ValueComparatorTest, DeepNestingCostsNoNativeStack) {
  using namespace values;
  // Three chains of 200000 lists with nothing shared between them, so the comparison has to go
  // down through each level to the 1 or 2 at the bottom.
  auto first = Nest(kDeepNesting, Int(1), &ListAround);
  auto same = Nest(kDeepNesting, Int(1), &ListAround);
  auto other = Nest(kDeepNesting, Int(2), &ListAround);
  std::list<Kest::BaseMessage> messages;
  EXPECT_TRUE(ValueComparator<CompModeStrict>::Compare(first.back(), same.back(), messages));
  EXPECT_FALSE(ValueComparator<CompModeLoose>::Compare(first.back(), other.back(), messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().default_message, "Values not equal <LONG>: 1 != 2");
  // Has to come before the vectors go out of scope, where the order of release would be left to
  // the vector.
  ReleaseOutermostFirst(first);
  ReleaseOutermostFirst(same);
  ReleaseOutermostFirst(other);
}

TEST(DefinitionComparatorTest, LeafKindsCompareByKindCode) {
  using namespace definitions;
  // The kind decides, not the printed text: void and opaque both print VOID and still mismatch. A
  // string and a one-of count as the same kind in either order, and predicates are not compared,
  // so OneOf("a") equals OneOf("b").
  RunCases({
      {"two integers", Int(), Int(), {}},
      {"integer against double", Int(), Dbl(), {{kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"void against opaque, which print alike",
       Void(),
       Opaque(),
       {{kMismatch, "Type mismatch: VOID != VOID"}}},
      {"blob against secret", Blob(), Secret(), {{kMismatch, "Type mismatch: BLOB != SECRET"}}},
      {"boolean against structure",
       Bool(),
       Struct("S"),
       {{kMismatch, "Type mismatch: BOOLEAN != {sd{ S : { } }} "}}},
      {"string against one-of", Str(), OneOf("a"), {}},
      {"one-of against string", OneOf("a"), Str(), {}},
      {"one-ofs with different predicates", OneOf("a"), OneOf("b"), {}},
      {"one-of against integer",
       OneOf("a"),
       Int(),
       {{kMismatch, "Type mismatch: STRING != INTEGER"}}},
  });
}

TEST(DefinitionComparatorTest, ContainersCompareTheirElements) {
  using namespace definitions;
  // The containers' own kinds have to match before their elements are compared. The message names
  // the innermost pair that differs: lists of lists of integer and of double report INTEGER !=
  // DOUBLE. Two null elements are equal, and a single null prints as <unset>.
  RunCases({
      {"equal lists", List(Opt(Str())), List(Opt(Str())), {}},
      {"innermost elements differ",
       List(List(Int())),
       List(List(Dbl())),
       {{kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"list against optional",
       List(Int()),
       Opt(Int()),
       {{kMismatch, "Type mismatch: LIST[INTEGER] != OPTIONAL<INTEGER>"}}},
      {"optional against its element",
       Opt(Int()),
       Int(),
       {{kMismatch, "Type mismatch: OPTIONAL<INTEGER> != INTEGER"}}},
      {"two empty elements", Opt(nullptr), Opt(nullptr), {}},
      {"empty element against one",
       List(nullptr),
       List(Int()),
       {{kMismatch, "Type mismatch: <unset> != INTEGER"}}},
      {"element against an empty one",
       List(Int()),
       List(nullptr),
       {{kMismatch, "Type mismatch: INTEGER != <unset>"}}},
  });
}

TEST(DefinitionComparatorTest, UnionCasesCompareTagThenElement) {
  using namespace definitions;
  // The case of a tag counts, and a difference such as kind against Kind ends the pair before its
  // elements are looked at. Against a plain optional the tag plays no part: the two kinds are
  // interchangeable in either order, and the elements alone decide.
  RunCases({
      {"same tag and element", UnionCase(Int(), "kind"), UnionCase(Int(), "kind"), {}},
      {"tags differ: elements not compared",
       UnionCase(Int(), "kind"),
       UnionCase(Dbl(), "Kind"),
       {{kMismatch, "Type mismatch: OPTIONAL != OPTIONAL"}}},
      {"same tag, elements differ",
       UnionCase(Int(), "kind"),
       UnionCase(Dbl(), "kind"),
       {{kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"optional against union case", Opt(Int()), UnionCase(Int(), "kind"), {}},
      {"union case against optional", UnionCase(Int(), "kind"), Opt(Int()), {}},
      {"optional against union case, elements differ",
       Opt(Int()),
       UnionCase(Dbl(), "kind"),
       {{kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"union case against optional, elements differ",
       UnionCase(Int(), "kind"),
       Opt(Dbl()),
       {{kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"union case against list",
       UnionCase(Int(), "kind"),
       List(Int()),
       {{kMismatch, "Type mismatch: OPTIONAL != LIST[INTEGER]"}}},
  });
}

TEST(DefinitionComparatorTest, CompoundsCompareNameCountAndFields) {
  using namespace definitions;
  // Two maps with the same fields added in opposite orders; the order of adding must not show in
  // the result.
  DefinitionFieldMap forward;
  forward.emplace("x", Int());
  forward.emplace("y", Dbl());
  DefinitionFieldMap backward;
  backward.emplace("y", Dbl());
  backward.emplace("x", Int());
  // Names are settled first: S against T gives one message although field a differs as well. The
  // field walk then takes the same steps as for values: in {a, b, d} against {b, c, d}, b is found
  // out of step and compared as INTEGER != DOUBLE before a turns out to be missing.
  RunCases({
      {"fields added in other orders", Struct("P", forward), Struct("P", backward), {}},
      {"different names: fields not visited",
       Struct("S", {{"a", Int()}}),
       Struct("T", {{"a", Dbl()}}),
       {{kNames,
         "Struct names not equal: {sd{ S : { a : INTEGER, } }}  != "
         "{sd{ T : { a : DOUBLE, } }} "}}},
      {"error names",
       Error("E"),
       Error("F"),
       {{kNames, "Struct names not equal: {ed{ E : { } }}  != {ed{ F : { } }} "}}},
      {"extra field",
       Struct("S", {{"a", Int()}, {"b", Int()}}),
       Struct("S", {{"a", Int()}, {"b", Int()}, {"c", Int()}}),
       {{kSizes,
         "Values not equal size: {sd{ S : { a : INTEGER, b : INTEGER, } }}  != "
         "{sd{ S : { a : INTEGER, b : INTEGER, c : INTEGER, } }} "}}},
      {"missing field ends the walk",
       Struct("S", {{"a", Int()}, {"b", Int()}}),
       Struct("S", {{"a", Dbl()}, {"c", Int()}}),
       {{kMissing,
         "Missing struct field[b]: {sd{ S : { a : INTEGER, b : INTEGER, } }} ,"
         "{sd{ S : { a : DOUBLE, c : INTEGER, } }} "}}},
      {"a name found out of step is compared, and the walk goes on",
       Struct("S", {{"a", Int()}, {"b", Int()}, {"d", Int()}}),
       Struct("S", {{"b", Dbl()}, {"c", Int()}, {"d", Int()}}),
       {{kMismatch, "Type mismatch: INTEGER != DOUBLE"},
        {kMissing,
         "Missing struct field[a]: {sd{ S : { a : INTEGER, b : INTEGER, d : INTEGER, } }} ,"
         "{sd{ S : { b : DOUBLE, c : INTEGER, d : INTEGER, } }} "}}},
      {"optional field against plain field",
       Struct("S", {{"a", Opt(Int())}}),
       Struct("S", {{"a", Int()}}),
       {{kMismatch, "Type mismatch: OPTIONAL<INTEGER> != INTEGER"}}},
      {"structure against error",
       Struct("S"),
       Error("S"),
       {{kMismatch, "Type mismatch: {sd{ S : { } }}  != {ed{ S : { } }} "}}},
      {"two empty field definitions",
       Struct("S", {{"a", nullptr}}),
       Struct("S", {{"a", nullptr}}),
       {}},
      {"empty field definition against one",
       Struct("S", {{"a", nullptr}}),
       Struct("S", {{"a", Int()}}),
       {{kMismatch, "Type mismatch: <unset> != INTEGER"}}},
  });
}

TEST(DefinitionComparatorTest, DynamicCompoundsCompareTheirFieldMaps) {
  using namespace definitions;
  // Dynamic compounds have no names to compare, so kind, field count and fields decide. They print
  // as the bare class name, which is why some messages show the same text on both sides.
  RunCases({
      {"two empty dynamic structures", DynS(), DynS(), {}},
      {"dynamic structure against dynamic error",
       DynS(),
       DynE(),
       {{kMismatch, "Type mismatch: DynamicStructureDefinition != DynamicErrorDefinition"}}},
      {"field definitions differ",
       DynS({{"a", Int()}}),
       DynS({{"a", Dbl()}}),
       {{kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"field names differ",
       DynE({{"a", Int()}}),
       DynE({{"b", Int()}}),
       {{kMissing, "Missing struct field[a]: DynamicErrorDefinition,DynamicErrorDefinition"}}},
      {"field counts differ",
       DynE({{"a", Int()}}),
       DynE(),
       {{kSizes, "Values not equal size: DynamicErrorDefinition != DynamicErrorDefinition"}}},
      {"dynamic structure against structure",
       DynS(),
       Struct("_dynS"),
       {{kMismatch, "Type mismatch: DynamicStructureDefinition != {sd{ _dynS : { } }} "}}},
  });
}

TEST(DefinitionComparatorTest, FieldWalkReportsInDescendingOrderAndClearsTheQueue) {
  using namespace definitions;
  // Leaf fields are compared during the walk from c down to a, while lists are queued. In the
  // first row b is queued after c reports and dropped when a reports. In the second a is equal, so
  // b survives and runs. In the third b and a are both queued after c; a runs first and its report
  // drops b.
  RunCases({
      {"leaf fields report during the walk, queued ones are dropped",
       Struct("S", {{"a", Int()}, {"b", List(Int())}, {"c", Dbl()}}),
       Struct("S", {{"a", Str()}, {"b", List(Dbl())}, {"c", Bool()}}),
       {{kMismatch, "Type mismatch: DOUBLE != BOOLEAN"},
        {kMismatch, "Type mismatch: INTEGER != STRING"}}},
      {"a field queued after the last report still runs",
       Struct("S", {{"a", Int()}, {"b", List(Int())}, {"c", Dbl()}}),
       Struct("S", {{"a", Int()}, {"b", List(Dbl())}, {"c", Bool()}}),
       {{kMismatch, "Type mismatch: DOUBLE != BOOLEAN"},
        {kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
      {"queued fields run smallest name first; its report drops the rest",
       Struct("S", {{"a", List(Int())}, {"b", List(Blob())}, {"c", Str()}}),
       Struct("S", {{"a", List(Dbl())}, {"b", List(Secret())}, {"c", Int()}}),
       {{kMismatch, "Type mismatch: STRING != INTEGER"},
        {kMismatch, "Type mismatch: INTEGER != DOUBLE"}}},
  });
}

TEST(DefinitionComparatorTest, ReferencesCompareByNameAndResolvability) {
  using namespace definitions;
  // Struct() returns the base pointer, whereas RefTo needs the structure type; the factory makes a
  // StructDefinition, so the static cast holds. Two separate objects of one name show that
  // identity does not count.
  const auto target = std::static_pointer_cast<const StructDefinition>(Struct("Node"));
  const auto twin = std::static_pointer_cast<const StructDefinition>(Struct("Node"));
  // Outlives the structure it refers to: the block below holds the last pointer to gone, so at its
  // end the reference is left with a name and no target.
  DefinitionPtr released;
  {
    const auto gone = std::static_pointer_cast<const StructDefinition>(Struct("Node"));
    released = RefTo(gone);
  }
  constexpr char kRefMismatch[] = "Type mismatch: StructRefDefinition != StructRefDefinition";
  // The name and whether a side still resolves decide. References to two distinct structures of
  // one name are equal, and a reference that was never given a target equals one whose target has
  // gone. One that resolves against one that does not is a mismatch, in either order.
  RunCases({
      {"both resolved, to distinct structures", RefTo(target), RefTo(twin), {}},
      {"resolved against released", RefTo(target), released, {{kMismatch, kRefMismatch}}},
      {"released against resolved", released, RefTo(target), {{kMismatch, kRefMismatch}}},
      {"two dangling references", Ref("Node"), released, {}},
      {"different names", Ref("Node"), Ref("Other"), {{kMismatch, kRefMismatch}}},
      {"reference against the structure",
       RefTo(target),
       target,
       {{kMismatch, "Type mismatch: StructRefDefinition != {sd{ Node : { } }} "}}},
      {"recursive structures", RecursiveNode(Int()), RecursiveNode(Int()), {}},
      {"recursive structures that differ",
       RecursiveNode(Int()),
       RecursiveNode(Str()),
       {{kMismatch, "Type mismatch: INTEGER != STRING"}}},
  });
}

TEST(DefinitionComparatorTest, SameObjectOnBothSidesIsEqual) {
  using namespace definitions;
  // Recursion through a reference, with a list and a union case in the payload. Unlike the cycles
  // made of owning pointers further down, it is equal to itself.
  const DefinitionPtr node = RecursiveNode(List(UnionCase(Int(), "kind")));
  std::list<Kest::BaseMessage> messages;
  EXPECT_TRUE(DefinitionComparator::Compare(node, node, messages));
  EXPECT_TRUE(messages.empty());
}

TEST(DefinitionComparatorTest, EmptyRootsAddNoMessage) {
  const std::shared_ptr<const DataDefinition> definition = IntegerDefinition::GetInstance();
  ExpectNullRootRule(definition, &DefinitionComparator::Compare);
  // The lambda calls the form of DataDefinition::Compare that takes messages, so that the null
  // rule is checked through this entry as well; the two-argument form follows below.
  ExpectNullRootRule(definition, [](const std::shared_ptr<const DataDefinition>& first,
                                    const std::shared_ptr<const DataDefinition>& second,
                                    std::list<Kest::BaseMessage>& messages) {
    return DataDefinition::Compare(first, second, messages);
  });
  EXPECT_TRUE(DataDefinition::Compare(nullptr, nullptr));
  EXPECT_FALSE(DataDefinition::Compare(definition, nullptr));
}

TEST(DefinitionComparatorTest, DataDefinitionCompareForwards) {
  using namespace definitions;
  std::list<Kest::BaseMessage> messages;
  messages.emplace_back("earlier", "Earlier");
  EXPECT_TRUE(DataDefinition::Compare(List(Int()), List(Int()), messages));
  EXPECT_FALSE(DataDefinition::Compare(List(Int()), List(Dbl()), messages));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.front().id, "earlier");
  EXPECT_EQ(messages.back().args, (std::list<std::string>{"INTEGER", "DOUBLE"}));
  // Without a list the messages are given up and the result alone remains.
  EXPECT_TRUE(DataDefinition::Compare(Struct("S", {{"a", Int()}}), Struct("S", {{"a", Int()}})));
  EXPECT_FALSE(DataDefinition::Compare(Int(), Dbl()));
}

TEST(DefinitionComparatorTest, MessagesCarryTheirArgumentsInOrder) {
  using namespace definitions;
  // The base of the rows. The next three change its name, its field name and its field count, so
  // each row sets off one kind of message.
  const DefinitionPtr s = Struct("S", {{"b", Int()}});
  const DefinitionPtr t = Struct("T", {{"b", Int()}});
  const DefinitionPtr c = Struct("S", {{"c", Int()}});
  const DefinitionPtr wider = Struct("S", {{"b", Int()}, {"c", Int()}});
  const struct {
    const char* name;
    DefinitionPtr first;
    DefinitionPtr second;
    std::list<std::string> args;
  } rows[] = {
      {"names", s, t, {s->ToString(), t->ToString()}},
      {"sizes", s, wider, {s->ToString(), wider->ToString()}},
      {"missing field", s, c, {"b", s->ToString(), c->ToString()}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::list<Kest::BaseMessage> messages;
    EXPECT_FALSE(DefinitionComparator::Compare(row.first, row.second, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().args, row.args);
  }
}

TEST(DefinitionComparatorTest, DeepNestingCostsNoNativeStack) {
  using namespace definitions;
  auto first = Nest(kDeepNesting, Int(), &List);
  auto same = Nest(kDeepNesting, Int(), &List);
  auto other = Nest(kDeepNesting, Dbl(), &List);
  std::list<Kest::BaseMessage> messages;
  EXPECT_TRUE(DefinitionComparator::Compare(first.back(), same.back(), messages));
  EXPECT_FALSE(DefinitionComparator::Compare(first.back(), other.back(), messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().default_message, "Type mismatch: INTEGER != DOUBLE");
  ReleaseOutermostFirst(first);
  ReleaseOutermostFirst(same);
  ReleaseOutermostFirst(other);
}

// Definitions that contain themselves can only be built by assigning one definition over
// another; the tests break their cycles again so that nothing leaks. A comparison that
// never ended would hang, so the comparisons run in a child process under an alarm, which
// prints what it found.
struct CycleRow {
  const char* name;
  definitions::DefinitionPtr first;
  definitions::DefinitionPtr second;
  const char* text;
};

template <std::size_t N>
void ExpectEachEndsWithOneMismatch(const CycleRow (&rows)[N]) {
  // A hang is cut off by the alarm signal after ten seconds, and death by a signal is no exit with
  // code 0, so it fails the check. The empty pattern puts no condition on what the child writes.
  EXPECT_EXIT(
      {
        alarm(10);
        for (const auto& row : rows) {
          std::list<Kest::BaseMessage> messages;
          const bool equal = DefinitionComparator::Compare(row.first, row.second, messages);
          if (equal || messages.size() != 1 || messages.front().id != kMismatch ||
              messages.front().default_message != row.text) {
            std::fprintf(stderr, "%s: %s, %zu messages, first \"%s\"\n", row.name,
                         equal ? "equal" : "unequal", messages.size(),
                         messages.empty() ? "" : messages.front().default_message.c_str());
            std::_Exit(1);
          }
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(DefinitionComparatorDeathTest, SelfContainingDefinitionsEndWithOneReport) {
  using namespace definitions;
  // An object has to exist before it can hold itself, so an empty optional is made first. Then one
  // that points to it is copied over it, and its element is now itself. From here on it owns
  // itself, and letting go of the pointer would not free it.
  auto optional = OptionalDefinition::GetInstance(nullptr);
  *optional = *OptionalDefinition::GetInstance(optional);
  // Same shape in a separate object, so that a cycle has to be noticed even where the two sides
  // are not the same pointer.
  auto twin = OptionalDefinition::GetInstance(nullptr);
  *twin = *OptionalDefinition::GetInstance(twin);
  auto list = ListDefinition::GetInstance(nullptr);
  *list = *ListDefinition::GetInstance(list);
  auto unionCase = UnionCaseDefinition::GetInstance(nullptr, "kind", nullptr);
  *unionCase = UnionCaseDefinition(unionCase, "kind", nullptr);
  // optional -> list -> optional.
  auto outer = OptionalDefinition::GetInstance(nullptr);
  // Made while outer is still empty, but it holds the object and not a copy of its content, so the
  // assignment below closes the loop through both.
  auto inner = ListDefinition::GetInstance(outer);
  *outer = *OptionalDefinition::GetInstance(inner);

  // No cycle here compares equal, not even with itself: going round ends in a single mismatch.
  // Messages give the bare kind, OPTIONAL rather than OPTIONAL<...>. A finite side can end it
  // earlier: in the last row the self-containing list meets a list of lists of double, then a list
  // of double, then the double itself, hence LIST != DOUBLE.
  const CycleRow rows[] = {
      {"optional against itself", optional, optional, "Type mismatch: OPTIONAL != OPTIONAL"},
      {"optional against its twin", optional, twin, "Type mismatch: OPTIONAL != OPTIONAL"},
      {"optional against one more level of itself", optional, Opt(optional),
       "Type mismatch: OPTIONAL != OPTIONAL"},
      {"list against itself", list, list, "Type mismatch: LIST != LIST"},
      {"union case against itself", unionCase, unionCase, "Type mismatch: OPTIONAL != OPTIONAL"},
      {"union case against the optional", unionCase, optional,
       "Type mismatch: OPTIONAL != OPTIONAL"},
      {"two-step cycle against itself", outer, outer, "Type mismatch: LIST != LIST"},
      {"inside structures", Struct("S", {{"a", list}}), Struct("S", {{"a", list}}),
       "Type mismatch: LIST != LIST"},
      {"against a plain optional: texts by kind", optional, Opt(Int()),
       "Type mismatch: OPTIONAL != INTEGER"},
      {"against a list of lists", Opt(list), Opt(List(List(Dbl()))),
       "Type mismatch: LIST != DOUBLE"},
  };
  // The cycles have to stay whole until this returns. Each is then broken by copying an empty
  // definition over it, which drops the pointer that leads back.
  ExpectEachEndsWithOneMismatch(rows);
  *optional = *OptionalDefinition::GetInstance(nullptr);
  *twin = *OptionalDefinition::GetInstance(nullptr);
  *list = *ListDefinition::GetInstance(nullptr);
  *unionCase = UnionCaseDefinition(nullptr, "kind", nullptr);
  *outer = *OptionalDefinition::GetInstance(nullptr);
}

// The same as above for definitions that contain themselves through a field, straight or
// through an optional, list or another compound; the cycles are broken again afterwards.
TEST(DefinitionComparatorDeathTest, DefinitionsContainingThemselvesThroughFieldsEnd) {
  using namespace definitions;
  // A structure cannot name itself in its own field map while it is being made, so it starts
  // without fields and is then overwritten in place.
  auto node = StructDefinition::GetInstance("n", {});
  *node = *StructDefinition::GetInstance("n", {{"next", node}});
  auto twin = StructDefinition::GetInstance("n", {});
  *twin = *StructDefinition::GetInstance("n", {{"next", twin}});
  // The loop passes through an optional here, and an integer field stands beside it, which a
  // finite structure can match.
  auto chain = StructDefinition::GetInstance("n", {});
  *chain = *StructDefinition::GetInstance("n", {{"next", Opt(chain)}, {"value", Int()}});
  auto error = ErrorDefinition::GetInstance("e", {});
  *error = *ErrorDefinition::GetInstance("e", {{"causes", List(error)}});
  // A dynamic structure has no name, so its loop rests on the field map alone, and the message
  // shows the class name.
  auto dynamic = DynamicStructureDefinition::GetInstance({});
  *dynamic = *DynamicStructureDefinition::GetInstance({{"more", dynamic}});
  // a -> b -> a, each with a finite field that the walk takes before the cycle.
  auto a = StructDefinition::GetInstance("a", {});
  // Keeps a pointer to the object a, which is filled in place below, so the later fields of a are
  // seen through it as well.
  auto b = StructDefinition::GetInstance("b", {{"then", a}, {"leaf", List(Int())}});
  *a = *StructDefinition::GetInstance("a", {{"then", b}, {"leaf", Str()}});

  // Against the finite unrolling, chain goes one level in step and then meets the integer, hence
  // STRUCTURE != INTEGER. In the last row the b pair has two fields to queue, then and leaf.
  // Queued fields run smallest name first, so leaf reports INTEGER != DOUBLE and drops the cycle
  // through then.
  const CycleRow rows[] = {
      {"structure against itself", node, node, "Type mismatch: STRUCTURE != STRUCTURE"},
      {"structure against its twin", node, twin, "Type mismatch: STRUCTURE != STRUCTURE"},
      {"structure against one more level of itself", node, Struct("n", {{"next", node}}),
       "Type mismatch: STRUCTURE != STRUCTURE"},
      {"through an optional field", chain, chain, "Type mismatch: STRUCTURE != STRUCTURE"},
      {"error through a list field", error, error, "Type mismatch: ERROR != ERROR"},
      {"dynamic structure", dynamic, dynamic,
       "Type mismatch: DynamicStructureDefinition != DynamicStructureDefinition"},
      {"two structures in turn", a, a, "Type mismatch: STRUCTURE != STRUCTURE"},
      {"inside a list", List(a), List(a), "Type mismatch: STRUCTURE != STRUCTURE"},
      {"against a finite unrolling", chain,
       Struct("n", {{"next", Opt(Struct("n", {{"next", Opt(Int())}, {"value", Int()}}))},
                    {"value", Int()}}),
       "Type mismatch: STRUCTURE != INTEGER"},
      {"a difference before the cycle wins", a,
       Struct("a", {{"then", Struct("b", {{"then", a}, {"leaf", List(Dbl())}})}, {"leaf", Str()}}),
       "Type mismatch: INTEGER != DOUBLE"},
  };
  // Of the last pair only a is reset afterwards: once it has lost its fields, nothing leads from
  // it back to b, and b can be freed.
  ExpectEachEndsWithOneMismatch(rows);
  *node = *StructDefinition::GetInstance("n", {});
  *twin = *StructDefinition::GetInstance("n", {});
  *chain = *StructDefinition::GetInstance("n", {});
  *error = *ErrorDefinition::GetInstance("e", {});
  *dynamic = *DynamicStructureDefinition::GetInstance({});
  *a = *StructDefinition::GetInstance("a", {});
}

// A definition met twice on different branches is no cycle: sharing stays equal.
TEST(DefinitionComparatorTest, SharedFieldDefinitionsAreNoCycle) {
  using namespace definitions;
  const DefinitionPtr shared = Struct("T", {{"x", Int()}});
  const DefinitionPtr twice = Struct("S", {{"a", shared}, {"b", shared}, {"c", Opt(shared)}});
  // One T serves as three fields of twice. This structure takes twice two times and T once more,
  // so T is reached along seven paths.
  const DefinitionPtr nested = Struct("U", {{"p", twice}, {"q", List(twice)}, {"r", shared}});
  for (const auto& definition : {twice, nested}) {
    std::list<Kest::BaseMessage> messages;
    // A check that marked definitions as seen and kept the mark after leaving them would take
    // these for cycles and report them.
    EXPECT_TRUE(DefinitionComparator::Compare(definition, definition, messages));
    EXPECT_TRUE(messages.empty());
  }
}

}  // namespace
