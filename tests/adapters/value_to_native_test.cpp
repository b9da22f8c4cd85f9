#include <kest/adapters/message_binding.hpp>
#include <kest/adapters/native_to_value.hpp>
#include <kest/adapters/value_to_native.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../support/small_stack.hpp"
#include "bound_types.hpp"

namespace adapters_test {

// One field of every scalar native type.
struct Scalars {
  // The plain numbers need initializers, since a default-initialized structure would otherwise
  // hold indeterminate values in them.
  long long integer = 0;
  double real = 0;
  bool flag = false;
  Blob bytes;
  std::string text;
  Kest::SecretString secret;
  Kest::DateTime when;
};

}  // namespace adapters_test

namespace Kest {
namespace Data {
template <>
struct TypeInfo<adapters_test::Scalars> {
  static std::string name() { return "test.scalars"; }
};
}  // namespace Data
}  // namespace Kest

// This one list feeds the conversions in both directions as well as the definition. A new member
// needs an entry here, and the field count expected further down changes with it.
#define ADAPTERS_TEST_SCALAR_FIELDS(X)                                                \
  X("integer", integer) X("real", real) X("flag", flag) X("bytes", bytes) X("text", text) \
  X("secret", secret) X("when", when)
KEST_ADAPT_BIND_FIELDS(adapters_test::Scalars, ADAPTERS_TEST_SCALAR_FIELDS)

namespace {

using namespace Kest;
using namespace Kest::Data;
using namespace adapters_test;


// A "test.outer" value with every field; `change` edits it before it is shared.
ValuePtr OuterValue(const std::function<void(CompoundValue&)>& change = {}) {
  auto inner = StructValue::GetInstance("test.inner");
  inner->SetField("label", Str("in"));
  inner->SetField("count", Int(2));
  auto tags = ListValueString::GetInstance();
  tags->Store(std::list<std::string>{"a", "b"});
  auto outer = StructValue::GetInstance("test.outer");
  outer->SetField("name", Str("n"));
  outer->SetField("inner", inner);
  outer->SetField("tags", tags);
  outer->SetField("id", Int(9));
  // An empty std::function converts to false, and calling one would throw, so the default argument
  // has to be skipped.
  if (change) {
    change(*outer);
  }
  return outer;
}

TEST(ValueToNative, StructureIsReadFieldByField) {
  adapters_test::Outer outer;
  // Success is judged by what this read adds: the earlier message neither makes it fail nor gets
  // removed, so the size stays at one.
  std::list<BaseMessage> messages{BaseMessage("earlier", "earlier")};
  ASSERT_TRUE(ValueToNativeAdapter::Adapt(OuterValue(), &outer, messages));
  EXPECT_EQ(outer.name, "n");
  EXPECT_EQ(outer.inner.label, "in");
  EXPECT_EQ(outer.inner.count, 2);
  EXPECT_EQ(outer.tags, (std::list<std::string>{"a", "b"}));
  EXPECT_EQ(outer.id, 9);
  EXPECT_EQ(messages.size(), 1u);
}

TEST(ValueToNative, EveryScalarTypeTravelsBothWaysAndDescribesItself) {
  adapters_test::Scalars scalars;
  scalars.integer = -7;
  scalars.real = 2.25;
  scalars.flag = true;
  scalars.bytes = {1, 2};
  scalars.text = "t";
  scalars.secret = SecretString("s");
  ASSERT_TRUE(DateTime::Create(std::string("2022-02-02T02:02:02Z"), scalars.when));
  ValuePtr value;
  std::list<BaseMessage> messages;
  ASSERT_TRUE(NativeToValueAdapter::Adapt(
      &scalars, &value, messages, L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer()));
  // A fresh object, so every member compared below can only have come from the value.
  adapters_test::Scalars back;
  ASSERT_TRUE(ValueToNativeAdapter::Adapt(value, &back, messages));
  EXPECT_EQ(back.integer, -7);
  EXPECT_EQ(back.real, 2.25);
  EXPECT_TRUE(back.flag);
  EXPECT_EQ(back.bytes, (Blob{1, 2}));
  EXPECT_EQ(back.text, "t");
  EXPECT_EQ(back.secret.value(), "s");
  EXPECT_EQ(back.when.value(), "2022-02-02T02:02:02.000Z");

  const auto definition = std::dynamic_pointer_cast<const StructDefinition>(
      DefinitionOf<adapters_test::Scalars>());
  ASSERT_TRUE(definition);
  const auto structure = DowncastToStructValue(value);
  // Compares the two descriptions of the type: the kind that the definition announces for a field
  // must be the kind that the conversion produced.
  for (const auto& field : definition->fields()) {
    SCOPED_TRACE(field.first);
    EXPECT_EQ(field.second->type(), structure->fields().at(field.first)->type());
  }
  // Without this count the loop above would also pass for a definition that lacks fields.
  EXPECT_EQ(definition->fields().size(), 7u);
}

TEST(ValueToNative, WhatStandsForAStructure) {
  // An error value can stand for the structure although its name is not "test.inner". Both fields
  // of the structure are set, because an absent one would be reported.
  auto error = ErrorValue::GetInstance("some.error");
  error->SetField("label", Str("from error"));
  error->SetField("count", Int(4));
  struct Row {
    const char* name;
    ValuePtr value;
    std::vector<std::string> messages;
    std::string label;
  };
  // The empty string is a special case: the read succeeds and leaves the structure untouched,
  // while any other text here is a bad cast. An empty pointer is refused as an invalid type.
  const Row rows[] = {
      {"empty string reads nothing", Str(""), {}, "kept"},
      {"string with text", Str("abc"), {"kest.data.bad.cast1: Bad cast: abc"}, "kept"},
      {"integer", Int(1), {kInvalidType}, "kept"},
      {"empty pointer", nullptr, {kInvalidType}, "kept"},
      {"error value, read by field name", error, {}, "from error"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    adapters_test::Inner inner;
    // A marker that shows whether the read wrote to the member.
    inner.label = "kept";
    std::list<BaseMessage> messages;
    EXPECT_EQ(ValueToNativeAdapter::Adapt(row.value, &inner, messages), row.messages.empty());
    EXPECT_EQ(Texts(messages), row.messages);
    EXPECT_EQ(inner.label, row.label);
  }
}

TEST(ValueToNative, FirstProblemIsReportedAloneAndStopsTheRead) {
  struct Row {
    const char* name;
    std::function<void(CompoundValue&)> change;
    std::vector<std::string> messages;
    // What was read before the problem stays read.
    long long id;
    std::string name_read;
  };
  // There are two stages at which a read can fail. An absent field is noticed while the fields are
  // being queued, so everything stays at its default even if only the last one is missing. A field
  // of the wrong kind is noticed when its own step runs, by which time "id" has already been read
  // as 9.
  const Row rows[] = {
      // No later field is queued, and nothing queued runs.
      {"first field absent", [](CompoundValue& v) { v.DeleteField("name"); },
       {"kest.data.error.getfield.unknown: GetField unknown field: name"}, 0, ""},
      {"last field absent", [](CompoundValue& v) { v.DeleteField("id"); },
       {"kest.data.error.getfield.unknown: GetField unknown field: id"}, 0, ""},
      // Fields run last queued first: "id" is read before "name" fails.
      {"first field of the wrong kind", [](CompoundValue& v) { v.SetField("name", Int(1)); },
       {"kest.data.bad.cast2: Bad cast: Long -> String"}, 9, ""},
      // "inner" runs before "name", so only its problem is seen.
      {"two bad fields",
       [](CompoundValue& v) {
         // The two faults have different texts, so the message tells which step ran: this one
         // would give "Bad cast: Long -> String", the integer in place of the structure gives the
         // invalid-type message.
         v.SetField("name", Int(1));
         v.SetField("inner", Int(2));
       },
       {kInvalidType}, 9, ""},
      {"string parsed as integer", [](CompoundValue& v) { v.SetField("id", Str("12")); }, {}, 12,
       "n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    adapters_test::Outer outer;
    std::list<BaseMessage> messages;
    EXPECT_EQ(ValueToNativeAdapter::Adapt(OuterValue(row.change), &outer, messages),
              row.messages.empty());
    EXPECT_EQ(Texts(messages), row.messages);
    EXPECT_EQ(outer.id, row.id);
    EXPECT_EQ(outer.name, row.name_read);
  }
}

TEST(ValueToNative, ScalarReads) {
  // The optional wraps a valid date-time text, so the refusal in its row can only come from the
  // wrapper.
  auto setOptional = OptionalValue::GetInstance(Str("2020-01-01T00:00:00Z"));
  struct Row {
    const char* name;
    // The native type differs from row to row, so the row sees only a function that gives the
    // outcome and a printed result.
    std::function<bool(std::list<BaseMessage>&, std::string&)> read;
    std::vector<std::string> messages;
    std::string result;
  };
  // Reads `value` into a T and prints what the T holds afterwards.
  const auto reader = [](ValuePtr value, auto native, auto print) {
    // The captured native object is the target of the read and keeps its starting value if the
    // read fails: reading "x1" into 5 leaves 5. The lambda is mutable because Adapt writes to that
    // copy.
    return [value, native, print](std::list<BaseMessage>& messages, std::string& result) mutable {
      const bool ok = ValueToNativeAdapter::Adapt(value, &native, messages);
      // Printed after a failure too, so that the table can state what a failed read leaves behind.
      result = print(native);
      return ok;
    };
  };
  const auto blobText = [](const Blob& blob) { return std::string(blob.begin(), blob.end()); };
  // A default date-time prints as 1970-01-01T00:00:00.000Z, which is how the failing rows show
  // that nothing was stored.
  const auto timeText = [](const DateTime& time) { return time.value(); };
  const auto secretText = [](const SecretString& secret) { return secret.value(); };
  // For blobs and date-times, a source of the wrong kind gives a message that names both kinds,
  // while a string that does not parse adds the reason after them. An integer read from bad text
  // uses the shorter form. "aGk=" is Base64 for "hi", so both good blob rows end with the same
  // bytes.
  const Row rows[] = {
      {"blob from blob", reader(BlobValue::GetInstance(Blob{'h', 'i'}), Blob(), blobText), {},
       "hi"},
      {"blob from Base64 string", reader(Str("aGk="), Blob(), blobText), {}, "hi"},
      {"blob from integer", reader(Int(1), Blob(), blobText),
       {"kest.data.bad.cast2: Bad cast: Long -> Blob"}, ""},
      {"blob from secret", reader(SecretValue::GetInstance(SecretString("x")), Blob(), blobText),
       {"kest.data.bad.cast2: Bad cast: SecretString -> Blob"}, ""},
      {"blob from bad Base64", reader(Str("a*"), Blob(), blobText),
       {"kest.data.bad.cast3: Bad cast: String -> Blob : Non-Valid Character in Base 64!"}, ""},
      {"date-time from string", reader(Str("2020-01-02T03:04:05Z"), DateTime(), timeText), {},
       "2020-01-02T03:04:05.000Z"},
      {"date-time from text that is none", reader(Str("abc"), DateTime(), timeText),
       {"kest.data.bad.cast3: Bad cast: String -> DateTime : abc"}, "1970-01-01T00:00:00.000Z"},
      {"date-time from a set optional, not unwrapped", reader(setOptional, DateTime(), timeText),
       {"kest.data.bad.cast2: Bad cast: OPTIONAL -> DateTime"}, "1970-01-01T00:00:00.000Z"},
      {"secret from string", reader(Str("pw"), SecretString(), secretText), {}, "pw"},
      {"secret from secret", reader(SecretValue::GetInstance(SecretString("s")), SecretString(),
                                    secretText),
       {}, "s"},
      {"secret from empty pointer", reader(nullptr, SecretString(), secretText), {kInvalidType},
       ""},
      {"integer from text that is none", reader(Str("x1"), 5LL,
                                                [](long long n) { return std::to_string(n); }),
       {"kest.data.bad.cast2: Bad cast: String -> Long"}, "5"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::list<BaseMessage> messages;
    std::string result;
    EXPECT_EQ(row.read(messages, result), row.messages.empty());
    EXPECT_EQ(Texts(messages), row.messages);
    EXPECT_EQ(result, row.result);
  }
}

TEST(ValueToNative, OpaqueHoldsTheVeryValue) {
  // A new Opaque already holds a void value, so its pointer can be followed before anything is
  // read into it.
  EXPECT_EQ(Opaque().value->type(), DataType::VOID);
  // Opaque takes any kind, even the empty pointer that structures and secrets refuse.
  const ValuePtr values[] = {Int(3), StructValue::GetInstance("s"), ListValue::GetInstance(),
                             nullptr};
  for (const ValuePtr& value : values) {
    Opaque opaque;
    std::list<BaseMessage> messages;
    EXPECT_TRUE(ValueToNativeAdapter::Adapt(value, &opaque, messages));
    // Pointer equality: the value is shared, not copied.
    EXPECT_EQ(opaque.value, value);
  }
}

TEST(ValueToNative, WorkStateRunsItselfWithTheRootStep) {
  adapters_test::Inner inner;
  std::list<BaseMessage> messages;
  V2N_internal::StackMapCnt work;
  // This state is default-constructed, so the root step has to be set before Run, unlike the
  // container for the other direction, which takes it in its constructor.
  work.beginMethod = ValueToNativeAdapter::AdaptMethod<adapters_test::Inner>::Get(&inner);
  auto value = StructValue::GetInstance("test.inner");
  value->SetField("label", Str("self"));
  value->SetField("count", Int(1));
  work.Run(value, &inner, messages);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(inner.label, "self");
  EXPECT_EQ(inner.count, 1);
}

// Without a native object or a step nothing is read, whatever the value.
TEST(ValueToNative, AnEmptyObjectOrStepReadsNothing) {
  adapters_test::Inner inner;
  const struct {
    const char* name;
    std::function<bool(const ValuePtr&, std::list<BaseMessage>&)> adapt;
  } rows[] = {
      {"scalar", [](const ValuePtr& value, std::list<BaseMessage>& messages) {
         return ValueToNativeAdapter::Adapt(value, static_cast<long long*>(nullptr), messages);
       }},
      {"bound structure", [](const ValuePtr& value, std::list<BaseMessage>& messages) {
         return ValueToNativeAdapter::Adapt(value, static_cast<adapters_test::Inner*>(nullptr),
                                            messages);
       }},
      {"message list", [](const ValuePtr& value, std::list<BaseMessage>& messages) {
         return AdaptValueToMessageList(value, nullptr, messages);
       }},
      {"step", [&inner](const ValuePtr& value, std::list<BaseMessage>& messages) {
         return ValueToNativeAdapter::Adapt(value, nullptr, NativePtr(&inner), messages);
       }},
      {"work state without a step", [&inner](const ValuePtr& value,
                                             std::list<BaseMessage>& messages) {
         const auto before = messages.size();
         V2N_internal::StackMapCnt work;
         work.Run(value, &inner, messages);
         return messages.size() == before;
       }},
  };
  auto innerValue = StructValue::GetInstance("test.inner");
  innerValue->SetField("label", Str("unread"));
  const ValuePtr values[] = {Int(3), innerValue, ListValue::GetInstance(), nullptr};
  for (const auto& row : rows) {
    for (const ValuePtr& value : values) {
      SCOPED_TRACE(std::string(row.name) + " from " + (value ? value->ToString() : "nothing"));
      std::list<BaseMessage> messages;
      EXPECT_FALSE(row.adapt(value, messages));
      EXPECT_EQ(Texts(messages), std::vector<std::string>{adapters_test::kInvalidType});
    }
  }
  EXPECT_EQ(inner.label, "");
}

// Converts a chain `depth` links long to a value and back and checks every link.
void RoundTripDeepChain(long long depth, bool* passed) {
  adapters_test::Node root;
  // The chain is built with a moving tail pointer, so building it needs no recursion.
  adapters_test::Node* tail = &root;
  // Counts from 1 because the root is the first link: a depth of 3 gives the root and links
  // numbered 1 and 2.
  for (long long i = 1; i < depth; ++i) {
    tail->next = std::make_shared<adapters_test::Node>();
    tail = tail->next.get();
    tail->depth = i;
  }
  ValuePtr value;
  std::list<BaseMessage> messages;
  const bool there = NativeToValueAdapter::Adapt(
      &root, &value, messages, L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer());
  adapters_test::Node back;
  // Runs even if the first conversion failed; both results are combined at the end.
  const bool again = ValueToNativeAdapter::Adapt(value, &back, messages);
  long long links = 0;
  // Each link must carry its own position, the root being 0. The walk stops at the first wrong
  // number, so the count reaches the full depth only if every link arrived in order.
  for (const adapters_test::Node* link = &back; link != nullptr; link = link->next.get()) {
    if (link->depth != links) {
      break;
    }
    ++links;
  }
  *passed = there && again && messages.empty() && links == depth;
}

TEST(ValueToNative, DeeplyNestedStructureConvertsBothWaysOnASmallStack) {
  bool passed = false;
  kest_test::RunOnSmallStack([&passed] { RoundTripDeepChain(100000, &passed); });
  EXPECT_TRUE(passed);
}

}  // namespace
