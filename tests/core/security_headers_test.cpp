/*
 * Verifies the step from a security context to a transport header and back. Each extractor reads
 * the effective credential of its own scheme and yields a header name and value, or is invalid if
 * the scheme differs or the value cannot go into a header. The last case feeds the produced
 * headers to the parsing side and expects the same credential again. Small helpers build a context
 * for each scheme.
 */
#include <kest/core/security_headers.hpp>

#include <kest/core/authorization.hpp>

#include <gtest/gtest.h>

#include "../support/test_header.hpp"

#include <list>
#include <string>

namespace {

using namespace Kest::Core;

using kest_test::TestHeader;

SecurityContext UserPass(const std::string& user, const std::string& password) {
  SecurityContext context;
  UserPassSecurityContextBuilder builder(context);
  builder.userName(user);
  builder.password(password);
  return context;
}

SecurityContext OAuth(const std::string& token) {
  SecurityContext context;
  OAuthSecurityContextBuilder(context).accessToken(token);
  return context;
}

SecurityContext Session(const std::string& id) {
  SecurityContext context;
  SessionSecurityContextBuilder(context).sessionId(id);
  return context;
}

TEST(SecurityHeadersTest, HeadersCarryTheEffectiveCredential) {
  const SecurityContext userPass = UserPass("Aladdin", "open sesame");
  const UserPassSecurityContextHeaderExtractor basic(userPass);
  ASSERT_TRUE(basic.valid());
  EXPECT_EQ(basic.headerName(), "authorization");
  // The encoded text is user, colon and password. "Aladdin:open sesame" has 19 bytes, one more
  // than a multiple of three, hence the two padding signs.
  EXPECT_EQ(basic.headerValue(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");

  const SecurityContext oauth = OAuth("tok");
  const OAuthSecurityContextHeaderExtractor bearer(oauth);
  ASSERT_TRUE(bearer.valid());
  EXPECT_EQ(bearer.headerName(), "authorization");
  EXPECT_EQ(bearer.headerValue(), "Bearer tok");

  SecurityContext session = Session("plain");
  // Adds an override on top of the base "plain", and the header must carry the override.
  SessionSecurityContextBuilder(session).sessionId("over", SecurityContextWrappedEntry::Override());
  const SessionSecurityContextHeaderExtractor sessionHeader(session);
  ASSERT_TRUE(sessionHeader.valid());
  EXPECT_EQ(sessionHeader.headerName(), "brenik-api-session-id");
  EXPECT_EQ(sessionHeader.headerValue(), "over");
}

TEST(SecurityHeadersTest, ExtractorsNeedTheirOwnScheme) {
  const SecurityContext empty;
  EXPECT_FALSE(SessionSecurityContextHeaderExtractor(empty).valid());
  EXPECT_FALSE(OAuthSecurityContextHeaderExtractor(empty).valid());
  EXPECT_FALSE(UserPassSecurityContextHeaderExtractor(empty).valid());

  const SecurityContext oauth = OAuth("tok");
  EXPECT_FALSE(SessionSecurityContextHeaderExtractor(oauth).valid());
  EXPECT_FALSE(UserPassSecurityContextHeaderExtractor(oauth).valid());
}

TEST(SecurityHeadersTest, RefusesValuesThatCouldSplitARequest) {
  // Control bytes make a bare credential invalid, with tab as the exception, and DEL is refused
  // too. Bytes above 0x7f pass, as the two-byte character in "high bytes" shows.
  const struct {
    const char* name;
    std::string credential;
    bool valid;
  } cases[] = {
      {"plain", "abc", true},
      {"tab", "a\tb", true},
      {"high bytes", "caf\xc3\xa9", true},
      {"CR LF", "a\r\nx-admin: 1", false},
      {"LF", "a\nb", false},
      {"CR", "a\rb", false},
      {"NUL", std::string("a\0b", 3), false},
      {"unit separator", "a\x1f", false},
      {"DEL", "a\x7f", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The temporary context lives until the end of the full expression, so it is still there when
    // valid() runs.
    EXPECT_EQ(OAuthSecurityContextHeaderExtractor(OAuth(c.credential)).valid(), c.valid);
    EXPECT_EQ(SessionSecurityContextHeaderExtractor(Session(c.credential)).valid(), c.valid);
    // Base64 carries any byte safely.
    EXPECT_TRUE(UserPassSecurityContextHeaderExtractor(UserPass("u", c.credential))
                    .valid());
  }
  // A colon in the user name would move the split: "a:b" with "pw" would read back as user "a" and
  // password "b:pw". A colon in the password does no harm, because the first one separates the
  // two.
  EXPECT_FALSE(UserPassSecurityContextHeaderExtractor(UserPass("a:b", "pw")).valid());
  EXPECT_TRUE(UserPassSecurityContextHeaderExtractor(UserPass("ab", "p:w")).valid());
}

TEST(SecurityHeadersTest, HeadersParseBackIntoTheSameCredential) {
  const struct {
    const char* user;
    // The rows cover the edges: two empty texts encode a lone colon, "a:b:" keeps its colons, and
    // the last row has bytes that a bare header value would not accept.
    const char* password;
  } userPasswords[] = {{"alice", "s3cret"}, {"", ""}, {"bob", "a:b:"}, {"\xff\x01", "\r\n"}};
  for (const auto& c : userPasswords) {
    SCOPED_TRACE(c.user);
    const SecurityContext source = UserPass(c.user, c.password);
    const UserPassSecurityContextHeaderExtractor header(source);
    // The value is meaningful only for a valid extractor, so the case stops here otherwise.
    ASSERT_TRUE(header.valid());
    std::list<Kest::BaseMessage> messages;
    // The test header owns copies of both texts and lasts for the whole call, so views into it
    // stay valid while parsing.
    const SecurityContext parsed = UserPassCtxExtractor::ExtractFrom(
        TestHeader(header.headerName(), header.headerValue()), messages);
    // Parsing reports problems through this list, so it has to stay empty for a good header.
    EXPECT_TRUE(messages.empty());
    const UserPassSecurityContextReader reader(parsed);
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(reader.userName(), c.user);
    EXPECT_EQ(reader.password(), c.password);
  }

  // Just one blank after "Bearer" belongs to the header form. A token with a leading blank gives
  // two in a row, and the second must survive parsing.
  for (const char* token : {"t", " leading blank", "a.b.c"}) {
    SCOPED_TRACE(token);
    const SecurityContext source = OAuth(token);
    const OAuthSecurityContextHeaderExtractor header(source);
    std::list<Kest::BaseMessage> messages;
    const SecurityContext parsed = OAuthCtxExtractor::ExtractFrom(
        TestHeader(header.headerName(), header.headerValue()), messages);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(OAuthSecurityContextReader(parsed).accessToken(), token);
  }
}

}  // namespace
