/*
 * Checks the two extractors that turn an authorization header into a SecurityContext, one for
 * bearer tokens and one for base64 credentials. A refused header gives an empty context and one
 * message in the caller's list, while an accepted one gives entries that the matching reader turns
 * back into a token or a user and password. The refusal tables share one checker, which receives
 * the extractor as a function pointer, and the accepted contexts share another that looks at how
 * the entries are stored.
 */
#include <kest/core/authorization.hpp>

#include <kest/core/security_context.hpp>

#include <gtest/gtest.h>

#include "../support/test_header.hpp"

#include <list>
#include <string>

namespace {

using namespace Kest::Core;

using kest_test::TestHeader;

constexpr char kNotBearer[] = "Authz header does not start withBearer ";
constexpr char kNotBasic[] = "Authz header does not start withBasic ";
// Undecodable text, a missing colon and empty credentials share this text, so a caller cannot tell
// them apart by the message.
constexpr char kWrongFormat[] = "Wrong format user:password";

struct Refusal {
  const char* name;
  TestHeader header;
  const char* id;
  const char* argument;  // nullptr for the message without arguments
};

// Both extractors have this signature, so the checker can hold them to the same rules for a
// refusal.
void ExpectRefused(SecurityContext (*parse)(const Kest::Transport::Header&,
                                            std::list<Kest::BaseMessage>&),
                   const Refusal& c) {
  SCOPED_TRACE(c.name);
  std::list<Kest::BaseMessage> messages;
  EXPECT_TRUE(parse(c.header, messages).empty());
  // This has to stop the function when it fails, because calling front() on an empty list is
  // undefined.
  ASSERT_EQ(messages.size(), 1u);
  const Kest::BaseMessage& m = messages.front();
  EXPECT_EQ(m.id, c.id);
  if (c.argument == nullptr) {
    EXPECT_EQ(m.default_message, "Error: Invalid header");
    EXPECT_TRUE(m.args.empty());
  } else {
    // The argument is expected twice, once inside the finished default text and once alone in the
    // list, where a translated text can pick it up.
    EXPECT_EQ(m.default_message, std::string("Error: ") + c.argument);
    EXPECT_EQ(m.args, std::list<std::string>{c.argument});
  }
}

// Parsed credentials are base entries made from texts, never overrides.
void ExpectPlainEntries(const SecurityContext& context) {
  for (const auto& entry : context) {
    SCOPED_TRACE(entry.first);
    EXPECT_FALSE(entry.second.overrideValue);
    EXPECT_EQ(entry.second.base.kind, 1);
    EXPECT_TRUE(entry.second.base.attributes.empty());
  }
}

TEST(OAuthCtxExtractorTest, RefusesWrongNamesPrefixesAndEmptyTokens) {
  // The first two rows have a good value under a wrong name and get the message without an
  // argument, so the name is compared exactly, letter case included. "Bearer" fails the prefix
  // check because its blank is missing, while "Bearer " passes it and is then refused for the
  // empty token.
  const Refusal cases[] = {
      {"capital name", {"Authorization", "Bearer tok"}, "kest.core.extractor", nullptr},
      {"other name", {"x-authorization", "Bearer tok"}, "kest.core.extractor", nullptr},
      {"no blank", {"authorization", "Bearer"}, "kest.core.extractor.arg", kNotBearer},
      {"lower case", {"authorization", "bearer tok"}, "kest.core.extractor.arg", kNotBearer},
      {"basic form", {"authorization", "Basic YTpi"}, "kest.core.extractor.arg", kNotBearer},
      {"empty value", {"authorization", ""}, "kest.core.extractor.arg", kNotBearer},
      {"empty token", {"authorization", "Bearer "}, "kest.core.extractor.arg",
       "OAuth token is empty"},
  };
  for (const auto& c : cases) ExpectRefused(&OAuthCtxExtractor::ExtractFrom, c);
}

TEST(OAuthCtxExtractorTest, TakesTheRestOfTheValueAsToken) {
  // Only the single blank of the prefix is cut off. In the second row the other leading blank and
  // the trailing one stay in the token, and nothing checks what the token looks like.
  const struct {
    const char* value;
    const char* token;
  } cases[] = {
      {"Bearer abc.def.ghi", "abc.def.ghi"},
      {"Bearer  two blanks ", " two blanks "},
      {"Bearer Basic x", "Basic x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::list<Kest::BaseMessage> messages;
    // The header is a temporary that is gone after this statement, so the context must hold its
    // own copy of the token.
    const SecurityContext context =
        OAuthCtxExtractor::ExtractFrom(TestHeader("authorization", c.value), messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(context.size(), 2u);
    const OAuthSecurityContextReader reader(context);
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(reader.accessToken(), c.token);
    ExpectPlainEntries(context);
  }
}

TEST(UserPassCtxExtractorTest, RefusesWrongNamesPrefixesAndMalformedCredentials) {
  // The rows go through the checks in turn: name, prefix, decoding, colon. "YT!i" has a character
  // outside the base64 alphabet, and "YTpi=A==" has a padding sign in front of further data.
  const Refusal cases[] = {
      {"capital name", {"Authorization", "Basic YTpi"}, "kest.core.extractor", nullptr},
      {"bearer form", {"authorization", "Bearer tok"}, "kest.core.extractor.arg", kNotBasic},
      {"no blank", {"authorization", "Basic"}, "kest.core.extractor.arg", kNotBasic},
      {"lower case", {"authorization", "basic YTpi"}, "kest.core.extractor.arg", kNotBasic},
      {"empty credentials", {"authorization", "Basic "}, "kest.core.extractor.arg",
       kWrongFormat},
      // "user" alone
      {"no colon", {"authorization", "Basic dXNlcg=="}, "kest.core.extractor.arg",
       kWrongFormat},
      {"bad character", {"authorization", "Basic YT!i"}, "kest.core.extractor.arg",
       kWrongFormat},
      // "a:b" followed by a truncated group: the whole header goes, not just the tail.
      {"valid groups then garbage", {"authorization", "Basic YTpiYQ"},
       "kest.core.extractor.arg", kWrongFormat},
      {"bad padding", {"authorization", "Basic YTpi=A=="}, "kest.core.extractor.arg",
       kWrongFormat},
  };
  for (const auto& c : cases) ExpectRefused(&UserPassCtxExtractor::ExtractFrom, c);
}

TEST(UserPassCtxExtractorTest, SplitsDecodedTextAtTheFirstColon) {
  // A password may contain colons but a user name cannot: a:b:c gives "a" and "b:c". A lone colon
  // is accepted with both parts empty, whereas empty credentials are refused because they have no
  // colon. A line end after the encoded text does no harm.
  const struct {
    const char* value;
    const char* user;
    const char* password;
  } cases[] = {
      {"Basic YWxpY2U6czNjcmV0", "alice", "s3cret"},  // alice:s3cret
      {"Basic YTpiOmM=", "a", "b:c"},                 // a:b:c
      {"Basic Og==", "", ""},                         // :
      {"Basic OnB3", "", "pw"},                       // :pw
      {"Basic dTo=\r\n", "u", ""},                    // u: with a trailing line end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::list<Kest::BaseMessage> messages;
    const SecurityContext context =
        UserPassCtxExtractor::ExtractFrom(TestHeader("authorization", c.value), messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(context.size(), 3u);
    const UserPassSecurityContextReader reader(context);
    // Validity does not depend on the parts being filled, since the row with the lone colon must
    // pass here too.
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(reader.userName(), c.user);
    EXPECT_EQ(reader.password(), c.password);
    ExpectPlainEntries(context);
  }
}

}  // namespace
