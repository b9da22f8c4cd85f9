/*
 * Checks how message identifiers map to English templates and how arguments are turned into text,
 * placed in those templates and also kept as a separate list. CoreMessage looks its template up by
 * identifier, while BaseMessage is given its template directly. The tests also cover the empty
 * message and storage in a plain list of the base type.
 */
#include <kest/foundation/messages.hpp>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <system_error>

namespace {

using CoreMessage = Kest::Message<Kest::CoreTag>;
using Texts = std::list<std::string>;

// Near misses such as another letter case or a trailing space get the fallback text, not the
// closest entry. In the last check the explicit length 22 covers 20 characters, the NUL and the x;
// without it the string would end at the NUL and match a real entry.
TEST(MessageCatalogue, LookupIsExact) {
  struct Row {
    const char* id;
    const char* expected;
  };
  const Row rows[] = {
      {"kest.data.bad.cast2", "Bad cast: {1} -> {2}"},
      {"kest.data.unset.non.optional.field", "Unset required field: {1}"},
      {"kest.trasport.io.failed", "IO failure: {1}"},
      {"kest.core.extractor.arg", "Error: {1}"},
      {"kest.data.error.getfield.unknown", "GetField unknown field: {1}"},
      {"kest.data.structure.getfield.unknown", "GetField unknown field: {1}"},
      {"kest.data.union.invalid.case.state.notag",
       "In the structure '{1}', the field '{2}' is not set. Therefore, the field '{3}' also "
       "must not be set, but it is."},
      {"kest.data.bad.cast", "Unknown message."},
      {"KEST.DATA.BAD.CAST2", "Unknown message."},
      {"kest.data.bad.cast2 ", "Unknown message."},
      {"kest.transport.io.failed", "Unknown message."},
      {"", "Unknown message."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(CoreMessage::DefaultMessageForId(row.id), row.expected);
  }
  // An identifier with an embedded NUL matches nothing, not its prefix.
  EXPECT_EQ(CoreMessage::DefaultMessageForId(std::string("kest.invalid.request\0x", 22)),
            "Unknown message.");
}

// Placeholders are numbered from 1 and filled by position, so "{2}/{1}/{3}" with 2.5, true and a
// null pointer gives "1/2.500000/". Inserted text is not scanned again, which is why an argument
// of "{1}{{" comes out unchanged.
TEST(MessageCatalogue, ArgumentsFillTheTemplateAndAreKeptApart) {
  struct Row {
    const char* name;
    Kest::BaseMessage message;
    const char* id;
    const char* english;
    Texts args;
  };
  // With the literal and the temporary string beside it, this named string makes the first row
  // cover three ways of passing text.
  const std::string abc = "abc";
  // A missing argument becomes empty text once at least one is given: "Bad cast: Long -> ". With
  // none at all, a catalogue template stays as written, "{1}" included, but a template passed to
  // BaseMessage is still expanded, so "{{x}} {1}" becomes "{x} ".
  const Row rows[] = {
      {"three texts",
       CoreMessage("kest.data.bad.cast3", "String", std::string("Void"), abc),
       "kest.data.bad.cast3",
       "Bad cast: String -> Void : abc",
       {"String", "Void", "abc"}},
      {"int",
       CoreMessage("kest.compress.invalid.level", 12),
       "kest.compress.invalid.level",
       "Invalid compression level 12, must be between 0 and 9.",
       {"12"}},
      {"negative int",
       CoreMessage("kest.recv.failed", -7),
       "kest.recv.failed",
       "Receive of frame failed: -7",
       {"-7"}},
      {"no arguments",
       CoreMessage("kest.core.extractor"),
       "kest.core.extractor",
       "Error: Invalid header",
       {}},
      {"placeholders kept without arguments",
       CoreMessage("kest.data.bad.cast2"),
       "kest.data.bad.cast2",
       "Bad cast: {1} -> {2}",
       {}},
      {"unknown id",
       CoreMessage("kest.adapt.missing.reference", "Node"),
       "kest.adapt.missing.reference",
       "Unknown message.",
       {"Node"}},
      {"too few arguments",
       CoreMessage("kest.data.bad.cast2", "Long"),
       "kest.data.bad.cast2",
       "Bad cast: Long -> ",
       {"Long"}},
      {"surplus arguments",
       CoreMessage("kest.invalid.request", 1, "two"),
       "kest.invalid.request",
       "Invalid Request",
       {"1", "two"}},
      {"braces not expanded again",
       CoreMessage("kest.core.extractor.arg", "{1}{{"),
       "kest.core.extractor.arg",
       "Error: {1}{{",
       {"{1}{{"}},
      {"mixed types",
       CoreMessage("kest.invalid.result.code", 404LL,
                   Kest::make_error_code(Kest::FormatError::NamedArgumentNotFound)),
       "kest.invalid.result.code",
       "Recv of frame failed with code: 404 Kest Format Error:1",
       {"404", "Kest Format Error:1"}},
      {"own template",
       Kest::BaseMessage("host.id", "{2}/{1}/{3}", 2.5, true, static_cast<const char*>(nullptr)),
       "host.id",
       "1/2.500000/",
       {"2.500000", "1", ""}},
      {"own template without arguments",
       Kest::BaseMessage("host.id", "{{x}} {1}"),
       "host.id",
       "{x} ",
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.message.id, row.id);
    EXPECT_EQ(row.message.default_message, row.english);
    // The list is compared apart from the text because it can hold more than the text shows: the
    // surplus row prints neither "1" nor "two", yet keeps both.
    EXPECT_EQ(row.message.args, row.args);
  }
}

TEST(MessageCatalogue, DefaultMessageIsEmpty) {
  const Kest::BaseMessage message;
  EXPECT_TRUE(message.id.empty());
  EXPECT_TRUE(message.default_message.empty());
  EXPECT_TRUE(message.args.empty());
}

TEST(MessageCatalogue, MessagesTravelInPlainLists) {
  std::list<Kest::BaseMessage> messages;
  messages.push_back(CoreMessage("kest.data.type.mismatch", "Long", "String"));
  messages.emplace_back(CoreMessage("kest.data.invalid.type"));
  // This must stop the test on a wrong count, since front() and back() are undefined on an empty
  // list.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages.front().default_message, "Type mismatch: Long != String");
  EXPECT_EQ(messages.back().default_message, "Invalid type");
}

}  // namespace
