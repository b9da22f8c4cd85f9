/*
 * Converts message lists to lists of structures and back, and checks the type definition that
 * describes one such structure. Sample supplies the input for the round trips, MessageValue builds
 * single-message lists that a table row can alter, and Dump turns messages into comparable lines.
 * The failure rows also fix what is left in the destination list, since a conversion that stops
 * midway keeps the elements it has already added.
 */
#include <kest/adapters/message_binding.hpp>
#include <kest/data/value_casts.hpp>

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

// The same name must appear on the converted structure, in its definition and in the cast error
// text.
const char kStructName[] = "com.brenik.kest.std.localizable_message";

// One message has two arguments and the other none, so a round trip covers both a filled and an
// empty "args" list.
std::list<BaseMessage> Sample() {
  return {BaseMessage("first.id", "Two {1} {2}", std::string("a"), std::string("b")),
          BaseMessage("second.id", "No arguments")};
}

// Joins id, default text and arguments with bars. A message with empty id and text and no
// arguments gives "|", and each argument adds one more bar, so two empty arguments give "|||".
std::vector<std::string> Dump(const std::list<BaseMessage>& list) {
  std::vector<std::string> lines;
  for (const BaseMessage& message : list) {
    std::string line = message.id + "|" + message.default_message;
    for (const std::string& arg : message.args) {
      line += "|" + arg;
    }
    lines.push_back(line);
  }
  return lines;
}

TEST(MessageBinding, ListBecomesMessageStructuresAndReadsBack) {
  const std::list<BaseMessage> sample = Sample();
  ValuePtr value;
  std::list<BaseMessage> messages;
  ASSERT_TRUE(AdaptMessageListWithDefaultLocalizer(&sample, &value, messages));
  const auto list = DowncastToListValue(value);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->kind(), ListValue::Kind::NativeSequence);
  ASSERT_EQ(list->size(), 2u);
  const auto first = DowncastToStructValue(list->front());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name(), kStructName);
  EXPECT_EQ(first->fields().size(), 3u);
  EXPECT_EQ(DowncastToStringValue(first->fields().at("id"))->value(), "first.id");
  // The value carries the text with the arguments filled in: {1} and {2} became a and b. The
  // arguments still travel separately in "args".
  EXPECT_EQ(DowncastToStringValue(first->fields().at("default_message"))->value(), "Two a b");
  // A message without arguments still gets an "args" field holding an empty list. Leaving it out
  // would make reading back fail, as the "no args" row below shows.
  const auto noArgs = DowncastToListValueString(DowncastToStructValue(list->back())->fields().at("args"));
  ASSERT_TRUE(noArgs);
  EXPECT_TRUE(noArgs->value().empty());

  std::list<BaseMessage> back;
  ASSERT_TRUE(AdaptValueToMessageList(value, &back, messages));
  EXPECT_EQ(Dump(back), Dump(sample));
  EXPECT_TRUE(messages.empty());
}

// ErrorValue::Create must store messages in the layout that AdaptValueToMessageList reads, because
// the stored list is passed to it directly.
TEST(MessageBinding, ErrorValuesCarryTheirMessagesInThatForm) {
  const std::list<BaseMessage> sample = Sample();
  const auto error = ErrorValue::Create("some.error", sample);
  ASSERT_TRUE(error->messages());
  std::list<BaseMessage> back;
  std::list<BaseMessage> messages;
  ASSERT_TRUE(AdaptValueToMessageList(error->messages(), &back, messages));
  EXPECT_EQ(Dump(back), Dump(sample));
}

// A message structure with all three fields; `change` edits it before it is shared.
ValuePtr MessageValue(const std::function<void(CompoundValue&)>& change) {
  auto message = StructValue::GetInstance(kStructName);
  message->SetField("id", Str("the.id"));
  message->SetField("default_message", Str("text"));
  auto args = ListValueString::GetInstance();
  args->Store(std::list<std::string>{"x"});
  message->SetField("args", args);
  change(*message);
  auto list = ListValue::GetInstance(ListValue::Kind::NativeSequence);
  list->push_back(message);
  return list;
}

TEST(MessageBinding, ReadingBackStopsAtTheFirstProblem) {
  auto generic = ListValue::GetInstance();
  generic->push_back(Str("a"));
  generic->push_back(Int(1));
  struct Row {
    const char* name;
    ValuePtr value;
    std::vector<std::string> messages;
    std::vector<std::string> read;
  };
  // A message element is added to the destination before its fields are read, so a failure on a
  // field leaves one blank message, "|". The string "oops" leaves one too, while an empty string
  // counts as an empty list and succeeds. Strings given for "args" behave alike: "abc" becomes one
  // argument and "" becomes none.
  const Row rows[] = {
      {"all three fields", MessageValue([](CompoundValue&) {}), {}, {"the.id|text|x"}},
      {"the full value form, extra fields ignored",
       MessageValue([](CompoundValue& v) {
         v.SetField("localized", Str("localized text"));
         v.SetField("params", ListValue::GetInstance());
       }),
       {}, {"the.id|text|x"}},
      // The steps queued for the other fields are dropped with the work.
      {"no args", MessageValue([](CompoundValue& v) { v.DeleteField("args"); }),
       {"kest.data.error.getfield.unknown: GetField unknown field: args"}, {"|"}},
      {"no id", MessageValue([](CompoundValue& v) { v.DeleteField("id"); }),
       {"kest.data.error.getfield.unknown: GetField unknown field: id"}, {"|"}},
      {"args as one string", MessageValue([](CompoundValue& v) { v.SetField("args", Str("abc")); }),
       {}, {"the.id|text|abc"}},
      {"args as an empty string", MessageValue([](CompoundValue& v) { v.SetField("args", Str("")); }),
       {}, {"the.id|text"}},
      // "args" runs first and its elements go on top: the integer fails before the
      // string before it, "id" or "default_message" are read.
      {"args as a generic list with a non-string",
       MessageValue([&](CompoundValue& v) { v.SetField("args", generic); }),
       {"kest.data.bad.cast2: Bad cast: Long -> String"}, {"|||"}},
      {"typed string list for the list", TypedStrings(),
       {"kest.data.bad.cast2: Bad cast: 20 -> com.brenik.kest.std.localizable_message"}, {}},
      {"empty list", ListValue::GetInstance(), {}, {}},
      {"single string for the list", Str("oops"), {"kest.data.bad.cast1: Bad cast: oops"}, {"|"}},
      {"empty string for the list", Str(""), {}, {}},
      {"integer for the list", Int(1), {kInvalidType}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::list<BaseMessage> back;
    std::list<BaseMessage> messages;
    EXPECT_EQ(AdaptValueToMessageList(row.value, &back, messages), row.messages.empty());
    EXPECT_EQ(Texts(messages), row.messages);
    EXPECT_EQ(Dump(back), row.read);
  }
}

TEST(MessageBinding, Definition) {
  const auto definition =
      std::dynamic_pointer_cast<const StructDefinition>(DefinitionOf<BaseMessage>());
  ASSERT_TRUE(definition);
  EXPECT_EQ(definition->name(), kStructName);
  const auto& fields = definition->fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields.at("id")->type(), DataType::STRING);
  EXPECT_EQ(fields.at("default_message")->type(), DataType::STRING);
  // The field's type alone would not show what the list holds, so the downcast is needed to reach
  // the element definition.
  const auto args = std::dynamic_pointer_cast<const ListDefinition>(fields.at("args"));
  ASSERT_TRUE(args);
  EXPECT_EQ(args->elementDefinition()->type(), DataType::STRING);
}

}  // namespace
