#include <kest/adapters/definition_binding.hpp>
#include <kest/adapters/message_binding.hpp>
#include <kest/adapters/native_to_value.hpp>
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
using adapters_test::Texts;

using ValueSlot = NativeToValueAdapter::ValueSlot;

L10n::RequestLocalizer DefaultLocalizer() {
  return L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer();
}

TEST(NativeToValue, BoundStructureBecomesNestedValueInFieldNameOrder) {
  adapters_test::Outer outer;
  outer.name = "alpha";
  outer.inner.label = "in";
  outer.inner.count = 7;
  outer.tags = {"x", "y"};
  outer.id = -3;

  ValueSlot value;
  std::list<BaseMessage> messages;
  ASSERT_TRUE(NativeToValueAdapter::Adapt(&outer, &value, messages, DefaultLocalizer()));
  EXPECT_TRUE(messages.empty());

  const auto structure = DowncastToStructValue(value);
  ASSERT_TRUE(structure);
  EXPECT_EQ(structure->name(), "test.outer");
  std::vector<std::string> names;
  // Collects the names in the order the structure iterates them, which must be alphabetical
  // whatever order the native type declares or fills them in.
  for (const auto& field : structure->fields()) {
    names.push_back(field.first);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"id", "inner", "name", "tags"}));
  EXPECT_EQ(DowncastToIntegerValue(structure->fields().at("id"))->value(), -3);
  EXPECT_EQ(DowncastToStringValue(structure->fields().at("name"))->value(), "alpha");
  const auto tags = DowncastToListValueString(structure->fields().at("tags"));
  ASSERT_TRUE(tags);
  EXPECT_EQ(tags->value(), (std::list<std::string>{"x", "y"}));
  const auto inner = DowncastToStructValue(structure->fields().at("inner"));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->name(), "test.inner");
  EXPECT_EQ(DowncastToStringValue(inner->fields().at("label"))->value(), "in");
  EXPECT_EQ(DowncastToIntegerValue(inner->fields().at("count"))->value(), 7);
}

TEST(NativeToValue, ElementStepsStoreTheValueOfTheirType) {
  struct Row {
    const char* name;
    std::function<ValueSlot()> convert;
    DataType kind;
    std::string text;
  };
  // A generic lambda, so that one body serves every native type in the table; the type of the
  // argument selects the step.
  const auto convert = [](const auto& native) {
    // The slot starts with a string that no row expects, so a step that wrote nothing would show
    // up in the type or text check.
    ValueSlot slot = StringValue::GetInstance("replaced");
    std::list<BaseMessage> messages;
    EXPECT_TRUE(NativeToValueAdapter::Adapt(&native, &slot, messages, DefaultLocalizer()));
    return slot;
  };
  DateTime when;
  ASSERT_TRUE(DateTime::Create(std::string("2021-03-04T05:06:07Z"), when));
  // The conversions are deferred in lambdas so that a failure inside one is reported under the
  // trace of its own row. The texts also pin the formatting: bytes 0xab and 0x01 print as "0xab
  // 0x1 ", with no zero padding and a space after each, 0.5 prints with six decimals, and a secret
  // prints as a mask instead of its content.
  const Row rows[] = {
      {"integer", [&] { return convert(42LL); }, DataType::LONG, "42"},
      {"double", [&] { return convert(0.5); }, DataType::DOUBLE, "0.500000"},
      {"boolean", [&] { return convert(true); }, DataType::BOOLEAN, "1"},
      {"blob", [&] { return convert(std::vector<unsigned char>{0xab, 0x01}); },
       DataType::BINARY, "0xab 0x1 "},
      {"string", [&] { return convert(std::string("text")); }, DataType::STRING, "text"},
      {"secret", [&] { return convert(SecretString("pw")); }, DataType::SECRET, "<secret>"},
      {"date-time", [&] { return convert(when); }, DataType::STRING,
       "2021-03-04T05:06:07.000Z"},
      {"empty string list", [&] { return convert(std::list<std::string>()); },
       ListValueString::dataType(), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ValueSlot value = row.convert();
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type(), row.kind);
    // For the typed string list only the content is checked, so the text column of that row is not
    // used.
    if (row.kind != ListValueString::dataType()) {
      EXPECT_EQ(value->ToString(), row.text);
    } else {
      EXPECT_TRUE(DowncastToListValueString(value)->value().empty());
    }
  }
}

// Steps written the way a host writes its own, to see the driver's contract.
void StoreOnly(const NativeConstPtr&, ValueSlot* const& dst, Deque&, std::list<BaseMessage>&) {
  *dst = VoidValue::GetInstance();
}

void ReportInQueuedStep(const NativeConstPtr&, ValueSlot* const& dst, Deque&,
                        std::list<BaseMessage>& messages) {
  // A step returns nothing, so adding a message is how it signals failure. It still fills its
  // slot, which lets the test see that it ran.
  messages.push_back(BaseMessage("host.failed", "failed"));
  *dst = VoidValue::GetInstance();
}

// Queues a reporting step, then two that store: all of them run.
void RootWithChildren(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                      std::list<BaseMessage>&) {
  // The list gets its full size first, because the entries below keep raw addresses of its
  // elements. It goes into the destination with its slots still empty, and the queued steps fill
  // them later through those addresses.
  auto list = ListValue::GetInstance();
  list->resize(3);
  auto it = list->begin();
  // Takes the address of the current element and then moves the iterator on, so each entry writes
  // to a slot of its own.
  work.entries.push_back({src, &StoreOnly, &*it++});
  work.entries.push_back({src, &ReportInQueuedStep, &*it++});
  work.entries.push_back({src, &StoreOnly, &*it});
  *dst = list;
}

TEST(NativeToValue, DriverRunsEveryEntryAndReportsWhetherMessagesGrew) {
  const int native = 0;
  // A message that is already present must not count as a failure. The first call adds none and
  // returns true; the second takes the list from one message to two and returns false.
  std::list<BaseMessage> messages{BaseMessage("earlier", "earlier")};
  ValueSlot value;
  EXPECT_TRUE(NativeToValueAdapter::Adapt(&native, &StoreOnly, &value, messages,
                                          DefaultLocalizer()));
  EXPECT_EQ(value->type(), DataType::VOID);

  EXPECT_FALSE(NativeToValueAdapter::Adapt(&native, &RootWithChildren, &value, messages,
                                           DefaultLocalizer()));
  EXPECT_EQ(Texts(messages), (std::vector<std::string>{"earlier: earlier", "host.failed: failed"}));
  const auto list = DowncastToListValue(value);
  ASSERT_TRUE(list);
  // One of the three steps reported a problem, yet every slot is filled: a message does not stop
  // the remaining entries on this side.
  for (const auto& element : *list) {
    ASSERT_TRUE(element);
    EXPECT_EQ(element->type(), DataType::VOID);
  }
}

TEST(NativeToValue, WorkContainerRunsItselfWithTheRootStep) {
  adapters_test::Inner inner;
  inner.label = "self";
  ValueSlot value;
  std::list<BaseMessage> messages;
  // Kept in a named variable because the work container stores its address, so the localizer has
  // to live until Run has finished.
  const L10n::RequestLocalizer localizer = DefaultLocalizer();
  // The container receives the root step at construction, which is why Run needs only the source,
  // the destination and the messages.
  Deque work(NativeToValueAdapter::AdaptMethod<adapters_test::Inner>::Get(&inner), localizer);
  EXPECT_EQ(work.localizer, &localizer);
  work.Run(&inner, &value, messages);
  EXPECT_TRUE(work.entries.empty());
  const auto structure = DowncastToStructValue(value);
  ASSERT_TRUE(structure);
  EXPECT_EQ(DowncastToStringValue(structure->fields().at("label"))->value(), "self");
}

TEST(NativeToValue, DateTimeWithDefaultLocalizerIsItsIsoText) {
  DateTime when;
  // The half second is given with one digit and must come back as three, ".5" becoming ".500".
  ASSERT_TRUE(DateTime::Create(std::string("1999-12-31T23:59:59.5Z"), when));
  ValueSlot value;
  std::list<BaseMessage> messages;
  ASSERT_TRUE(AdaptDateTimeWithDefaultLocalizer(&when, &value, messages));
  const auto text = DowncastToStringValue(value);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->value(), "1999-12-31T23:59:59.500Z");
}

// Without a native object, a step or a slot nothing is converted, whatever the entry.
TEST(NativeToValue, AnEmptyObjectStepOrSlotConvertsNothing) {
  const long long number = 5;
  const struct {
    const char* name;
    std::function<bool(ValueSlot*, std::list<BaseMessage>&)> adapt;
  } rows[] = {
      {"scalar", [](ValueSlot* slot, std::list<BaseMessage>& messages) {
         return NativeToValueAdapter::Adapt(static_cast<const long long*>(nullptr), slot,
                                            messages, DefaultLocalizer());
       }},
      {"bound structure", [](ValueSlot* slot, std::list<BaseMessage>& messages) {
         return NativeToValueAdapter::Adapt(static_cast<const adapters_test::Outer*>(nullptr),
                                            slot, messages, DefaultLocalizer());
       }},
      {"definition", [](ValueSlot* slot, std::list<BaseMessage>& messages) {
         return NativeToValueAdapter::Adapt(static_cast<const DataDefinition*>(nullptr), slot,
                                            messages, DefaultLocalizer());
       }},
      {"message list", [](ValueSlot* slot, std::list<BaseMessage>& messages) {
         return AdaptMessageListWithDefaultLocalizer(nullptr, slot, messages);
       }},
      {"date-time", [](ValueSlot* slot, std::list<BaseMessage>& messages) {
         return AdaptDateTimeWithDefaultLocalizer(nullptr, slot, messages);
       }},
      {"step", [&number](ValueSlot* slot, std::list<BaseMessage>& messages) {
         return NativeToValueAdapter::Adapt(&number, nullptr, slot, messages, DefaultLocalizer());
       }},
      {"slot", [&number](ValueSlot*, std::list<BaseMessage>& messages) {
         return NativeToValueAdapter::Adapt(&number, nullptr, messages, DefaultLocalizer());
       }},
      {"work container without a step", [&number](ValueSlot* slot,
                                                   std::list<BaseMessage>& messages) {
         const auto before = messages.size();
         Deque work;
         work.Run(&number, slot, messages);
         return messages.size() == before;
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ValueSlot before = VoidValue::GetInstance();
    ValueSlot value = before;
    std::list<BaseMessage> messages;
    EXPECT_FALSE(row.adapt(&value, messages));
    EXPECT_EQ(Texts(messages), std::vector<std::string>{adapters_test::kInvalidType});
    EXPECT_EQ(value, before);
  }
}

}  // namespace
