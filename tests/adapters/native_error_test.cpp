#include <kest/adapters/native_error.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/data/values.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "../support/german_only_localizer.hpp"

namespace {

using namespace Kest::Data;
using Kest::NamedMessageBuilder;
using Kest::PositionalMessageBuilder;
using ValuePtr = std::shared_ptr<const DataValue>;

Kest::L10n::RequestLocalizer DefaultLocalizer() {
  return Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer();
}

// The "id" of each message structure in the error value's "messages".
std::vector<std::string> MessageIds(const ValuePtr& value) {
  std::vector<std::string> ids;
  const auto error = DowncastToErrorValue(value);
  EXPECT_TRUE(error);
  // An error value without messages gives an empty id list, and so does a value of another kind
  // after the recorded failure, so no null pointer is used here.
  const auto messages = error ? error->messages() : nullptr;
  if (!messages) {
    return ids;
  }
  for (const auto& message : *messages) {
    // The cast is unchecked, so it is valid only while the list elements are structures.
    ids.push_back(static_cast<const StructValue&>(*message).fields().at("id")->ToString());
  }
  return ids;
}

// Returns a new, still mutable error value on each call. The "code" field lets tests see that
// other fields are carried over into a rendered error value.
std::shared_ptr<ErrorValue> ErrorWithCode() {
  auto error = ErrorValue::GetInstance("com.example.failed");
  error->SetField("code", IntegerValue::GetInstance(7));
  return error;
}

TEST(NativeErrorTest, WithoutBuildersConvertsToItsOwnErrorValue) {
  const auto error = ErrorWithCode();
  const NativeError native(error);
  ValuePtr value;
  EXPECT_TRUE(NativeToValueAdapter::Adapt(&native, &value, DefaultLocalizer()));
  // Shared pointers compare by address, so this demands the same object, not an equal copy.
  EXPECT_EQ(value, error);
}

// Named builders win over positional ones; the rendered list replaces any "messages" in
// a new error value, and the native error's own value keeps its old field.
TEST(NativeErrorTest, BuildersRenderIntoANewErrorValue) {
  const auto error = ErrorWithCode();
  // An empty list placed here first makes the replacement visible: the new value must show the
  // rendered ids, while old_messages holds the original pointer for comparison.
  error->SetField("messages", ListValue::GetInstance(ListValue::Kind::NativeSequence));
  const auto old_messages = error->fields().at("messages");
  const NativeError named(error, std::list<NamedMessageBuilder>{NamedMessageBuilder("named", "n")});
  const NativeError positional(
      error, std::list<PositionalMessageBuilder>{PositionalMessageBuilder("pos", "p")});
  // The constructors used here take one kind of builder each, so a native error with both is made
  // by copying one and assigning the other's list.
  NativeError both = named;
  both.positionalMessages = positional.positionalMessages;

  struct Row {
    const char* name;
    NativeError native;
    std::vector<std::string> ids;
  };
  const std::vector<Row> rows = {
      {"named", named, {"named"}},
      {"positional", positional, {"pos"}},
      {"both", both, {"named"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ValuePtr value;
    EXPECT_TRUE(NativeToValueAdapter::Adapt(&row.native, &value, DefaultLocalizer()));
    EXPECT_NE(value, error);
    EXPECT_EQ(MessageIds(value), row.ids);
    EXPECT_EQ(DowncastToErrorValue(value)->name(), "com.example.failed");
    EXPECT_EQ(DowncastToErrorValue(value)->fields().at("code")->ToString(), "7");
    // The rows share one error value, so a conversion that wrote into it would show here.
    EXPECT_EQ(error->fields().at("messages"), old_messages);
  }
}

TEST(NativeErrorTest, LocalizationFailureStillFillsTheDestination) {
  const Kest::L10n::RequestLocalizer failing = Kest::Testing::GermanOnlyRequestLocalizer();
  const NativeError native(ErrorWithCode(),
                           std::list<NamedMessageBuilder>{NamedMessageBuilder("greet", "Hello")});

  ValuePtr value;
  EXPECT_FALSE(NativeToValueAdapter::Adapt(&native, &value, failing));
  EXPECT_EQ(MessageIds(value), std::vector<std::string>{"greet"});

  // The mutable-destination form writes only on success.
  std::shared_ptr<DataValue> untouched = VoidValue::GetInstance();
  // The non-null start makes an unwanted write visible. The const-destination form above did fill
  // its destination although it returned false.
  const auto before = untouched;
  EXPECT_FALSE(NativeToValueAdapter::Adapt(&native, &untouched, failing));
  EXPECT_EQ(untouched, before);
  EXPECT_TRUE(NativeToValueAdapter::Adapt(&native, &untouched, DefaultLocalizer()));
  EXPECT_EQ(MessageIds(untouched), std::vector<std::string>{"greet"});

  // GetError ignores the failure.
  const auto picked = NativeErrorHelper::GetError(nullptr, native, failing);
  EXPECT_EQ(MessageIds(picked), std::vector<std::string>{"greet"});
}

TEST(NativeErrorTest, PlainMessagesAreAttachedAtOnce) {
  const auto error = ErrorWithCode();
  // An empty list adds no field, unlike the null list pointer at the end of this test, which
  // leaves a "messages" field holding null.
  const NativeError none(error, std::list<Kest::BaseMessage>{});
  EXPECT_EQ(error->fields().count("messages"), 0u);

  const NativeError some(
      error, std::list<Kest::BaseMessage>{Kest::BaseMessage("m.id", "Text {1}", std::string("a"))});
  // The constructor changed the passed error value itself, and dvError returns that same object.
  EXPECT_EQ(some.dvError(), error);
  const auto messages = error->messages();
  ASSERT_TRUE(messages);
  ASSERT_EQ(messages->size(), 1u);
  const auto& message = static_cast<const StructValue&>(*messages->front());
  EXPECT_EQ(message.fields().size(), 3u);
  EXPECT_EQ(message.fields().at("default_message")->ToString(), "Text a");

  const auto replaced = ListValue::GetInstance(ListValue::Kind::NativeSequence);
  const NativeError list(error, std::shared_ptr<const ListValue>(replaced));
  EXPECT_EQ(error->fields().at("messages"), replaced);
  const NativeError cleared(error, std::shared_ptr<const ListValue>());
  ASSERT_EQ(error->fields().count("messages"), 1u);
  EXPECT_EQ(error->fields().at("messages"), nullptr);
}

TEST(NativeErrorTest, GetErrorPrefersTheErrorValue) {
  const std::shared_ptr<const ErrorValue> given = ErrorWithCode();
  const NativeError native(ErrorWithCode(),
                           std::list<NamedMessageBuilder>{NamedMessageBuilder("named", "n")});
  EXPECT_EQ(NativeErrorHelper::GetError(given, native, DefaultLocalizer()), given);
  // With neither an error value nor a native error, the result is null.
  EXPECT_EQ(NativeErrorHelper::GetError(nullptr, boost::none, DefaultLocalizer()), nullptr);
  EXPECT_EQ(MessageIds(NativeErrorHelper::GetError(nullptr, native, DefaultLocalizer())),
            std::vector<std::string>{"named"});
}

// Without an error value there is nothing to convert: no value, and no crash.
TEST(NativeErrorTest, WithoutErrorValueConvertsToNothing) {
  const NativeError empty(nullptr, std::list<Kest::BaseMessage>{Kest::BaseMessage("m", "t")});
  // The non-null start shows that this failure resets the destination to null instead of leaving
  // it alone.
  ValuePtr value = VoidValue::GetInstance();
  EXPECT_FALSE(NativeToValueAdapter::Adapt(&empty, &value, DefaultLocalizer()));
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(NativeErrorHelper::GetError(nullptr, empty, DefaultLocalizer()), nullptr);
}

// An empty native error is one without error value; an empty destination takes nothing.
TEST(NativeErrorTest, EmptyPointersConvertToNothing) {
  using MutableSlot = std::shared_ptr<DataValue>;
  const NativeError* const noError = nullptr;
  ValuePtr value = VoidValue::GetInstance();
  EXPECT_FALSE(NativeToValueAdapter::Adapt(noError, &value, DefaultLocalizer()));
  EXPECT_EQ(value, nullptr);

  MutableSlot mutableValue = VoidValue::GetInstance();
  const ValuePtr before = mutableValue;
  EXPECT_FALSE(NativeToValueAdapter::Adapt(noError, &mutableValue, DefaultLocalizer()));
  EXPECT_EQ(mutableValue, before);

  const NativeError native(ErrorWithCode());
  EXPECT_FALSE(
      NativeToValueAdapter::Adapt(&native, static_cast<ValuePtr*>(nullptr), DefaultLocalizer()));
  EXPECT_FALSE(NativeToValueAdapter::Adapt(&native, static_cast<MutableSlot*>(nullptr),
                                           DefaultLocalizer()));
}

}  // namespace
