/*
 * Checks how a definition hands itself to a visitor. SlotRecorder notes a number for the overload
 * that was called, and EveryKind lists one definition per overload with the number expected. The
 * later tests look at ownership: AcceptVisitor passes on a shared pointer to the definition, so
 * the definition must already have a shared owner, stays alive during the visit, and is let go
 * when the visit returns or throws.
 */
#include <kest/data/definition_visitors.hpp>
#include <kest/data/definitions.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Kest::Data;

// Records the slot of every visit operation called.
class SlotRecorder : public DefinitionVisitor {
 public:
  // A list and not a single number, so that a missing visit and a second visit both show up as a
  // mismatch.
  std::vector<int> slots;

  void Visit(const std::shared_ptr<const VoidDefinition>&) override { slots.push_back(0); }
  void Visit(const std::shared_ptr<const OpaqueDefinition>&) override { slots.push_back(1); }
  void Visit(const std::shared_ptr<const DynamicStructureDefinition>&) override {
    slots.push_back(2);
  }
  void Visit(const std::shared_ptr<const DynamicErrorDefinition>&) override { slots.push_back(3); }
  void Visit(const std::shared_ptr<const IntegerDefinition>&) override { slots.push_back(4); }
  void Visit(const std::shared_ptr<const DoubleDefinition>&) override { slots.push_back(5); }
  void Visit(const std::shared_ptr<const BooleanDefinition>&) override { slots.push_back(6); }
  void Visit(const std::shared_ptr<const BlobDefinition>&) override { slots.push_back(7); }
  void Visit(const std::shared_ptr<const StringDefinition>&) override { slots.push_back(8); }
  void Visit(const std::shared_ptr<const SecretDefinition>&) override { slots.push_back(9); }
  void Visit(const std::shared_ptr<const ErrorDefinition>&) override { slots.push_back(10); }
  void Visit(const std::shared_ptr<const OptionalDefinition>&) override { slots.push_back(11); }
  void Visit(const std::shared_ptr<const ListDefinition>&) override { slots.push_back(12); }
  void Visit(const std::shared_ptr<const StructDefinition>&) override { slots.push_back(13); }
  void Visit(const std::shared_ptr<const StructRefDefinition>&) override { slots.push_back(14); }
  // A one-of definition and a union case have overloads of their own (15 and 16), apart from
  // string (8) and optional (11), although their type() reports STRING and OPTIONAL.
  void Visit(const std::shared_ptr<const IsOneOfDefinition>&) override { slots.push_back(15); }
  void Visit(const std::shared_ptr<const UnionCaseDefinition>&) override { slots.push_back(16); }
};

struct SlotCase {
  const char* label;
  std::shared_ptr<const DataDefinition> definition;
  int slot;
};

// The slots here must match the numbers pushed by SlotRecorder, so a new kind needs an entry in
// both. The definitions are held by shared pointers because AcceptVisitor throws without an owner.
std::vector<SlotCase> EveryKind() {
  const std::shared_ptr<const DataDefinition> integer = IntegerDefinition::GetInstance();
  return {
      {"void", VoidDefinition::GetInstance(), 0},
      {"opaque", OpaqueDefinition::GetInstance(), 1},
      {"dynamic structure", DynamicStructureDefinition::GetInstance(), 2},
      {"dynamic error", DynamicErrorDefinition::GetInstance(), 3},
      {"integer", integer, 4},
      {"double", DoubleDefinition::GetInstance(), 5},
      {"boolean", BooleanDefinition::GetInstance(), 6},
      {"blob", BlobDefinition::GetInstance(), 7},
      {"string", StringDefinition::GetInstance(), 8},
      {"secret", SecretDefinition::GetInstance(), 9},
      {"error", ErrorDefinition::GetInstance("E", {{"code", integer}}), 10},
      {"optional", OptionalDefinition::GetInstance(integer), 11},
      {"list", ListDefinition::GetInstance(integer), 12},
      {"struct", StructDefinition::GetInstance("S", {{"a", integer}}), 13},
      {"struct ref", StructRefDefinition::GetInstance("S"), 14},
      {"one-of", IsOneOfDefinition::GetInstance([](const std::string&) { return true; }), 15},
      {"union case",
       UnionCaseDefinition::GetInstance(integer, "tag",
                                        [](const std::string&) -> boost::logic::tribool {
                                          return true;
                                        }),
       16},
  };
}

TEST(DefinitionVisitorTest, EachKindReachesExactlyItsOwnSlot) {
  std::set<int> reached;
  for (const SlotCase& c : EveryKind()) {
    SCOPED_TRACE(c.label);
    SlotRecorder recorder;
    // Only the node itself is visited, never its element or fields.
    c.definition->AcceptVisitor(recorder);
    ASSERT_EQ(recorder.slots, std::vector<int>{c.slot});
    reached.insert(c.slot);
  }
  // There are 17 overloads, 0 to 16. A row that repeats another's slot, or a row left out, would
  // make the set smaller.
  EXPECT_EQ(reached.size(), 17u);
}

// Setting the target does not redirect the visit: slot 14 is recorded before and after, not 13, so
// a visitor that wants the structure has to fetch the target itself.
TEST(DefinitionVisitorTest, ReferenceVisitsItselfWhetherOrNotResolved) {
  const auto ref = StructRefDefinition::GetInstance("Node");
  const auto node = StructDefinition::GetInstance("Node", {{"next", ref}});
  SlotRecorder unresolved;
  ref->AcceptVisitor(unresolved);
  ref->targetDefinition(node);
  SlotRecorder resolved;
  ref->AcceptVisitor(resolved);
  EXPECT_EQ(unresolved.slots, std::vector<int>{14});
  EXPECT_EQ(resolved.slots, std::vector<int>{14});
}

TEST(DefinitionVisitorTest, UnownedDefinitionIsNotVisited) {
  SlotRecorder recorder;
  // A local object has no shared owner, so no shared pointer to it can be obtained. The exception
  // comes before Visit is reached, which is why the recorder stays empty.
  const StringDefinition local;
  EXPECT_THROW(local.AcceptVisitor(recorder), std::bad_weak_ptr);
  const IsOneOfDefinition oneOf([](const std::string&) { return true; });
  EXPECT_THROW(oneOf.AcceptVisitor(recorder), std::bad_weak_ptr);
  EXPECT_TRUE(recorder.slots.empty());
}

// Drops the caller's only other owner while visiting and then reads the definition.
class OwnerDropper : public SlotRecorder {
 public:
  explicit OwnerDropper(std::shared_ptr<const DataDefinition>& owner) : owner_(owner) {}
  using SlotRecorder::Visit;
  // The reset comes first, so that ToString runs when the pointer passed in is the last owner. A
  // count of 1 then means the visit holds exactly one reference.
  void Visit(const std::shared_ptr<const ListDefinition>& definition) override {
    owner_.reset();
    text = definition->ToString();
    stillOwned = definition.use_count();
  }
  std::string text;
  long stillOwned = 0;

 private:
  std::shared_ptr<const DataDefinition>& owner_;
};

TEST(DefinitionVisitorTest, VisitedDefinitionOutlivesItsOtherOwners) {
  std::shared_ptr<const DataDefinition> owner =
      ListDefinition::GetInstance(IntegerDefinition::GetInstance());
  // A plain reference adds no owner. It must not be used after AcceptVisitor returns, since the
  // definition is destroyed when the visit's pointer goes.
  const DataDefinition& definition = *owner;
  OwnerDropper dropper(owner);
  definition.AcceptVisitor(dropper);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(dropper.text, "LIST[INTEGER]");
  EXPECT_EQ(dropper.stillOwned, 1);
}

class ThrowingVisitor : public SlotRecorder {
 public:
  using SlotRecorder::Visit;
  void Visit(const std::shared_ptr<const StructDefinition>&) override {
    throw std::runtime_error("visit");
  }
};

TEST(DefinitionVisitorTest, ExceptionsFromAVisitPassThrough) {
  const auto structure = StructDefinition::GetInstance("S", {});
  // The count after the throw must equal this one: the pointer made for the visit is released
  // while the exception unwinds.
  const long before = structure.use_count();
  ThrowingVisitor visitor;
  EXPECT_THROW(structure->AcceptVisitor(visitor), std::runtime_error);
  EXPECT_EQ(structure.use_count(), before);
}

}  // namespace
