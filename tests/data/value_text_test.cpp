/*
 * Pins down the exact text that ToString gives for each kind of value, including separators,
 * trailing spaces and line breaks. Small builder functions make the values, and tables pair a
 * builder with its expected text, which ExpectTexts compares row by row. Nested values put their
 * full text inside their parent's, so a child's trailing space or newline shows up in the middle
 * of the outer text. The last tests cover a copy without a shared owner and nesting too deep for
 * recursion.
 */
#include <kest/data/values.hpp>
#include <kest/foundation/messages.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Data;
using ConstPtr = std::shared_ptr<const DataValue>;
using Bytes = std::vector<unsigned char>;

struct TextCase {
  const char* name;
  // Called only inside the loop of ExpectTexts, so each value is built while its row's name is on
  // the trace.
  std::function<ConstPtr()> make;
  // A std::string and not a C string, because the "embedded nul" row has to compare all three
  // characters.
  std::string text;
};

void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.make()->ToString(), c.text);
  }
}

ConstPtr Integer(long long v) { return IntegerValue::GetInstance(v); }
ConstPtr String(const std::string& v) { return StringValue::GetInstance(v); }

ConstPtr List(std::initializer_list<ConstPtr> elements) {
  auto list = ListValue::GetInstance();
  list->assign(elements);
  return list;
}

// TypedList is named by the caller, while T is deduced from the braces. That is why the long row
// writes -1LL and 20LL: plain integers would deduce int.
template <class TypedList, class T>
ConstPtr Typed(std::initializer_list<T> elements) {
  auto list = TypedList::GetInstance();
  for (const T& e : elements) {
    list->Append(e);
  }
  return list;
}

// Returns a pointer to a non-const structure, unlike the other builders; it still converts to
// ConstPtr where a row needs one.
std::shared_ptr<StructValue> Struct(const std::string& name,
                                    std::initializer_list<std::pair<const char*, ConstPtr>> f) {
  auto s = StructValue::GetInstance(name);
  for (const auto& field : f) {
    s->SetField(field.first, field.second);
  }
  return s;
}

// A null argument leaves the field out altogether. A field that is present but null gives a
// different text, so the "unset text" row builds its structure with Struct instead.
ConstPtr Message(ConstPtr id, ConstPtr text) {
  auto m = StructValue::GetInstance("M");
  if (id) {
    m->SetField("id", id);
  }
  if (text) {
    m->SetField("default_message", text);
  }
  return m;
}

// Sets the field even when messages is null. The "no field" row calls ErrorValue::GetInstance
// directly to get an error that lacks it.
ConstPtr Error(ConstPtr messages) {
  auto e = ErrorValue::GetInstance("E");
  e->SetField("messages", messages);
  return e;
}

// Doubles have six decimals, so 0.1234567 rounds to 0.123457 and 1e20 is written without an
// exponent. Each blob byte is in hex with a space after it, and the 0x prefix is absent for zero:
// 0, 10, 255, 16 give "0 0xa 0xff 0x10 ". Braces in a string must come through unchanged, not be
// taken as format placeholders.
TEST(ValueTextTest, Scalars) {
  ExpectTexts({
      {"void", [] { return DataValue::Create<void>(); }, "NULL"},
      {"negative", [] { return Integer(-42); }, "-42"},
      {"min", [] { return Integer(LLONG_MIN); }, "-9223372036854775808"},
      {"double", [] { return DataValue::Create(1.5); }, "1.500000"},
      {"negative double", [] { return DataValue::Create(-0.25); }, "-0.250000"},
      {"whole double", [] { return DataValue::Create(2.0); }, "2.000000"},
      {"large double", [] { return DataValue::Create(1e20); }, "100000000000000000000.000000"},
      {"rounded double", [] { return DataValue::Create(0.1234567); }, "0.123457"},
      {"negative zero", [] { return DataValue::Create(-0.0); }, "-0.000000"},
      {"infinity", [] { return DataValue::Create(std::numeric_limits<double>::infinity()); },
       "inf"},
      {"true", [] { return DataValue::Create(true); }, "1"},
      {"false", [] { return DataValue::Create(false); }, "0"},
      {"blob", [] { return DataValue::Create(Bytes{0, 10, 255, 16}); }, "0 0xa 0xff 0x10 "},
      {"zero byte", [] { return DataValue::Create(Bytes{0}); }, "0 "},
      {"empty blob", [] { return BlobValue::GetInstance(); }, ""},
      {"braces kept", [] { return String("a{1}b}{"); }, "a{1}b}{"},
      {"embedded nul", [] { return String(std::string("a\0b", 3)); }, std::string("a\0b", 3)},
      {"secret", [] { return DataValue::Create(Kest::SecretString("pw")); }, "<secret>"},
  });
}

// An unset optional and one set to null have different texts. Every list element is followed by ",
// ", the last one too, and the list closes with "] ". An inner list brings its own trailing space,
// hence "[ 1, ] , ". In the blob row, "0x1 0x2 " plus ", " is followed by the empty blob's nothing
// plus ", ".
TEST(ValueTextTest, OptionalsAndLists) {
  ExpectTexts({
      {"unset", [] { return OptionalValue::GetInstance(); }, "Optional< >"},
      {"set empty", [] { return OptionalValue::GetInstance(nullptr); }, "Optional< <unset>>"},
      {"set", [] { return OptionalValue::GetInstance(Integer(5)); }, "Optional< 5>"},
      {"nested optional",
       [] { return OptionalValue::GetInstance(OptionalValue::GetInstance(Integer(5))); },
       "Optional< Optional< 5>>"},
      {"empty list", [] { return ListValue::GetInstance(); }, "[ ] "},
      {"integers", [] { return List({Integer(1), Integer(2)}); }, "[ 1, 2, ] "},
      {"unset element", [] { return List({nullptr, String("a")}); }, "[ <unset>, a, ] "},
      {"nested lists", [] { return List({List({}), List({Integer(1)})}); },
       "[ [ ] , [ 1, ] , ] "},
      {"bools", [] { return Typed<ListValueBool>({true, false}); }, "[ 1, 0, ] "},
      {"longs", [] { return Typed<ListValueLong>({-1LL, 20LL}); }, "[ -1, 20, ] "},
      {"doubles", [] { return Typed<ListValueDouble>({2.0}); }, "[ 2.000000, ] "},
      {"blobs", [] { return Typed<ListValueBlob>({Bytes{1, 2}, Bytes{}}); },
       "[ 0x1 0x2 , , ] "},
      {"no blobs", [] { return ListValueBlob::GetInstance(); }, "[ ] "},
      {"strings", [] { return Typed<ListValueString>({std::string("x"), std::string("{}")}); },
       "[ x, {}, ] "},
      {"secrets", [] { return Typed<ListValueSecret>({Kest::SecretString("a")}); },
       "[ <secret>, ] "},
  });
}

// Doubled braces are literal output. Fields come in byte order of their names and not in the order
// they were set: B (66) comes before a (97) and b (98). The structure's trailing space is also why
// the optional in the nested row closes with " >".
TEST(ValueTextTest, Structures) {
  ExpectTexts({
      {"fields", [] { return Struct("S", {{"a", Integer(1)}, {"b", nullptr}}); },
       "{{ S : { a : 1, b : <unset>, } }} "},
      {"no fields", [] { return Struct("S", {}); }, "{{ S : { } }} "},
      {"byte order", [] { return Struct("S", {{"b", Integer(2)}, {"a", Integer(1)}, {"B", Integer(0)}}); },
       "{{ S : { B : 0, a : 1, b : 2, } }} "},
      {"nested",
       [] {
         return Struct("Outer", {{"in", Struct("Inner", {{"x", List({Integer(1)})}})},
                                 {"opt", OptionalValue::GetInstance(Struct("T", {}))}});
       },
       "{{ Outer : { in : {{ Inner : { x : [ 1, ] , } }} , opt : Optional< {{ T : { } }} >, } }} "},
  });
}

// Only a generic list with at least one element is printed under "Messages:"; a null, a string, a
// typed list or an empty list gives "No messages!". An element that is not a structure becomes a
// "Not a message" line. A bad or absent id or default_message is replaced by a note that ends in
// its own newline, which is why "<" or ">" can start a line. An error used as an element adds its
// whole text, so two newlines end that row.
TEST(ValueTextTest, Errors) {
  ExpectTexts({
      {"one message", [] { return Error(List({Message(String("my.id"), String("Hello"))})); },
       "Error:\n   E\nMessages:\n   my.id<Hello>\n"},
      {"no field", [] { return ErrorValue::GetInstance("E"); }, "Error:\n   E\nNo messages!\n"},
      {"empty pointer", [] { return Error(nullptr); }, "Error:\n   E\nNo messages!\n"},
      {"not a list", [] { return Error(String("x")); }, "Error:\n   E\nNo messages!\n"},
      {"typed list", [] { return Error(ListValueString::GetInstance()); },
       "Error:\n   E\nNo messages!\n"},
      {"empty list", [] { return Error(List({})); }, "Error:\n   E\nNo messages!\n"},
      {"unset element", [] { return Error(List({nullptr})); },
       "Error:\n   E\nMessages:\n   Not a message -> <unset>\n"},
      {"integer element", [] { return Error(List({Integer(3)})); },
       "Error:\n   E\nMessages:\n   Not a message -> 3\n"},
      {"error element", [] { return Error(List({ErrorValue::GetInstance("F")})); },
       "Error:\n   E\nMessages:\n   Not a message -> Error:\n   F\nNo messages!\n\n"},
      {"missing id", [] { return Error(List({Message(nullptr, String("Hello"))})); },
       "Error:\n   E\nMessages:\n   id not found for -> M\n<Hello>\n"},
      {"integer text", [] { return Error(List({Message(String("my.id"), Integer(7))})); },
       "Error:\n   E\nMessages:\n   my.id<default_message not valid -> 7\n>\n"},
      {"unset text",
       [] {
         // Here default_message exists with a null value, which reads "not valid -> <unset>" and
         // not "not found".
         auto m = Struct("M", {{"id", String("i")}, {"default_message", nullptr}});
         return Error(List({m}));
       },
       "Error:\n   E\nMessages:\n   i<default_message not valid -> <unset>\n>\n"},
      {"structure id", [] { return Error(List({Message(Struct("X", {}), String("t"))})); },
       "Error:\n   E\nMessages:\n   id not valid -> {{ X : { } }} \n<t>\n"},
      {"two messages",
       [] {
         return Error(List({Message(String("a"), String("A")), Message(nullptr, nullptr)}));
       },
       "Error:\n   E\nMessages:\n   a<A>\n   id not found for -> M\n<default_message not "
       "found for -> M\n>\n"},
      {"from base messages",
       [] { return ErrorValue::Create("E", {Kest::Message<Kest::CoreTag>("kest.core.extractor")}); },
       "Error:\n   E\nMessages:\n   kest.core.extractor<Error: Invalid header>\n"},
  });
}

// The copy lives on the stack with no shared_ptr owning it, so ToString must work without asking
// the object for a shared pointer to itself.
TEST(ValueTextTest, UnownedCopyHasTheSameText) {
  auto structure = Struct("S", {{"a", List({Integer(1)})}});
  StructValue copy(*structure);
  EXPECT_EQ(copy.ToString(), structure->ToString());
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += text;
  }
  return out;
}

// Each kind is wrapped 100000 times, and the expected text is the opening part repeated, the
// innermost text, then the closing part repeated. One wrap of the empty list gives "[ " + "[ ] " +
// ", ] ". Writing the text or destroying the values with one native frame per level could exhaust
// the stack.
TEST(ValueTextTest, DeepNestingNeedsNoNativeStack) {
  constexpr int kDepth = 100000;
  ConstPtr optional = Integer(1);
  ConstPtr list = ListValue::GetInstance();
  ConstPtr structure = VoidValue::GetInstance();
  for (int i = 0; i < kDepth; ++i) {
    optional = OptionalValue::GetInstance(optional);
    list = List({list});
    structure = Struct("S", {{"f", structure}});
  }
  EXPECT_EQ(optional->ToString(), Repeat("Optional< ", kDepth) + "1" + Repeat(">", kDepth));
  EXPECT_EQ(list->ToString(), Repeat("[ ", kDepth) + "[ ] " + Repeat(", ] ", kDepth));
  EXPECT_EQ(structure->ToString(),
            Repeat("{{ S : { f : ", kDepth) + "NULL" + Repeat(", } }} ", kDepth));
}

}  // namespace
