/*
 * Checks GetValueByPath, which follows a dotted path of field names from a start value to the
 * value it names, stepping through structures, errors and set optionals. The fixture builds one
 * tree and keeps pointers to values inside it, so a lookup can be compared by address with the
 * object that was stored. Lookups that fail on a missing or empty field stay silent, while a list
 * met before the end of the path adds one message. The last test walks a very deep tree.
 */
#include <kest/data/value_paths.hpp>
#include <kest/data/values.hpp>

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>

namespace {

using namespace Kest::Data;
using ConstPtr = std::shared_ptr<const DataValue>;

// root { a : 1, inner : { b : "x", "" : 7 }, opt : Optional<{ b : 2 }>, none : Optional<>,
//        empty : <unset>, list : [ ], text : "t", strings : ListValueString }
class ValuePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = IntegerValue::GetInstance(1);
    b = StringValue::GetInstance("x");
    nameless = IntegerValue::GetInstance(7);
    auto innerStruct = StructValue::GetInstance("Inner");
    innerStruct->SetField("b", b);
    innerStruct->SetField("", nameless);
    inner = innerStruct;
    optB = IntegerValue::GetInstance(2);
    auto content = StructValue::GetInstance("Content");
    content->SetField("b", optB);
    opt = OptionalValue::GetInstance(content);
    none = OptionalValue::GetInstance();
    list = ListValue::GetInstance();
    strings = ListValueString::GetInstance();
    auto rootStruct = StructValue::GetInstance("Root");
    rootStruct->SetField("a", a);
    rootStruct->SetField("inner", inner);
    rootStruct->SetField("opt", opt);
    rootStruct->SetField("none", none);
    // The field exists but holds a null pointer, so a path to it gives the same empty result as a
    // missing name.
    rootStruct->SetField("empty", nullptr);
    rootStruct->SetField("list", list);
    rootStruct->SetField("strings", strings);
    rootStruct->SetField("text", StringValue::GetInstance("t"));
    // A field name that itself contains a dot. The path "a.b" must not find it, because the path
    // is split at the dot and the integer under "a" has no fields.
    rootStruct->SetField("a.b", IntegerValue::GetInstance(9));
    root = rootStruct;
  }

  ConstPtr root, a, b, nameless, inner, optB, opt, none, list, strings;
};

// The dot rows fit a walk that drops one leading dot before reading each name. "inner..b" leaves
// ".b" after the first name and so finds b. "inner...b" leaves "..b", which becomes ".b": an empty
// name that selects the nameless 7, where "b" leads nowhere. "inner..." stops on that 7. "..a"
// fails because root has no nameless field.
TEST_F(ValuePathsTest, PathsFindSharedValuesWithoutMessages) {
  const struct {
    const char* path;
    // Points at the fixture member instead of copying it, so a null here is distinct from any
    // stored value.
    const ConstPtr* expected;  // null: empty result
  } cases[] = {
      {"", &root},
      {".", &root},
      {"a", &a},
      {".a", &a},
      {"a.", &a},
      {"..a", nullptr},
      {"b", nullptr},
      {"A", nullptr},
      {"inner.b", &b},
      {"inner..b", &b},
      {"inner...b", nullptr},
      {"inner...", &nameless},
      {"a.b", nullptr},
      {"text.x", nullptr},
      {"opt", &opt},
      {"opt.b", &optB},
      {"opt..b", &optB},
      {"none", &none},
      {"none.b", nullptr},
      {"empty", nullptr},
      {"empty.x", nullptr},
      {"list", &list},
      {"strings", &strings},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("path '") + c.path + "'");
    // Starting with one message shows both that nothing is added and that the list is not cleared.
    std::list<Kest::BaseMessage> messages(1);
    const ConstPtr found = DataValueHelpers::GetValueByPath(c.path, root, messages);
    EXPECT_EQ(found.get(), c.expected ? c.expected->get() : nullptr);
    EXPECT_EQ(messages.size(), 1u);
    // The overload without a message list must reach the same object.
    EXPECT_EQ(DataValueHelpers::GetValueByPath(c.path, root).get(), found.get());
  }
}

TEST_F(ValuePathsTest, ListWithPathLeftReportsTheRest) {
  const struct {
    const char* path;
    // The path after the list's own separator. In "strings..x" the extra dot is dropped too, which
    // leaves "x".
    const char* rest;
  } cases[] = {{"list.0", "0"}, {"list.0.name", "0.name"}, {"strings..x", "x"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::list<Kest::BaseMessage> messages(1);
    EXPECT_EQ(DataValueHelpers::GetValueByPath(c.path, root, messages), nullptr);
    // Asserted, since back() below must be the new message and not the one the list began with.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back().id, "kest.data.getvaluebypath.list.not.last");
    EXPECT_EQ(messages.back().default_message,
              std::string("List value is not last in path. Remaining path: ") + c.rest);
    EXPECT_EQ(messages.back().args, std::list<std::string>{c.rest});
  }
}

// ListValueString is not in this table; the "strings" field of the fixture covers it above.
TEST_F(ValuePathsTest, EveryListKindEndsTheWalk) {
  const ConstPtr lists[] = {ListValueBool::GetInstance(),   ListValueLong::GetInstance(),
                            ListValueDouble::GetInstance(), ListValueBlob::GetInstance(),
                            ListValueSecret::GetInstance(), ListValue::GetInstance()};
  for (const auto& l : lists) {
    SCOPED_TRACE(l->type().value());
    std::list<Kest::BaseMessage> messages;
    EXPECT_EQ(DataValueHelpers::GetValueByPath("", l, messages), l);
    EXPECT_EQ(DataValueHelpers::GetValueByPath("x", l, messages), nullptr);
    EXPECT_EQ(messages.size(), 1u);
  }
}

TEST_F(ValuePathsTest, EmptyStartAndErrorFields) {
  // One list serves all the calls below, so a message from any of them would show at the next
  // check.
  std::list<Kest::BaseMessage> messages;
  EXPECT_EQ(DataValueHelpers::GetValueByPath("a.b", nullptr, messages), nullptr);
  EXPECT_TRUE(messages.empty());

  auto error = ErrorValue::Create("E", {Kest::Message<Kest::CoreTag>("kest.core.extractor")});
  error->SetField("detail", root);
  EXPECT_EQ(DataValueHelpers::GetValueByPath("messages", error, messages), error->messages());
  EXPECT_EQ(DataValueHelpers::GetValueByPath("detail.inner.b", error, messages), b);
  EXPECT_TRUE(messages.empty());
}

// Built from the inside out: each round wraps the value in a structure and an optional and adds
// one "f" to the path. Each name therefore passes two levels, and one native frame per level could
// exhaust the stack, both in the walk and when the tree is destroyed.
TEST(ValuePathsDeepTest, LongPathsNeedNoNativeStack) {
  constexpr int kDepth = 100000;
  auto leaf = IntegerValue::GetInstance(1);
  ConstPtr value = leaf;
  std::string path;
  for (int i = 0; i < kDepth; ++i) {
    auto s = StructValue::GetInstance("S");
    s->SetField("f", value);
    value = OptionalValue::GetInstance(s);
    path += i == 0 ? "f" : ".f";
  }
  EXPECT_EQ(DataValueHelpers::GetValueByPath(path, value), leaf);
}

}  // namespace
