/*
 * Checks how a value hands itself to a visitor: by its own class, through the const or the mutable
 * interface, and with shared ownership for the length of the visit. One visitor writes down which
 * overload was reached and can run a hook in the middle of the visit; the other changes integers
 * and counts the rest. The tests call AcceptVisitor on the value, which picks the overload and
 * passes a shared pointer to itself, so a value without a shared owner cannot be visited.
 */
#include <kest/data/value_visitors.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Data;

// Records which slot was called and with which object, and runs `during` in the visit.
class RecordingVisitor final : public ValueVisitor {
 public:
  // A list and not a single number, so that a second call during one visit would show.
  std::vector<int> slots;
  // Used only to compare addresses; it does not keep the value alive.
  const DataValue* seen = nullptr;
  // Optional hook, empty by default. It receives the value while AcceptVisitor is still running.
  std::function<void(const DataValue&)> during;

  // Each overload passes its own number, 0 to 16, which has to agree with the row for the same
  // class in the table of EachClassCallsItsOwnSlotOnce.
  void Visit(const std::shared_ptr<const VoidValue>& v) override { Record(0, v.get()); }
  void Visit(const std::shared_ptr<const IntegerValue>& v) override { Record(1, v.get()); }
  void Visit(const std::shared_ptr<const DoubleValue>& v) override { Record(2, v.get()); }
  void Visit(const std::shared_ptr<const BooleanValue>& v) override { Record(3, v.get()); }
  void Visit(const std::shared_ptr<const BlobValue>& v) override { Record(4, v.get()); }
  void Visit(const std::shared_ptr<const StringValue>& v) override { Record(5, v.get()); }
  void Visit(const std::shared_ptr<const SecretValue>& v) override { Record(6, v.get()); }
  void Visit(const std::shared_ptr<const ErrorValue>& v) override { Record(7, v.get()); }
  void Visit(const std::shared_ptr<const OptionalValue>& v) override { Record(8, v.get()); }
  void Visit(const std::shared_ptr<const ListValue>& v) override { Record(9, v.get()); }
  void Visit(const std::shared_ptr<const ListValueBool>& v) override { Record(10, v.get()); }
  void Visit(const std::shared_ptr<const ListValueLong>& v) override { Record(11, v.get()); }
  void Visit(const std::shared_ptr<const ListValueDouble>& v) override { Record(12, v.get()); }
  void Visit(const std::shared_ptr<const ListValueBlob>& v) override { Record(13, v.get()); }
  void Visit(const std::shared_ptr<const ListValueString>& v) override { Record(14, v.get()); }
  void Visit(const std::shared_ptr<const ListValueSecret>& v) override { Record(15, v.get()); }
  void Visit(const std::shared_ptr<const StructValue>& v) override { Record(16, v.get()); }

 private:
  // Notes the call before running the hook, so the record is complete even if the hook throws.
  void Record(int slot, const DataValue* value) {
    slots.push_back(slot);
    seen = value;
    // Calling an empty std::function would throw, so visits without a hook skip it.
    if (during) {
      during(*value);
    }
  }
};

// Edits integers through the mutable visitor; every other class is only counted.
class IncrementingVisitor final : public MutableValueVisitor {
 public:
  int others = 0;

  void Visit(const std::shared_ptr<VoidValue>&) override { ++others; }
  // Reads and writes through the shared pointer it is given, so the change lands in the visited
  // object itself.
  void Visit(const std::shared_ptr<IntegerValue>& v) override { v->value(v->value() + 1); }
  void Visit(const std::shared_ptr<DoubleValue>&) override { ++others; }
  void Visit(const std::shared_ptr<BooleanValue>&) override { ++others; }
  void Visit(const std::shared_ptr<BlobValue>&) override { ++others; }
  void Visit(const std::shared_ptr<StringValue>&) override { ++others; }
  void Visit(const std::shared_ptr<SecretValue>&) override { ++others; }
  void Visit(const std::shared_ptr<ErrorValue>&) override { ++others; }
  void Visit(const std::shared_ptr<OptionalValue>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValue>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValueBool>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValueLong>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValueDouble>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValueBlob>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValueString>&) override { ++others; }
  void Visit(const std::shared_ptr<ListValueSecret>&) override { ++others; }
  void Visit(const std::shared_ptr<StructValue>&) override { ++others; }
};

TEST(ValueVisitorTest, EachClassCallsItsOwnSlotOnce) {
  // The rows hold their values as `const DataValue`, so the static type is the same for all and
  // only the object's real class can lead to the right overload.
  const struct {
    std::shared_ptr<const DataValue> value;
    int slot;
  } cases[] = {
      {VoidValue::GetInstance(), 0},
      {IntegerValue::GetInstance(), 1},
      {DoubleValue::GetInstance(), 2},
      {BooleanValue::GetInstance(), 3},
      {BlobValue::GetInstance(), 4},
      {StringValue::GetInstance("s"), 5},
      {SecretValue::GetInstance(Kest::SecretString("s")), 6},
      {ErrorValue::GetInstance("E"), 7},
      {OptionalValue::GetInstance(), 8},
      {ListValue::GetInstance(), 9},
      {ListValueBool::GetInstance(), 10},
      {ListValueLong::GetInstance(), 11},
      {ListValueDouble::GetInstance(), 12},
      {ListValueBlob::GetInstance(), 13},
      {ListValueString::GetInstance(), 14},
      {ListValueSecret::GetInstance(), 15},
      {StructValue::GetInstance("S"), 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // A new visitor for each row, so that `slots` starts empty.
    RecordingVisitor visitor;
    c.value->AcceptVisitor(visitor);
    // With braces this is a list of one element, not a list of `c.slot` zeros; comparing whole
    // lists checks the slot and the number of calls together.
    EXPECT_EQ(visitor.slots, std::vector<int>{c.slot});
    EXPECT_EQ(visitor.seen, c.value.get());
  }
}

TEST(ValueVisitorTest, MutableVisitorEditsTheValue) {
  auto number = IntegerValue::GetInstance(41);
  IncrementingVisitor visitor;
  number->AcceptVisitor(visitor);
  // Held through a non-const base pointer, so the mutable AcceptVisitor has to be reachable from
  // DataValue too.
  std::shared_ptr<DataValue> structure = StructValue::GetInstance("S");
  structure->AcceptVisitor(visitor);
  EXPECT_EQ(number->value(), 42);
  // Only the structure is counted; the integer took the editing overload and went from 41 to 42.
  EXPECT_EQ(visitor.others, 1);
}

TEST(ValueVisitorTest, UnownedCopyThrowsBeforeAnyVisit) {
  auto original = IntegerValue::GetInstance(5);
  // The copy has the number but no shared owner, though the original does.
  IntegerValue copy(*original);
  EXPECT_EQ(copy.value(), 5);
  RecordingVisitor visitor;
  // The const reference selects the overload for read-only visitors; the cast below selects the
  // mutable one.
  const DataValue& asConst = copy;
  EXPECT_THROW(asConst.AcceptVisitor(visitor), std::bad_weak_ptr);
  IncrementingVisitor mutableVisitor;
  EXPECT_THROW(static_cast<DataValue&>(copy).AcceptVisitor(mutableVisitor), std::bad_weak_ptr);
  EXPECT_TRUE(visitor.slots.empty());
  // Still 5 and not 6: the throw came before the incrementing overload could run.
  EXPECT_EQ(copy.value(), 5);
}

TEST(ValueVisitorTest, VisitedValueOutlivesItsOtherOwners) {
  std::shared_ptr<const DataValue> owner = StringValue::GetInstance("kept");
  const std::weak_ptr<const DataValue> watch = owner;
  // A plain reference does not count as an owner, so `owner` stays the only one outside the visit.
  const DataValue& value = *owner;
  RecordingVisitor visitor;
  std::string text;
  bool alive = false;
  visitor.during = [&](const DataValue& visited) {
    // Drops the last outside owner during the visit. The two lines below still use the value,
    // which works only if AcceptVisitor holds a shared pointer of its own.
    owner.reset();
    alive = !watch.expired();
    text = visited.ToString();
  };
  value.AcceptVisitor(visitor);
  EXPECT_TRUE(alive);
  EXPECT_EQ(text, "kept");
  // The visit's hold ends with the call, so `value` must not be used from here on.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
