/*
 * Converts three native types, Progress, OperationInput and DataType, to data values and back and
 * checks the results. ToValue drives the outward direction, and tables of input values drive
 * ValueToNativeAdapter::Adapt for the return trip. Each table row starts with a fresh native
 * object and message list, then compares the return value, the message texts and what the native
 * object holds, even after a failure.
 */
#include <kest/adapters/library_bindings.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "bound_types.hpp"

namespace {

using namespace Kest;
using namespace Kest::Data;
using namespace adapters_test;

// A failed conversion is recorded but does not stop the test, so the result can be null. The
// structure tests therefore assert on the downcast before they use it.
template <class T>
ValuePtr ToValue(const T& native) {
  ValuePtr value;
  std::list<BaseMessage> messages;
  EXPECT_TRUE(NativeToValueAdapter::Adapt(
      &native, &value, messages, L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer()));
  return value;
}

// The values 2, 8 and 5 differ from the defaults 0, 1 and 0, so a member that was read can be told
// from one left alone. The change runs last and can replace or delete a field.
ValuePtr ProgressValue(const std::function<void(CompoundValue&)>& change) {
  auto progress = StructValue::GetInstance("Progress");
  progress->SetField("min", Int(2));
  progress->SetField("max", Int(8));
  progress->SetField("current", Int(5));
  change(*progress);
  return progress;
}

TEST(ProgressBinding, DefaultProgressAsValueAndDefinition) {
  const auto value = DowncastToStructValue(ToValue(Progress()));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->name(), "Progress");
  std::vector<std::string> fields;
  for (const auto& field : value->fields()) {
    fields.push_back(field.first + "=" + field.second->ToString());
    EXPECT_EQ(field.second->type(), DataType::LONG);
  }
  // The fields come out in name order, and the expected list depends on that.
  EXPECT_EQ(fields, (std::vector<std::string>{"current=0", "max=1", "min=0"}));

  const auto definition =
      std::dynamic_pointer_cast<const StructDefinition>(DefinitionOf<Progress>());
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->name(), "Progress");
  std::vector<std::string> names;
  for (const auto& field : definition->fields()) {
    names.push_back(field.first);
    EXPECT_EQ(field.second->type(), DataType::LONG);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"current", "max", "min"}));
}

TEST(ProgressBinding, ReadingBack) {
  struct Row {
    const char* name;
    std::function<void(CompoundValue&)> change;
    std::vector<std::string> messages;
    std::vector<long long> read;  // min, max, current
  };
  const Row rows[] = {
      {"all integers", [](CompoundValue&) {}, {}, {2, 8, 5}},
      {"max as text", [](CompoundValue& v) { v.SetField("max", Str("10")); }, {}, {2, 10, 5}},
      // "current" runs first and is read; "min" is never reached.
      {"max as double", [](CompoundValue& v) { v.SetField("max", DoubleValue::GetInstance(1.5)); },
       {"kest.data.bad.cast2: Bad cast: Double -> Long"}, {0, 1, 5}},
      {"current missing", [](CompoundValue& v) { v.DeleteField("current"); },
       {"kest.data.error.getfield.unknown: GetField unknown field: current"}, {0, 1, 0}},
  };
  // A missing "current" fails at the first step, so the members keep 0, 1, 0. A bad "max" fails
  // after "current" has become 5, which gives 0, 1, 5: a failure does not roll back earlier
  // writes.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Progress progress;
    std::list<BaseMessage> messages;
    EXPECT_EQ(ValueToNativeAdapter::Adapt(ProgressValue(row.change), &progress, messages),
              row.messages.empty());
    EXPECT_EQ(Texts(messages), row.messages);
    EXPECT_EQ((std::vector<long long>{progress.min, progress.max, progress.current}), row.read);
  }
}

TEST(OperationInputBinding, EmptyTellsWhetherTheStructureHasFields) {
  const auto value = DowncastToStructValue(ToValue(OperationInput{false}));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->name(), "operation-input");
  EXPECT_TRUE(value->fields().empty());

  auto withField = StructValue::GetInstance("anything");
  withField->SetField("x", Int(1));
  struct Row {
    const char* name;
    ValuePtr value;
    bool before;
    bool after;
    std::vector<std::string> messages;
  };
  // A structure with a field clears the flag, though its name is not "operation-input". One
  // without fields leaves the flag as it was, which is why that input appears with both starting
  // values. The integer is rejected and the flag keeps its value.
  const Row rows[] = {
      {"one field", withField, true, false, {}},
      {"no fields, set empty", StructValue::GetInstance("operation-input"), true, true, {}},
      {"no fields, set not empty", StructValue::GetInstance("operation-input"), false, false, {}},
      {"empty string", Str(""), true, true, {}},
      {"integer", Int(1), true, true, {kInvalidType}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OperationInput input{row.before};
    std::list<BaseMessage> messages;
    EXPECT_EQ(ValueToNativeAdapter::Adapt(row.value, &input, messages), row.messages.empty());
    EXPECT_EQ(input.empty, row.after);
    EXPECT_EQ(Texts(messages), row.messages);
  }
}

TEST(KindBinding, TravelsAsItsName) {
  EXPECT_EQ(DowncastToStringValue(ToValue(DataType(DataType::STRUCTURE)))->value(), "STRUCTURE");
  EXPECT_EQ(DowncastToStringValue(ToValue(DataType(18)))->value(), "_UNKNOWN");

  struct Row {
    ValuePtr value;
    DataType read;
    std::vector<std::string> messages;
  };
  // Names match by exact case, and "structure" reads as _UNKNOWN with success and no message.
  const Row rows[] = {
      {Str("STRUCTURE"), DataType::STRUCTURE, {}},
      {Str("INTERNALC"), DataType::INTERNALC, {}},
      {Str("structure"), DataType::_UNKNOWN, {}},
      {Str("_UNKNOWN"), DataType::_UNKNOWN, {}},
      {Int(9), DataType::VOID, {"kest.data.bad.cast2: Bad cast: Long -> String"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value->ToString());
    // No string row expects VOID, so the integer row, which still reads VOID, shows that a failed
    // conversion leaves the target alone.
    DataType kind = DataType::VOID;
    std::list<BaseMessage> messages;
    EXPECT_EQ(ValueToNativeAdapter::Adapt(row.value, &kind, messages), row.messages.empty());
    EXPECT_EQ(kind, row.read);
    EXPECT_EQ(Texts(messages), row.messages);
  }
}

}  // namespace
