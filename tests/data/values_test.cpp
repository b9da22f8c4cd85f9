/*
 * Checks how values are created, changed, copied, compared by kind and destroyed. Scalars,
 * optionals, lists and compounds are made by factories that return shared pointers, and the tests
 * follow which parts are shared and which are copied: a copied container gets its own list or
 * field map but points to the same elements. Errors are compounds whose "messages" field is built
 * from a list of messages. The last group builds very deep trees and lets them go, so that
 * destruction is tested as well.
 */
#include <kest/data/values.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/foundation/messages.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kest::Data;
using Bytes = std::vector<unsigned char>;

TEST(ScalarValuesTest, ArgumentFreeFactoriesGiveZeroPayloads) {
  EXPECT_EQ(IntegerValue::GetInstance()->value(), 0);
  EXPECT_EQ(DoubleValue::GetInstance()->value(), 0.0);
  EXPECT_FALSE(BooleanValue::GetInstance()->value());
  EXPECT_TRUE(BlobValue::GetInstance()->value().empty());
}

TEST(ScalarValuesTest, FactoriesMakeNewOwnedObjects) {
  auto first = VoidValue::GetInstance();
  auto second = VoidValue::GetInstance();
  // Both objects are alive here, so different addresses prove that the factory does not hand out
  // one shared instance.
  EXPECT_NE(first.get(), second.get());
  // The object's reference to itself is weak and adds nothing to the count.
  EXPECT_EQ(first.use_count(), 1);
  // The self-reference is set at once.
  EXPECT_EQ(first->shared_from_this().get(), first.get());
}

// The kind can be asked of an object through type() or of a class through dataType(), and both
// must give one number. The codes are fixed values and not a plain run: SecretValue is 11,
// straight after StringValue at 5.
TEST(ScalarValuesTest, KindCodesOfTypeAndDataTypeAgree) {
  const struct {
    std::shared_ptr<const DataValue> value;
    DataType dataType;
    std::uint32_t code;
  } cases[] = {
      {VoidValue::GetInstance(), VoidValue::dataType(), 0},
      {IntegerValue::GetInstance(), IntegerValue::dataType(), 1},
      {DoubleValue::GetInstance(), DoubleValue::dataType(), 2},
      {BooleanValue::GetInstance(), BooleanValue::dataType(), 3},
      {BlobValue::GetInstance(), BlobValue::dataType(), 4},
      {StringValue::GetInstance(""), StringValue::dataType(), 5},
      {SecretValue::GetInstance(Kest::SecretString()), SecretValue::dataType(), 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.value->type().value(), c.code);
    EXPECT_EQ(c.dataType.value(), c.code);
  }
}

TEST(ScalarValuesTest, CreateMapsNativeTypesToKinds) {
  // Being const, this can only be copied into the blob, not moved from.
  const Bytes bytes{1, 2};
  const struct {
    const char* name;
    std::shared_ptr<const DataValue> value;
    // Taken together with the text, this shows that true becomes a BooleanValue and not an
    // integer, although both print as "1".
    std::uint32_t code;
    std::string text;
  } cases[] = {
      {"void", DataValue::Create<void>(), 0, "NULL"},
      {"Void", DataValue::Create<Kest::Void>(), 0, "NULL"},
      {"Void arg", DataValue::Create(Kest::Void()), 0, "NULL"},
      {"long long", DataValue::Create<long long>(-1), 1, "-1"},
      {"double", DataValue::Create(0.5), 2, "0.500000"},
      {"bool", DataValue::Create(true), 3, "1"},
      {"bytes", DataValue::Create(bytes), 4, "0x1 0x2 "},
      {"string", DataValue::Create(std::string("text")), 5, "text"},
      {"secret", DataValue::Create(Kest::SecretString("pw")), 11, "<secret>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.value->type().value(), c.code);
    EXPECT_EQ(c.value->ToString(), c.text);
  }
}

// There is no date kind among these values: a date and time is stored as a string. The
// milliseconds keep their leading zero, so .089 comes back as written.
TEST(ScalarValuesTest, CreateOfDateTimeGivesItsIsoText) {
  Kest::DateTime when;
  ASSERT_TRUE(Kest::DateTime::Create(std::string("2021-03-04T05:06:07.089Z"), when));
  auto value = DataValue::Create(when);
  EXPECT_EQ(value->type(), StringValue::dataType());
  // static_pointer_cast makes no check at run time, so it relies on the kind compared just above.
  EXPECT_EQ(std::static_pointer_cast<const StringValue>(value)->value(),
            "2021-03-04T05:06:07.089Z");
}

TEST(ScalarValuesTest, SettersReplacePayloads) {
  auto number = IntegerValue::GetInstance(1);
  number->value(-7);
  EXPECT_EQ(number->value(), -7);

  auto text = StringValue::GetInstance("a");
  text->value(std::string("b"));
  EXPECT_EQ(text->value(), "b");
  // A reference to the value's own text, obtained through the const getter. Passing it back to the
  // setter must not destroy the text while it is being read.
  const std::string& own = static_cast<const StringValue&>(*text).value();
  text->value(own);
  EXPECT_EQ(text->value(), "b");

  auto blob = BlobValue::GetInstance(Bytes{9});
  blob->value(Bytes{1, 2, 3});
  EXPECT_EQ(blob->value(), (Bytes{1, 2, 3}));
}

TEST(ScalarValuesTest, CopiesKeepPayloadAndMovesEmptyTheSource) {
  // A hundred characters are too many for the small buffer inside a std::string, so the text is
  // held on the heap.
  auto text = StringValue::GetInstance(std::string(100, 'x'));
  StringValue copy(*text);
  EXPECT_EQ(copy.value(), std::string(100, 'x'));
  StringValue moved(std::move(copy));
  EXPECT_EQ(moved.value(), std::string(100, 'x'));
  // The standard promises only that a moved-from string is valid, not that it is empty. An empty
  // source is a rule of these classes, and it is checked for strings, secrets and blobs.
  EXPECT_TRUE(static_cast<const StringValue&>(copy).value().empty());

  auto secret = SecretValue::GetInstance(Kest::SecretString("pw"));
  SecretValue target(*secret);
  SecretValue source(*secret);
  target = std::move(source);
  // The first value() gives the SecretString and the second its text.
  EXPECT_EQ(static_cast<const SecretValue&>(target).value().value(), "pw");
  EXPECT_TRUE(static_cast<const SecretValue&>(source).value().value().empty());

  auto blob = BlobValue::GetInstance(Bytes{1});
  BlobValue blobCopy(*blob);
  BlobValue blobMoved(std::move(blobCopy));
  EXPECT_TRUE(static_cast<const BlobValue&>(blobCopy).value().empty());

  // A copy does not share the original's owner.
  EXPECT_THROW(moved.shared_from_this(), std::bad_weak_ptr);
}

// Assignment replaces the payload only. The link from an object to its own shared_ptr stays with
// the target, so shared_from_this still gives target and not source, and the count remains 1.
TEST(ScalarValuesTest, AssignmentKeepsTheTargetsOwner) {
  auto target = IntegerValue::GetInstance(1);
  auto source = IntegerValue::GetInstance(2);
  *target = *source;
  EXPECT_EQ(target->value(), 2);
  EXPECT_EQ(target->shared_from_this().get(), target.get());
  EXPECT_EQ(target.use_count(), 1);
}

TEST(ScalarValuesTest, ClearedSecretIsEmptyAndStillHidden) {
  // Long enough to live outside the string object, so that its buffer must be freed.
  auto secret = SecretValue::GetInstance(Kest::SecretString(std::string(100, 's')));
  secret->clear();
  const std::string& text = static_cast<const SecretValue&>(*secret).value().value();
  EXPECT_TRUE(text.empty());
  // An empty text could still keep its old heap buffer. Having the capacity of a new string shows
  // that the long buffer was given up.
  EXPECT_EQ(text.capacity(), std::string().capacity());
  // The text is the same for a full and a cleared secret, so it does not reveal which one it is.
  EXPECT_EQ(secret->ToString(), "<secret>");
  EXPECT_EQ(SecretValue::ToStringStatic(), "<secret>");
}

TEST(ScalarValuesTest, ClearedShortSecretCannotBeReadFromTheValue) {
  // Kept inside the value object itself; emptying the text would zero its first byte only.
  auto secret = SecretValue::GetInstance(Kest::SecretString(std::string("hunter2")));
  // The raw bytes of the whole object are searched, because a short text lies inside the string
  // member and not on the heap.
  const auto* begin = reinterpret_cast<const char*>(secret.get());
  const auto* end = begin + sizeof(SecretValue);
  const std::string tail = "unter2";
  // Must hold before the clear. If the text were stored elsewhere, not finding it afterwards would
  // prove nothing.
  ASSERT_NE(std::search(begin, end, tail.begin(), tail.end()), end);
  secret->clear();
  EXPECT_TRUE(static_cast<const SecretValue&>(*secret).value().value().empty());
  EXPECT_EQ(std::search(begin, end, tail.begin(), tail.end()), end);
}

// isSet() and not the pointer tells whether an optional is set: both an unset optional and one set
// to null return a null value().
TEST(OptionalValueTest, SetFlagIsTheTruth) {
  auto unset = OptionalValue::GetInstance();
  EXPECT_FALSE(unset->isSet());
  EXPECT_EQ(unset->value(), nullptr);

  auto setEmpty = OptionalValue::GetInstance(nullptr);
  EXPECT_TRUE(setEmpty->isSet());
  EXPECT_EQ(setEmpty->value(), nullptr);

  auto five = IntegerValue::GetInstance(5);
  const auto& stored = unset->value(five);
  EXPECT_TRUE(unset->isSet());
  EXPECT_EQ(stored.get(), five.get());

  // Storing null replaces the content but does not turn the optional back into an unset one.
  unset->value(nullptr);
  EXPECT_TRUE(unset->isSet());
  EXPECT_EQ(unset->value(), nullptr);
  EXPECT_EQ(unset->type().value(), DataType::OPTIONAL);
}

TEST(ListValueTest, KindIsRecordedAndCopied) {
  EXPECT_EQ(ListValue::GetInstance()->kind(), ListValue::Kind::Default);
  auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
  // The numeric value of the enumerator is pinned too, so reordering the enumeration would fail
  // here.
  EXPECT_EQ(static_cast<std::uint32_t>(list->kind()), 3u);
  EXPECT_TRUE(list->empty());

  auto element = StringValue::GetInstance("a");
  list->push_back(element);
  list->push_back(nullptr);
  // The copy has its own sequence and the same kind, but its elements are the same objects, and a
  // null element stays null.
  ListValue copy(*list);
  EXPECT_EQ(copy.kind(), ListValue::Kind::NativeMap);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy.front().get(), element.get());
  EXPECT_EQ(copy.back(), nullptr);
  // The kind is extra information: type() is LIST whatever it says.
  EXPECT_EQ(list->type().value(), DataType::LIST);
}

TEST(TypedListValueTest, StoreCopiesOrTakesElements) {
  auto list = ListValueString::GetInstance();
  list->Append(std::string("a"));
  std::string moved = "b";
  list->Append(std::move(moved));
  EXPECT_EQ(list->value(), (std::list<std::string>{"a", "b"}));

  const std::list<std::string> kept{"x"};
  // An lvalue is copied and replaces what Append put there, so kept still has its one element
  // afterwards.
  list->Store(kept);
  EXPECT_EQ(list->value(), kept);
  EXPECT_EQ(kept.size(), 1u);

  std::list<std::string> taken{"p", "q"};
  // An rvalue is taken over, which leaves the source list empty.
  list->Store(std::move(taken));
  EXPECT_EQ(list->value(), (std::list<std::string>{"p", "q"}));
  EXPECT_TRUE(taken.empty());
}

// Every typed list has a code of its own, from 16 to 21, so it can be told from the generic
// ListValue by type() alone.
TEST(TypedListValueTest, EachTypedListHasItsOwnKind) {
  EXPECT_EQ(ListValueBool::GetInstance()->type().value(), 16u);
  EXPECT_EQ(ListValueLong::GetInstance()->type().value(), 17u);
  EXPECT_EQ(ListValueDouble::GetInstance()->type().value(), 18u);
  EXPECT_EQ(ListValueBlob::GetInstance()->type().value(), 19u);
  EXPECT_EQ(ListValueString::GetInstance()->type().value(), 20u);
  EXPECT_EQ(ListValueSecret::GetInstance()->type().value(), 21u);
  EXPECT_EQ(ListValueSecret::dataType().value(), 21u);
}

TEST(CompoundValueTest, FieldOperations) {
  auto structure = StructValue::GetInstance("S");
  EXPECT_EQ(structure->type().value(), DataType::STRUCTURE);
  structure->SetField("a", IntegerValue::GetInstance(1));
  auto last = IntegerValue::GetInstance(2);
  // Setting a present name replaces its value, so two fields remain after three calls.
  structure->SetField("a", last);
  structure->SetField("B", nullptr);
  ASSERT_EQ(structure->fields().size(), 2u);
  // Fields are ordered by the bytes of their names, so "B" (66) comes before "a" (97), although it
  // was added later. Names are also case-sensitive, as the check for "b" shows.
  EXPECT_EQ(structure->fields().begin()->first, "B");
  EXPECT_EQ(structure->fields().at("a").get(), last.get());
  EXPECT_TRUE(structure->HasField("B"));
  EXPECT_FALSE(structure->HasField("b"));

  std::list<Kest::BaseMessage> messages(1);
  auto out = IntegerValue::GetInstance(9);
  // Filled beforehand so that a write of null can be told from no write at all.
  std::shared_ptr<const DataValue> slot = out;
  // A field that is present but null counts as found: the call returns true, sets slot to null and
  // adds no message.
  EXPECT_TRUE(structure->GetField("B", slot, messages));
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(messages.size(), 1u);

  slot = out;
  EXPECT_FALSE(structure->GetField("missing", slot, messages));
  // On failure the output keeps its previous value; the caller learns of it from the false result
  // and the one added message.
  EXPECT_EQ(slot.get(), out.get());
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.back().id, "kest.data.error.getfield.unknown");
  EXPECT_EQ(messages.back().default_message, "GetField unknown field: missing");
  EXPECT_EQ(messages.back().args, (std::list<std::string>{"missing"}));

  // The result says whether a field was removed, so the second call with the same name returns
  // false.
  EXPECT_TRUE(structure->DeleteField("a"));
  EXPECT_FALSE(structure->DeleteField("a"));
  // The mutable fields() gives the map itself, so writing to it has the same effect as SetField.
  structure->fields()["c"] = VoidValue::GetInstance();
  EXPECT_TRUE(structure->HasField("c"));
  EXPECT_EQ(static_cast<const StructValue&>(*structure).name(), "S");
}

TEST(CompoundValueTest, SlotsByNameAndSize) {
  auto error = ErrorValue::GetInstance("E");
  EXPECT_EQ(error->size(), 0u);
  // Taking the slot of an absent name adds an empty field.
  EXPECT_EQ((*error)["b"], nullptr);
  EXPECT_TRUE(error->HasField("b"));
  EXPECT_EQ(error->size(), 1u);
  // A present name gives its own slot, through which the field is replaced.
  const auto first = IntegerValue::GetInstance(1);
  (*error)["a"] = first;
  EXPECT_EQ((*error)["a"], first);
  const auto second = StringValue::GetInstance("x");
  (*error)["a"] = second;
  EXPECT_EQ(error->size(), 2u);
  std::list<Kest::BaseMessage> messages;
  std::shared_ptr<const DataValue> out;
  EXPECT_TRUE(error->GetField("a", out, messages));
  EXPECT_EQ(out, second);
  // "b" was added first, yet "a" leads, since the map is sorted by name.
  EXPECT_EQ(error->fields().begin()->first, "a");
}

// Copying is shallow: both structures point to the same field objects, but each has its own map.
// Adding "g" to the copy therefore does not show in the original.
TEST(CompoundValueTest, CopySharesFieldValues) {
  auto structure = StructValue::GetInstance("S");
  auto field = StringValue::GetInstance("v");
  structure->SetField("f", field);
  StructValue copy(*structure);
  copy.SetField("g", nullptr);
  EXPECT_EQ(copy.fields().at("f").get(), field.get());
  EXPECT_FALSE(structure->HasField("g"));
  EXPECT_EQ(copy.name(), "S");
}

TEST(ErrorValueTest, GetInstanceWithEmptyListStillHasTheField) {
  // The typed empty pointer selects the overload that takes a list. That one adds the field even
  // for null, while the overload with the name alone adds no field.
  auto error = ErrorValue::GetInstance("E", std::shared_ptr<const ListValue>());
  EXPECT_EQ(error->type().value(), DataType::ERROR);
  EXPECT_TRUE(error->HasField(ErrorValue::messageFieldName()));
  EXPECT_EQ(error->messages(), nullptr);
  EXPECT_EQ(ErrorValue::messageFieldName(), "messages");
  EXPECT_FALSE(ErrorValue::GetInstance("E")->HasField("messages"));
}

// messages() gives null for an absent field, for a value that is not a list and for a typed list.
// Only a generic ListValue is returned, and as the stored object itself.
TEST(ErrorValueTest, MessagesIsOnlyAGenericList) {
  auto error = ErrorValue::GetInstance("E");
  EXPECT_EQ(error->messages(), nullptr);
  error->SetField("messages", StringValue::GetInstance("x"));
  EXPECT_EQ(error->messages(), nullptr);
  error->SetField("messages", ListValueString::GetInstance());
  EXPECT_EQ(error->messages(), nullptr);
  auto list = ListValue::GetInstance();
  error->SetField("messages", list);
  EXPECT_EQ(error->messages().get(), list.get());
}

// The fields of one message structure as the conversion writes them.
void ExpectMessage(const std::shared_ptr<const DataValue>& element, const Kest::BaseMessage& m) {
  // A failed assertion leaves only this helper; the calling test goes on with its next statement.
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->type().value(), DataType::STRUCTURE);
  // The cast is unchecked and valid because the kind has just been asserted. The same holds for
  // the fields below only if the conversion stored strings and a ListValueString.
  const auto& message = static_cast<const StructValue&>(*element);
  EXPECT_EQ(message.name(), "com.brenik.kest.std.localizable_message");
  // Exactly three, so an extra field written by the conversion would fail as well.
  ASSERT_EQ(message.fields().size(), 3u);
  EXPECT_EQ(static_cast<const StringValue&>(*message.fields().at("id")).value(), m.id);
  EXPECT_EQ(static_cast<const StringValue&>(*message.fields().at("default_message")).value(),
            m.default_message);
  EXPECT_EQ(static_cast<const ListValueString&>(*message.fields().at("args")).value(), m.args);
}

TEST(ErrorValueTest, CreateConvertsMessagesInOrder) {
  // One message with two arguments and one with none, so that both a filled and an empty "args"
  // list are compared. Their ids differ, which lets the front and back checks below prove the
  // order.
  const std::list<Kest::BaseMessage> messages{
      Kest::Message<Kest::CoreTag>("kest.data.bad.cast2", std::string("Long"),
                                   std::string("Blob")),
      Kest::Message<Kest::CoreTag>("kest.core.extractor"),
  };
  auto error = ErrorValue::Create("com.brenik.kest.std.errors.invalid_argument", messages);
  EXPECT_EQ(error->name(), "com.brenik.kest.std.errors.invalid_argument");
  auto list = error->messages();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->kind(), ListValue::Kind::NativeSequence);
  ASSERT_EQ(list->size(), 2u);
  ExpectMessage(list->front(), messages.front());
  ExpectMessage(list->back(), messages.back());

  // GetInstance with a list of messages converts them too, just as Create does.
  auto same = ErrorValue::GetInstance("E", messages);
  ASSERT_NE(same->messages(), nullptr);
  EXPECT_EQ(same->messages()->size(), 2u);
}

// No messages still means a list, only an empty one. This differs from GetInstance with a name
// alone, where messages() is null.
TEST(ErrorValueTest, CreateWithoutMessagesGivesEmptySequenceList) {
  auto error = ErrorValue::Create("E", {});
  auto list = error->messages();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(list->kind(), ListValue::Kind::NativeSequence);
}

// Deeply nested values must be torn down without one native frame per level.
class DeepNestingTest : public ::testing::Test {
 protected:
  // One native frame for each of 200000 levels could exhaust the stack, so a recursive destructor
  // would likely crash here and not just fail an expectation.
  static constexpr int kDepth = 200000;
};

TEST_F(DeepNestingTest, DestroysNestedOptionals) {
  std::shared_ptr<const DataValue> value = IntegerValue::GetInstance(1);
  for (int i = 0; i < kDepth; ++i) {
    // Each new optional becomes the only owner of the previous one, since value lets go of it in
    // the same assignment. The reset below therefore frees the whole chain at once.
    value = OptionalValue::GetInstance(value);
  }
  value.reset();
}

TEST_F(DeepNestingTest, DestroysNestedListsAndCompounds) {
  std::shared_ptr<const DataValue> value = VoidValue::GetInstance();
  for (int i = 0; i < kDepth; ++i) {
    // The three containers alternate, so the teardown has to pass from one class to another at
    // every level: 0 gives a list, 1 a structure and 2 an error, then it starts again. The last i
    // is 199999, which leaves 1, so a structure is the outermost.
    switch (i % 3) {
      case 0: {
        auto list = ListValue::GetInstance();
        list->push_back(value);
        // A second element beside the nested one, so that a list also has a child that leads no
        // deeper.
        list->push_back(StringValue::GetInstance("s"));
        value = list;
        break;
      }
      case 1: {
        auto structure = StructValue::GetInstance("S");
        structure->SetField("f", value);
        value = structure;
        break;
      }
      default: {
        auto error = ErrorValue::GetInstance("E");
        error->SetField("f", value);
        value = error;
        break;
      }
    }
  }
  value.reset();
}

// The chain ends in a value that has another owner. Taking apart the wrappers must release their
// reference to it without emptying it.
TEST_F(DeepNestingTest, SharedInnerValuesSurviveTheOuterOnes) {
  auto inner = StructValue::GetInstance("inner");
  inner->SetField("x", IntegerValue::GetInstance(3));
  {
    // The inner scope destroys all 1000 wrappers before the checks run.
    std::shared_ptr<const DataValue> value = inner;
    for (int i = 0; i < 1000; ++i) {
      value = OptionalValue::GetInstance(value);
    }
  }
  // Back to the test's own reference alone, which shows that the wrappers are gone; the field
  // count then shows that the teardown stopped at inner.
  EXPECT_EQ(inner.use_count(), 1);
  EXPECT_EQ(inner->fields().size(), 1u);
}

}  // namespace
