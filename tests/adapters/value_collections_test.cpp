/*
 * Checks how values are read into native lists and sets. Read wraps one conversion: it starts from
 * a given collection, calls Adapt and records the result, the messages and the elements left
 * behind, so that the table can state what a failed read leaves as well as what a good one gives.
 * The sources are single strings, generic lists of arbitrary values and typed lists. Lists of
 * Opaque have a test of their own, because there the identity of the elements matters too.
 */
#include <kest/adapters/value_to_native.hpp>
#include <kest/data/value_casts.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "bound_types.hpp"

namespace {

using namespace Kest;
using namespace Kest::Data;
using namespace adapters_test;
using Strings = std::vector<std::string>;

ValuePtr BlobOf(const std::string& bytes) {
  return BlobValue::GetInstance(Blob(bytes.begin(), bytes.end()));
}
// Elements of a generic list may differ in kind and may be empty pointers.
ValuePtr Generic(std::initializer_list<ValuePtr> elements) {
  auto list = ListValue::GetInstance();
  list->assign(elements);
  return list;
}
// T is deduced from the braces, so elements must be written in the type the list stores, such as
// 1LL for a list of integers.
template <class TypedList, class T>
ValuePtr Typed(std::initializer_list<T> elements) {
  auto list = TypedList::GetInstance();
  list->Store(std::list<T>(elements));
  return list;
}

std::string Print(const Blob& blob) { return std::string(blob.begin(), blob.end()); }
std::string Print(const DateTime& time) { return time.value(); }
// Gives the real content, so that elements can be compared even though messages show a secret only
// as "<secret>".
std::string Print(const SecretString& secret) { return secret.value(); }

// Reads `value` into a collection that starts as `initial`; gives the result, the
// messages and the elements afterwards.
struct Outcome {
  bool ok;
  Strings messages;
  Strings elements;
};

template <class Collection>
std::function<Outcome()> Read(ValuePtr value, Collection initial = {}) {
  // The lambda owns its copy of the collection and is mutable because Adapt writes into that copy.
  // A second call would start from what the first left, so each row is read once.
  return [value, initial]() mutable {
    std::list<BaseMessage> messages;
    const bool ok = ValueToNativeAdapter::Adapt(value, &initial, messages);
    Strings elements;
    for (const auto& element : initial) {
      elements.push_back(Print(element));
    }
    return Outcome{ok, Texts(messages), elements};
  };
}

using BlobList = std::list<Blob>;
using BlobSet = std::set<Blob>;
using TimeList = std::list<DateTime>;
using TimeSet = std::set<DateTime>;
using SecretList = std::list<SecretString>;
using SecretSet = std::set<SecretString>;

TEST(ValueCollections, ShapesAndFailures) {
  DateTime later;
  ASSERT_TRUE(DateTime::Create(std::string("2021-01-01T00:00:00Z"), later));
  // The common start of the duplicate messages; each row appends the way the repeated element is
  // named.
  const std::string duplicate = "kest.data.duplicate.set.element: Duplicate set element: ";
  struct Row {
    const char* name;
    std::function<Outcome()> read;
    // No messages here means that the read is expected to succeed.
    Strings messages;
    // What the collection holds afterwards, on failure too. A refused kind leaves the old elements
    // alone, whereas a string that does not parse has already cost the set its old element.
    Strings elements;
  };
  // A generic list read into a native list creates all elements first and fills them from the
  // back; a set takes them from the front, so "p" is kept when the blob after it fails. Typed
  // lists also go front to back: "YQ==" gives "a", then "*" ends the read. A duplicate from a
  // generic list is named by the text of the source value, one from typed strings by the parsed
  // element, hence "2020-01-01T00:00:00Z" in one row and "2020-01-01T00:00:00.000Z" in the other.
  // Secrets are masked either way.
  const Row rows[] = {
      {"empty string empties a list", Read(Str(""), BlobList{Blob{'x'}}), {}, {}},
      {"empty string empties a set", Read(Str(""), TimeSet{later}), {}, {}},
      {"single string is one element of a list", Read<BlobList>(Str("aGk=")), {}, {"hi"}},
      {"single string is one element of a set", Read<SecretSet>(Str("pw")), {}, {"pw"}},
      {"single string that is no date-time", Read(Str("abc"), TimeSet{later}),
       {"kest.data.bad.cast3: Bad cast: String -> DateTime : abc"}, {}},
      {"refused kind leaves the list as it was", Read(IntegerValue::GetInstance(1), BlobList{Blob{'x'}}),
       {kInvalidType}, {"x"}},
      {"empty pointer is refused", Read(nullptr, SecretSet{SecretString("k")}), {kInvalidType},
       {"k"}},
      // The integer is read first and fails; the elements before it keep their defaults.
      {"generic list read last element first",
       Read<BlobList>(Generic({BlobOf("hi"), Str("aGk="), IntegerValue::GetInstance(1)})),
       {"kest.data.bad.cast2: Bad cast: Long -> Blob"}, {"", "", ""}},
      {"generic list of blobs and Base64", Read<BlobList>(Generic({BlobOf("a"), Str("Yg==")})),
       {}, {"a", "b"}},
      {"typed strings parsed up to the bad one",
       Read<TimeList>(TypedStrings({"2020-01-01T00:00:00Z", "abc"})),
       {"kest.data.bad.cast3: Bad cast: String -> DateTime : abc"},
       {"2020-01-01T00:00:00.000Z"}},
      {"typed strings decoded up to the bad one", Read<BlobList>(TypedStrings({"YQ==", "*"})),
       {"kest.data.bad.cast3: Bad cast: String -> Blob : Non-Valid Character in Base 64!"},
       {"a"}},
      {"typed blobs copied", Read<BlobSet>(Typed<ListValueBlob>({Blob{'b'}, Blob{'a'}})), {},
       {"a", "b"}},
      {"typed strings as secrets", Read<SecretList>(TypedStrings({"s1", "s2"})), {},
       {"s1", "s2"}},
      {"typed blobs are no secrets", Read<SecretList>(Typed<ListValueBlob>({Blob{'b'}})),
       {kInvalidType}, {}},
      {"typed integers are no blobs", Read<BlobSet>(Typed<ListValueLong>({1LL})), {kInvalidType},
       {}},
      {"typed secrets are no date-times",
       Read<TimeList>(Typed<ListValueSecret>({SecretString("s")})), {kInvalidType}, {}},
      {"same instant twice in a date-time set",
       Read<TimeSet>(TypedStrings({"2020-01-01T00:00:00Z", "2020-01-01T00:00:00.000Z"})),
       {duplicate + "2020-01-01T00:00:00.000Z"}, {"2020-01-01T00:00:00.000Z"}},
      {"same bytes twice in a blob set", Read<BlobSet>(TypedStrings({"YQ==", "YQ==\n"})),
       {duplicate + "<blob>"}, {"a"}},
      {"blob duplicate from a generic list is named by its value",
       Read<BlobSet>(Generic({BlobOf("a"), Str("YQ==")})), {duplicate + "YQ=="}, {"a"}},
      {"date-time duplicate from a generic list is named by its value",
       Read<TimeSet>(Generic({Str("2020-01-01T00:00:00.000Z"), Str("2020-01-01T00:00:00Z")})),
       {duplicate + "2020-01-01T00:00:00Z"}, {"2020-01-01T00:00:00.000Z"}},
      {"secret duplicate from typed secrets",
       Read<SecretSet>(Typed<ListValueSecret>({SecretString("p"), SecretString("p")})),
       {duplicate + "<secret>"}, {"p"}},
      {"secret duplicate from plain strings", Read<SecretSet>(Generic({Str("p"), Str("p")})),
       {duplicate + "<secret>"}, {"p"}},
      {"set element that does not read", Read<SecretSet>(Generic({Str("p"), BlobOf("b")})),
       {"kest.data.bad.cast2: Bad cast: Blob -> SecretString"}, {"p"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Outcome outcome = row.read();
    // Ties the result to the messages: true exactly when the row expects none.
    EXPECT_EQ(outcome.ok, row.messages.empty());
    EXPECT_EQ(outcome.messages, row.messages);
    EXPECT_EQ(outcome.elements, row.elements);
  }
}

TEST(ValueCollections, OpaqueListSharesElementsOrMakesValues) {
  const ValuePtr first = StructValue::GetInstance("s");
  const ValuePtr second = IntegerValue::GetInstance(2);
  // Starts with one element, so the three found after the first read show that old content is
  // replaced, not added to.
  std::list<Opaque> opaques(1);
  std::list<BaseMessage> messages;
  ASSERT_TRUE(ValueToNativeAdapter::Adapt(Generic({first, second, nullptr}), &opaques, messages));
  std::vector<ValuePtr> held;
  for (const Opaque& opaque : opaques) {
    held.push_back(opaque.value);
  }
  // Pointer comparison: the native elements share the values of the source list, and an empty
  // pointer passes through as it is.
  EXPECT_EQ(held, (std::vector<ValuePtr>{first, second, nullptr}));

  // A typed list holds plain numbers and has no value objects to share, so an integer value has to
  // be made for each one.
  ASSERT_TRUE(ValueToNativeAdapter::Adapt(Typed<ListValueLong>({4LL, -5LL}), &opaques, messages));
  std::vector<long long> numbers;
  for (const Opaque& opaque : opaques) {
    numbers.push_back(DowncastToIntegerValue(opaque.value)->value());
  }
  EXPECT_EQ(numbers, (std::vector<long long>{4, -5}));

  const ValuePtr text = Str("t");
  ASSERT_TRUE(ValueToNativeAdapter::Adapt(text, &opaques, messages));
  // A single string counts as a list of one, and that element is the string value itself.
  ASSERT_EQ(opaques.size(), 1u);
  EXPECT_EQ(opaques.front().value, text);

  // The list has to survive a refused kind. The message list was not cleared between the reads, so
  // finding a single entry also shows that the earlier ones reported nothing.
  EXPECT_FALSE(ValueToNativeAdapter::Adapt(IntegerValue::GetInstance(1), &opaques, messages));
  EXPECT_EQ(Texts(messages), Strings{kInvalidType});
  EXPECT_EQ(opaques.front().value, text);
}

}  // namespace
