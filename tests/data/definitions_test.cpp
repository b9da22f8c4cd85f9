/*
 * Checks the definition objects that describe data types: how they are made, owned, named,
 * compared and destroyed. Table-driven tests run the factories through plain function pointers and
 * compare the type code and text of the result. The composite tests build structures, lists,
 * optionals and references and look at which object holds which, since a structure reference must
 * not keep its target alive. The predicate tests cover definitions that carry a callable,
 * including one that drops the last owner of its own definition during the check. That last test
 * passes its state through two namespace-scope pointers.
 */
#include <kest/data/definitions.hpp>
#include <kest/foundation/date_time.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Kest::Data;

using DefinitionFactory = std::shared_ptr<DataDefinition> (*)();

// One row of a factory table. A plain function pointer is enough for `make`, so the same row type
// serves both `Make<...>` and `DataDefinition::Create<...>`.
struct KindCase {
  const char* label;
  DefinitionFactory make;
  // Holds the DataType constant as an integer; the loops wrap it again as `DataType(c.code)` to
  // compare it with `type()`.
  std::uint32_t code;
  const char* text;
};

// Adapts a concrete factory to DefinitionFactory. A pointer to a function returning
// `shared_ptr<IntegerDefinition>` does not convert to one returning `shared_ptr<DataDefinition>`,
// so the conversion to the base pointer happens here, on return.
template <typename Definition>
std::shared_ptr<DataDefinition> Make() {
  return Definition::GetInstance();
}

TEST(ScalarDefinitionTest, FactoriesGiveNewObjectsOfTheirKind) {
  // The opaque row shows that type and text are separate facts: its type is OPAQUE while its text
  // is the same "VOID" as that of the void definition.
  const KindCase cases[] = {
      {"void", &Make<VoidDefinition>, DataType::VOID, "VOID"},
      {"opaque", &Make<OpaqueDefinition>, DataType::OPAQUE, "VOID"},
      {"integer", &Make<IntegerDefinition>, DataType::LONG, "INTEGER"},
      {"double", &Make<DoubleDefinition>, DataType::DOUBLE, "DOUBLE"},
      {"boolean", &Make<BooleanDefinition>, DataType::BOOLEAN, "BOOLEAN"},
      {"blob", &Make<BlobDefinition>, DataType::BINARY, "BLOB"},
      {"string", &Make<StringDefinition>, DataType::STRING, "STRING"},
      {"secret", &Make<SecretDefinition>, DataType::SECRET, "SECRET"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::shared_ptr<DataDefinition> first = c.make();
    const std::shared_ptr<DataDefinition> second = c.make();
    // Both objects are alive here, so different addresses prove that the factory made two objects
    // and did not hand out a shared one.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->type(), DataType(c.code));
    EXPECT_EQ(second->type(), DataType(c.code));
    EXPECT_EQ(first->ToString(), c.text);
  }
}

TEST(ScalarDefinitionTest, CreateMapsEachNativeType) {
  // Several native types may lead to one kind: `void` and `Kest::Void` both give VOID, and
  // `DateTime` gives a plain STRING definition, so the mapping cannot be reversed from the
  // definition alone.
  const KindCase cases[] = {
      {"void", &DataDefinition::Create<void>, DataType::VOID, "VOID"},
      {"Kest::Void", &DataDefinition::Create<Kest::Void>, DataType::VOID, "VOID"},
      {"long long", &DataDefinition::Create<long long>, DataType::LONG, "INTEGER"},
      {"double", &DataDefinition::Create<double>, DataType::DOUBLE, "DOUBLE"},
      {"bool", &DataDefinition::Create<bool>, DataType::BOOLEAN, "BOOLEAN"},
      {"blob", &DataDefinition::Create<std::vector<unsigned char>>, DataType::BINARY, "BLOB"},
      {"std::string", &DataDefinition::Create<std::string>, DataType::STRING, "STRING"},
      {"SecretString", &DataDefinition::Create<Kest::SecretString>, DataType::SECRET, "SECRET"},
      {"DateTime", &DataDefinition::Create<Kest::DateTime>, DataType::STRING, "STRING"},
      {"Opaque", &DataDefinition::Create<Opaque>, DataType::OPAQUE, "VOID"},
      {"DynamicStructure", &DataDefinition::Create<DynamicStructure>, DataType::DYNAMIC_STRUCTURE,
       "DynamicStructureDefinition"},
      {"DynamicError", &DataDefinition::Create<DynamicError>, DataType::ANY_ERROR,
       "DynamicErrorDefinition"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::shared_ptr<DataDefinition> made = c.make();
    // `made` still owns its object while the second one is created, so the second cannot reuse the
    // address and compare equal by chance.
    EXPECT_NE(made, c.make());
    EXPECT_EQ(made->type(), DataType(c.code));
    EXPECT_EQ(made->ToString(), c.text);
  }
  // The dynamic kinds come with their map of optional fields present.
  const auto dynamic =
      std::dynamic_pointer_cast<DynamicStructureDefinition>(DataDefinition::Create<DynamicStructure>());
  // Stops the test if the cast gave null, because the next line dereferences the pointer.
  ASSERT_TRUE(dynamic);
  EXPECT_TRUE(dynamic->optFields().is_initialized());
}

TEST(DefinitionOwnershipTest, GetPtrSharesTheOwner) {
  const std::shared_ptr<IntegerDefinition> owner = IntegerDefinition::GetInstance();
  // The count is read first and compared relatively, so the test does not depend on how many
  // owners the factory leaves.
  const long before = owner.use_count();
  const std::shared_ptr<DataDefinition> ptr = owner->GetPtr();
  EXPECT_EQ(ptr.get(), owner.get());
  // One more owner on the same count shows that GetPtr joined the existing ownership. A second,
  // separate count over the same object would leave this number unchanged and delete the object
  // twice.
  EXPECT_EQ(owner.use_count(), before + 1);
  // The cast to a const pointer makes the call go through a const object, so GetConstPtr has to be
  // callable there.
  const std::shared_ptr<const DataDefinition> constPtr =
      std::const_pointer_cast<const IntegerDefinition>(owner)->GetConstPtr();
  EXPECT_EQ(constPtr.get(), owner.get());
}

TEST(DefinitionOwnershipTest, UnownedDefinitionsThrowBadWeakPtr) {
  // An object on the stack has no shared owner, so there is nothing for GetPtr to join. It has to
  // throw, because a new shared pointer to a local would later delete stack memory.
  VoidDefinition local;
  EXPECT_THROW(local.GetPtr(), std::bad_weak_ptr);
  EXPECT_THROW(local.GetConstPtr(), std::bad_weak_ptr);
  // The text form does not need an owner.
  EXPECT_EQ(local.ToString(), "VOID");

  const std::shared_ptr<IntegerDefinition> owned = IntegerDefinition::GetInstance();
  // The copy takes over the content but not the ownership link. If the link were copied too,
  // `copy.GetPtr()` would return a pointer to `*owned`, a different object.
  IntegerDefinition copy(*owned);
  EXPECT_THROW(copy.GetPtr(), std::bad_weak_ptr);
  EXPECT_EQ(copy.type(), DataType(DataType::LONG));
}

TEST(DefinitionOwnershipTest, AssignmentKeepsTheTargetsOwnLink) {
  // Both objects have live owners, so a link that was wrongly assigned would still lock without
  // throwing. Only the address comparison below can show it, as `target->GetPtr()` would then
  // yield `source`.
  const std::shared_ptr<IntegerDefinition> source = IntegerDefinition::GetInstance();
  const std::shared_ptr<IntegerDefinition> target = IntegerDefinition::GetInstance();
  *target = *source;
  EXPECT_EQ(target->GetPtr().get(), target.get());
  EXPECT_EQ(source->GetPtr().get(), source.get());

  // Adopting a copy by a shared pointer gives it a link of its own.
  const auto adopted = std::make_shared<IntegerDefinition>(*source);
  EXPECT_EQ(adopted->GetPtr().get(), adopted.get());
}

// ----- composite definitions -----

class StructDefinitionTest : public ::testing::Test {
 protected:
  // Kept as a member so that tests can compare a looked-up field with this very object. It must be
  // declared before `point_`, whose initializer uses it.
  std::shared_ptr<const DataDefinition> x_ = IntegerDefinition::GetInstance();
  // The fields are given as y, then x, on purpose: the tests expect x before y, so an
  // implementation that kept insertion order would fail.
  std::shared_ptr<StructDefinition> point_ =
      StructDefinition::GetInstance("Point", {{"y", DoubleDefinition::GetInstance()}, {"x", x_}});
};

TEST_F(StructDefinitionTest, KeepsFieldsInByteOrder) {
  EXPECT_EQ(point_->type(), DataType(DataType::STRUCTURE));
  EXPECT_EQ(point_->name(), "Point");
  std::vector<std::string> names;
  for (const auto& entry : point_->fields()) {
    names.push_back(entry.first);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"x", "y"}));

  // Byte order puts capitals first: 'B' is 0x42 and 'a' is 0x61, so "B" leads although "a" was
  // given first and would win in a dictionary order.
  const auto mixed = StructDefinition::GetInstance(
      "M", {{"a", StringDefinition::GetInstance()}, {"B", StringDefinition::GetInstance()}});
  EXPECT_EQ(mixed->fields().begin()->first, "B");
}

TEST_F(StructDefinitionTest, FieldFindsOrReportsMissing) {
  std::list<Kest::BaseMessage> messages;
  // Compares pointers, so the lookup has to return the stored definition itself and not an equal
  // copy.
  EXPECT_EQ(point_->field("x", messages), x_);
  EXPECT_TRUE(messages.empty());

  // A missing field is reported in two ways at once: the result is null and one message is
  // appended to the caller's list.
  EXPECT_EQ(point_->field("z", messages), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().id, "kest.data.struct.missing.fields");
  EXPECT_EQ(messages.front().default_message,
            "Missing fields: z, {sd{ Point : { x : INTEGER, y : DOUBLE, } }} ");
  // The two arguments are also kept apart from the finished text. The second one is the
  // structure's own text form, including its trailing blank, which is why the message ends in a
  // blank as well.
  EXPECT_EQ(messages.front().args,
            (std::list<std::string>{"z", "{sd{ Point : { x : INTEGER, y : DOUBLE, } }} "}));

  // Lookup is exact: no case folding.
  EXPECT_EQ(point_->field("X", messages), nullptr);
  // The list held one message already, so a size of 2 shows that a further miss appends and does
  // not replace what the caller has collected.
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_TRUE(point_->HasField("x"));
  EXPECT_FALSE(point_->HasField("X"));
  EXPECT_FALSE(point_->HasField("z"));

  // The requested name is an argument, not part of the template.
  messages.clear();
  // A name that looks like a placeholder must come out unchanged. If inserted text were scanned
  // again for placeholders, "{2}" could be replaced by the structure's text.
  EXPECT_EQ(point_->field("{2}", messages), nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front().default_message,
            "Missing fields: {2}, {sd{ Point : { x : INTEGER, y : DOUBLE, } }} ");
}

TEST_F(StructDefinitionTest, EmptyFieldDefinitionIsAFieldWithoutDefinition) {
  // A null definition is accepted under a field name, so a null result from `field` has two
  // meanings. The message list or HasField tells them apart: here there is no message and HasField
  // is true, while an absent name adds a message.
  const auto holey = StructDefinition::GetInstance("S", {{"a", nullptr}});
  std::list<Kest::BaseMessage> messages;
  EXPECT_EQ(holey->field("a", messages), nullptr);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(holey->HasField("a"));
}

TEST_F(StructDefinitionTest, FactoriesCopyTheirArguments) {
  DefinitionFieldMap fields{{"a", StringDefinition::GetInstance()}};
  const auto first = ErrorDefinition::GetInstance("E", fields);
  // Emptying the caller's map after the first call must not reach into `first`; it still has its
  // one field below, while `second` is built from the now empty map.
  fields.clear();
  const auto second = ErrorDefinition::GetInstance("E", fields);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->fields().size(), 1u);
  EXPECT_EQ(first->type(), DataType(DataType::ERROR));

  // The form without a map gives the same result as passing an empty one.
  const auto nameOnly = ErrorDefinition::GetInstance("E");
  EXPECT_EQ(nameOnly->name(), "E");
  EXPECT_TRUE(nameOnly->fields().empty());
}

TEST(ContainerDefinitionTest, HoldsItsElementUnchecked) {
  const std::shared_ptr<const DataDefinition> element = StringDefinition::GetInstance();
  const auto optional = OptionalDefinition::GetInstance(element);
  const auto list = ListDefinition::GetInstance(element);
  EXPECT_EQ(optional->type(), DataType(DataType::OPTIONAL));
  EXPECT_EQ(list->type(), DataType(DataType::LIST));
  EXPECT_EQ(optional->elementDefinition(), element);
  EXPECT_EQ(list->elementDefinition(), element);
  // The element is shared but the wrapper is not: each of these calls builds a new
  // OptionalDefinition around the same element.
  EXPECT_NE(OptionalDefinition::GetInstance(element), optional);

  // A null element is accepted at construction, and the text form further down has to cope with it
  // too, printing a mark in place of the element's text.
  const auto empty = ListDefinition::GetInstance(nullptr);
  EXPECT_EQ(empty->elementDefinition(), nullptr);
  // An unset element is an empty optional pointer.
  static_assert(std::is_same<decltype(empty->elementDefinition()),
                             Kest::OptionalPtr<const DataDefinition>>::value,
                "");
  EXPECT_EQ(empty->ToString(), "LIST[<unset>]");
}

TEST(StructRefDefinitionTest, TargetFollowsTheStructuresLifetime) {
  // The reference is made before the structure exists, with only a name, because the structure's
  // field needs it. This is how a recursive type is built: make the reference, build the structure
  // around it, then set the target.
  const auto ref = StructRefDefinition::GetInstance("Node");
  EXPECT_EQ(ref->type(), DataType(DataType::STRUCTURE_REF));
  EXPECT_EQ(ref->targetName(), "Node");
  EXPECT_EQ(ref->targetDefinition(), nullptr);

  std::shared_ptr<StructDefinition> node =
      StructDefinition::GetInstance("Node", {{"next", OptionalDefinition::GetInstance(ref)}});
  // Closes the ring node -> optional -> ref -> node. The last link has to be weak; a strong one
  // would keep all three alive after the caller lets go.
  ref->targetDefinition(node);
  EXPECT_EQ(ref->targetDefinition(), node);

  // The reference inside the structure does not keep the structure alive.
  node.reset();
  EXPECT_EQ(ref->targetDefinition(), nullptr);
  EXPECT_EQ(ref->targetName(), "Node");
}

TEST(StructRefDefinitionTest, SettersReplaceTheTargetButNotTheName) {
  const auto ref = StructRefDefinition::GetInstance("A");
  const std::shared_ptr<const StructDefinition> b = StructDefinition::GetInstance("B", {});
  // The target is set through a pointer to StructDefinition here and through a pointer to
  // DataDefinition below. The locals `b` and `other` also serve as owners, since the reference
  // does not keep its target alive.
  ref->targetDefinition(b);
  EXPECT_EQ(ref->targetDefinition(), b);
  // The name comes from construction, so the reference is still called "A" although its target is
  // named "B".
  EXPECT_EQ(ref->targetName(), "A");

  const std::shared_ptr<const DataDefinition> other = ErrorDefinition::GetInstance("C");
  ref->targetDefinition(other);
  EXPECT_EQ(ref->targetDefinition(), other);

  // An empty pointer is a valid argument and clears the target.
  ref->targetDefinition(std::shared_ptr<const DataDefinition>());
  EXPECT_EQ(ref->targetDefinition(), nullptr);
}

TEST(StructRefDefinitionTest, MadeFromAStructure) {
  const std::shared_ptr<const StructDefinition> node = StructDefinition::GetInstance("Node", {});
  // Takes both name and target from the structure, so no separate call to set the target is
  // needed.
  const auto ref = StructRefDefinition::GetInstance(node);
  EXPECT_EQ(ref->targetName(), "Node");
  EXPECT_EQ(ref->targetDefinition(), node);
  EXPECT_NE(StructRefDefinition::GetInstance(node), ref);

  // A null structure does not throw; it gives an empty name and no target.
  const auto fromEmpty = StructRefDefinition::GetInstance(std::shared_ptr<const StructDefinition>());
  EXPECT_EQ(fromEmpty->targetName(), "");
  EXPECT_EQ(fromEmpty->targetDefinition(), nullptr);
}

TEST(DynamicDefinitionTest, FixedNamesAndOptionalFields) {
  const auto structure = DynamicStructureDefinition::GetInstance();
  EXPECT_EQ(structure->type(), DataType(DataType::DYNAMIC_STRUCTURE));
  EXPECT_EQ(structure->name(), "_dynS");
  // An assertion and not an expectation, because the next line dereferences the optional.
  ASSERT_TRUE(structure->optFields().is_initialized());
  EXPECT_TRUE(structure->optFields()->empty());
  EXPECT_TRUE(structure->fields().empty());

  const DefinitionFieldMap map{{"code", IntegerDefinition::GetInstance()}};
  // The name argument has no effect: a dynamic error is called "_dynE" whatever the caller passes,
  // just as a dynamic structure is "_dynS".
  const auto error = DynamicErrorDefinition::GetInstance("Ignored", map);
  EXPECT_EQ(error->type(), DataType(DataType::ANY_ERROR));
  EXPECT_EQ(error->name(), "_dynE");
  ASSERT_TRUE(error->optFields().is_initialized());
  EXPECT_EQ(*error->optFields(), map);
  // Equal addresses show that `fields()` exposes the map inside `optFields()` and not a second
  // copy that could drift from it.
  EXPECT_EQ(&error->fields(), &*error->optFields());
  EXPECT_EQ(DynamicStructureDefinition::GetInstance(map)->fields(), map);
  EXPECT_NE(DynamicErrorDefinition::GetInstance(map), DynamicErrorDefinition::GetInstance(map));
}

// Destroying a deep tree must not take one native call per level: only the root is held
// here, so each level's last owner is the level above it.
TEST(DefinitionLifetimeTest, DeepTreesAreDestroyedWithoutDeepRecursion) {
  // Deep enough to make recursion fail visibly: at 100 bytes a frame, 100000 nested calls need
  // about 10 MB, more than the 8 MB main stack common on Linux.
  const std::size_t depth = 100000;
  // Captured by reference in the table below, so it has to be declared before the table and
  // outlive it.
  const auto always = [](const std::string&) -> boost::logic::tribool { return true; };
  struct Case {
    const char* label;
    // A std::function, because one of the wrappers captures a variable and so cannot be a plain
    // function pointer. The level lets a wrapper choose its kind.
    std::function<std::shared_ptr<const DataDefinition>(std::shared_ptr<const DataDefinition>,
                                                        std::size_t)>
        wrap;
  };
  const Case cases[] = {
      {"optional", [](std::shared_ptr<const DataDefinition> inner,
                      std::size_t) { return OptionalDefinition::GetInstance(inner); }},
      {"every composite kind",
       [&always](std::shared_ptr<const DataDefinition> inner,
                 std::size_t level) -> std::shared_ptr<const DataDefinition> {
         // Changes the kind at each level, so destruction has to pass from one class to the next
         // and cannot rely on a shortcut for equal neighbours. The last level is 99999, and 99999
         // % 6 is 3, so the outermost object is an error definition.
         switch (level % 6) {
           case 0: return OptionalDefinition::GetInstance(inner);
           case 1: return ListDefinition::GetInstance(inner);
           case 2: return StructDefinition::GetInstance("S", {{"a", inner}});
           case 3: return ErrorDefinition::GetInstance("E", {{"a", inner}});
           case 4: return DynamicStructureDefinition::GetInstance({{"a", inner}});
           default: return UnionCaseDefinition::GetInstance(inner, "tag", always);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::shared_ptr<const DataDefinition> root = IntegerDefinition::GetInstance();
    // Watches the innermost definition without owning it; its end tells that destruction went all
    // the way down.
    const std::weak_ptr<const DataDefinition> leaf = root;
    for (std::size_t level = 0; level < depth; ++level) {
      // The new wrapper holds the old root, and the assignment then gives up the test's own hold
      // on it. After each turn only the outermost object is held from outside.
      root = c.wrap(root, level);
    }
    EXPECT_FALSE(leaf.expired());
    root.reset();
    // The leaf must be gone as soon as `reset` returns, so an approach that left part of the tree
    // for later would fail here.
    EXPECT_TRUE(leaf.expired());
  }
}

// ----- predicate definitions -----

TEST(IsOneOfDefinitionTest, ChecksThroughThePredicate) {
  const auto oneOf =
      IsOneOfDefinition::GetInstance([](const std::string& text) { return text == "A" || text == "B"; });
  EXPECT_TRUE(oneOf->Check("A"));
  EXPECT_TRUE(oneOf->Check("B"));
  EXPECT_FALSE(oneOf->Check("C"));
  EXPECT_EQ(oneOf->type(), DataType(DataType::STRING));
  // The predicate shows in neither type nor text; for those, the definition looks like a plain
  // string.
  EXPECT_EQ(oneOf->ToString(), "STRING");
}

TEST(IsOneOfDefinitionTest, EmptyPredicateFailsOnlyWhenChecked) {
  // An empty callable is accepted by the factory, and the error comes from calling it, as
  // std::function does, so it appears at the first Check.
  const auto oneOf = IsOneOfDefinition::GetInstance(IsOneOfDefinition::Predicate());
  EXPECT_THROW(oneOf->Check("A"), std::bad_function_call);

  // The exception of a predicate reaches the caller of Check unchanged. The return type is spelled
  // out because a body that only throws would be deduced as void.
  const auto throwing = IsOneOfDefinition::GetInstance(
      [](const std::string&) -> bool { throw std::runtime_error("host"); });
  EXPECT_THROW(throwing->Check("A"), std::runtime_error);
}

TEST(IsOneOfDefinitionTest, CompareIgnoresPredicates) {
  const auto yes = IsOneOfDefinition::GetInstance([](const std::string&) { return true; });
  const auto no = IsOneOfDefinition::GetInstance([](const std::string&) { return false; });
  // The two predicates give opposite answers for every text and still compare equal, so a true
  // result says nothing about the accepted values.
  EXPECT_TRUE(IsOneOfDefinition::Compare(yes, no));
}

// A callable that counts its own calls, to tell copies of a predicate apart.
struct CountingPredicate {
  // Starts at 0 and is raised before the comparison, so the callable answers true to its first
  // call and false to later ones.
  int calls = 0;
  bool operator()(const std::string&) { return ++calls == 1; }
};

TEST(IsOneOfDefinitionTest, CopiesCopyTheCallable) {
  // Braces are needed: with parentheses this line would declare a function named `original`.
  const IsOneOfDefinition original{CountingPredicate()};
  const IsOneOfDefinition copy(original);
  // Each definition's callable has its own count: both answer their first call.
  EXPECT_TRUE(original.Check("x"));
  // With one callable shared by both definitions this would be call number 2 and give false.
  EXPECT_TRUE(copy.Check("x"));
  EXPECT_FALSE(copy.Check("x"));
  EXPECT_TRUE(IsOneOfDefinition::GetInstance(CountingPredicate())->Check("x"));
}

TEST(UnionCaseDefinitionTest, CheckPassesTheTriboolThrough) {
  // The lambda states `tribool` as its return type, since its branches return different types that
  // could not be deduced together.
  const auto unionCase = UnionCaseDefinition::GetInstance(
      IntegerDefinition::GetInstance(), "kind", [](const std::string& tag) -> boost::logic::tribool {
        if (tag == "int") return true;
        if (tag == "none") return false;
        return boost::logic::indeterminate;
      });
  // A union case reports itself as OPTIONAL, so the type code alone does not distinguish it from
  // an OptionalDefinition.
  EXPECT_EQ(unionCase->type(), DataType(DataType::OPTIONAL));
  EXPECT_EQ(unionCase->ToString(), "OPTIONAL");
  EXPECT_EQ(unionCase->tagName(), "kind");
  EXPECT_EQ(unionCase->elementDefinition()->type(), DataType(DataType::LONG));
  // Comparing a tribool gives a tribool, which counts as true only when it is definite. An
  // indeterminate answer would fail both this check and the next, which is why the third one uses
  // `indeterminate`.
  EXPECT_TRUE(unionCase->Check("int") == true);
  EXPECT_TRUE(unionCase->Check("none") == false);
  EXPECT_TRUE(boost::logic::indeterminate(unionCase->Check("other")));

  // Neither the null element nor the empty predicate is rejected here; the predicate matters only
  // once Check calls it.
  const UnionCaseDefinition empty(nullptr, "kind", UnionCaseDefinition::Predicate());
  EXPECT_THROW(empty.Check("int"), std::bad_function_call);
}

TEST(UnionCaseDefinitionTest, CompareLooksAtTagNamesOnly) {
  const auto always = [](const std::string&) -> boost::logic::tribool { return true; };
  const auto never = [](const std::string&) -> boost::logic::tribool { return false; };
  // `a` and `b` differ in element and predicate but share the tag name, so they compare equal. `c`
  // differs from `a` only in letter case and `d` only by a missing last letter, which rules out
  // case folding and prefix matching.
  const auto a = UnionCaseDefinition::GetInstance(IntegerDefinition::GetInstance(), "kind", always);
  const auto b = UnionCaseDefinition::GetInstance(StringDefinition::GetInstance(), "kind", never);
  const auto c = UnionCaseDefinition::GetInstance(IntegerDefinition::GetInstance(), "Kind", always);
  const auto d = UnionCaseDefinition::GetInstance(IntegerDefinition::GetInstance(), "kin", always);
  EXPECT_TRUE(UnionCaseDefinition::Compare(a, b));
  EXPECT_FALSE(UnionCaseDefinition::Compare(a, c));
  EXPECT_FALSE(UnionCaseDefinition::Compare(a, d));

  // Null pointers are valid arguments: two of them are equal, and one against a real definition is
  // unequal in either order.
  const std::shared_ptr<const UnionCaseDefinition> none;
  EXPECT_TRUE(UnionCaseDefinition::Compare(none, none));
  EXPECT_FALSE(UnionCaseDefinition::Compare(a, none));
  EXPECT_FALSE(UnionCaseDefinition::Compare(none, a));
}

// The only owner of a definition under check, which its predicate drops, and a watch on
// what the predicate captured: that lives exactly as long as the predicate.
std::shared_ptr<const DataDefinition> checkedOwner;
std::weak_ptr<int> predicateCapture;

// Drops the checked definition's last owner, then tells whether it is itself still alive.
auto SelfReleasingPredicate() {
  // Once this function has returned, the callable and its copies are the only owners of the
  // integer, so `predicateCapture` expires with the last of them.
  auto capture = std::make_shared<int>(0);
  predicateCapture = capture;
  return [capture](const std::string&) {
    // Reads the capture before the owner is dropped. After the reset the code uses only this local
    // and a namespace-scope variable, so it could still return false if the callable had been
    // destroyed under it.
    const bool captured = capture != nullptr;
    checkedOwner.reset();
    return captured && !predicateCapture.expired();
  };
}

TEST(PredicateDefinitionTest, APredicateMayReleaseItsDefinitionWhileItRuns) {
  checkedOwner = IsOneOfDefinition::GetInstance(SelfReleasingPredicate());
  // Works through a reference, because a second shared pointer would keep the definition alive and
  // hide the case under test. The cast is valid as the object was created with this class one line
  // above.
  EXPECT_TRUE(static_cast<const IsOneOfDefinition&>(*checkedOwner).Check("x"));
  EXPECT_FALSE(checkedOwner);
  // Whatever kept the predicate alive during the call must let go of it by the time Check returns.
  EXPECT_TRUE(predicateCapture.expired());

  checkedOwner = UnionCaseDefinition::GetInstance(nullptr, "kind", SelfReleasingPredicate());
  EXPECT_TRUE(static_cast<const UnionCaseDefinition&>(*checkedOwner).Check("x") == true);
  EXPECT_FALSE(checkedOwner);
  EXPECT_TRUE(predicateCapture.expired());
}

}  // namespace
