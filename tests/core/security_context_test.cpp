/*
 * Checks the builders that write credentials into a security context and the readers that take
 * them out again. A builder's constructor sets the scheme and creates its keys, its setters fill
 * in the texts, and a reader is valid only if the effective scheme and the needed keys are there.
 * All builders work on the same map, so a later one changes the scheme while older keys may
 * remain. Values can go to the base or to an override, and text readers return the override when
 * both exist.
 */
#include <kest/core/security_context.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Kest::Core;

constexpr char kOAuth[] = "com.brenik.kest.std.security.oauth";
constexpr char kSession[] = "com.brenik.kest.std.security.session_id";
constexpr char kUserPass[] = "com.brenik.kest.std.security.user_pass";
// Passing this tag as an extra argument sends a value to the override layer instead of the base.
const SecurityContextWrappedEntry::Override kOverride{};

// Both ReadAll and the table rows fill these flags by position, so the order here must change
// together with theirs.
struct Validity {
  bool userPass, session, samlBearer, samlHok, isSamlHok, oauth, jwt;
};

Validity ReadAll(const SecurityContext& context) {
  // This reader is asked two things: isSamlHok() needs only the scheme, while valid() also needs a
  // signature and a timestamp.
  const SamlHoKTokenSecurityContextReader hok(context);
  return {UserPassSecurityContextReader(context).valid(),
          SessionSecurityContextReader(context).valid(),
          SamlBearerTokenSecurityContextReader(context).valid(),
          hok.valid(),
          hok.isSamlHok(),
          OAuthSecurityContextReader(context).valid(),
          JwtTokenSecurityContextReader(context).valid()};
}

std::string Base(const SecurityContext& context, const std::string& key) {
  // Reads the base layer even if an override hides it, and at() throws when the key is missing.
  return context.at(key).base.value;
}

TEST(SecurityContextTest, EachBuilderSatisfiesOnlyItsOwnReaders) {
  // The lambdas capture nothing, so they convert to plain function pointers. In most rows the
  // builder is only constructed, which shows that the constructor alone writes enough for its
  // reader. The OAuth and JWT rows satisfy both token readers.
  const struct {
    const char* name;
    void (*build)(SecurityContext&);
    Validity expected;
  } cases[] = {
      {"empty", [](SecurityContext&) {}, {false, false, false, false, false, false, false}},
      {"user/pass", [](SecurityContext& c) { UserPassSecurityContextBuilder b(c); },
       {true, false, false, false, false, false, false}},
      {"session", [](SecurityContext& c) { SessionSecurityContextBuilder b(c); },
       {false, true, false, false, false, false, false}},
      {"saml bearer", [](SecurityContext& c) { SamlBearerTokenSecurityContextBuilder b(c); },
       {false, false, true, false, false, false, false}},
      {"saml hok alone", [](SecurityContext& c) { SamlHoKTokenSecurityContextBuilder b(c); },
       {false, false, false, false, true, false, false}},
      {"saml hok signed",
       [](SecurityContext& c) {
         SamlHoKTokenSecurityContextBuilder b(c);
         // These two entries are what turns samlHok from false in the row above to true here.
         b.signature(SecurityContextEntry("sig"));
         b.timestamp(SecurityContextEntry("ts"));
       },
       {false, false, false, true, true, false, false}},
      {"oauth", [](SecurityContext& c) { OAuthSecurityContextBuilder b(c); },
       {false, false, false, false, false, true, true}},
      {"jwt", [](SecurityContext& c) { JwtTokenSecurityContextBuilder b(c); },
       {false, false, false, false, false, true, true}},
      {"scheme in other case",
       [](SecurityContext& c) {
         OAuthSecurityContextBuilder b(c);
         // Only the letter case of the scheme differs from the valid one, so the scheme comparison
         // must be exact.
         c["schemeId"].base = SecurityContextEntry("com.brenik.kest.std.security.OAuth");
       },
       {false, false, false, false, false, false, false}},
      {"scheme without its key",
       [](SecurityContext& c) {
         UserPassSecurityContextBuilder b(c);
         // The scheme is still right, but a missing key is enough to make the reader invalid.
         c.erase("password");
       },
       {false, false, false, false, false, false, false}},
      {"user/pass over oauth",
       [](SecurityContext& c) {
         // The token stays in the map, but the second builder replaces the scheme, so both token
         // readers turn invalid.
         OAuthSecurityContextBuilder(c).accessToken("tok");
         UserPassSecurityContextBuilder b(c);
       },
       {true, false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SecurityContext context;
    c.build(context);
    const Validity got = ReadAll(context);
    EXPECT_EQ(got.userPass, c.expected.userPass);
    EXPECT_EQ(got.session, c.expected.session);
    EXPECT_EQ(got.samlBearer, c.expected.samlBearer);
    EXPECT_EQ(got.samlHok, c.expected.samlHok);
    EXPECT_EQ(got.isSamlHok, c.expected.isSamlHok);
    EXPECT_EQ(got.oauth, c.expected.oauth);
    EXPECT_EQ(got.jwt, c.expected.jwt);
  }
}

TEST(SecurityContextTest, BuildersWriteTheirSchemeAndTexts) {
  SecurityContext context;
  UserPassSecurityContextBuilder userPass(context);
  EXPECT_EQ(Base(context, "schemeId"), kUserPass);
  // Kind 1 shows that the constructor stored a text entry, not a default one, which would have
  // kind 0.
  EXPECT_EQ(context.at("userName").base.kind, 1);
  // The password key exists with an empty text before its setter is called.
  EXPECT_EQ(Base(context, "password"), "");
  userPass.userName("alice");
  userPass.password("s3cret");
  const UserPassSecurityContextReader reader(context);
  ASSERT_TRUE(reader.valid());
  EXPECT_EQ(reader.userName(), "alice");
  EXPECT_EQ(reader.password(), "s3cret");

  // OAuth and JWT share one stored token: "tok" written by the first is read by the second, and
  // "jwt" written by the second is read by the first.
  OAuthSecurityContextBuilder(context).accessToken("tok");
  EXPECT_EQ(OAuthSecurityContextReader(context).accessToken(), "tok");
  EXPECT_EQ(JwtTokenSecurityContextReader(context).jwtToken(), "tok");
  JwtTokenSecurityContextBuilder(context).jwtToken("jwt");
  EXPECT_EQ(OAuthSecurityContextReader(context).accessToken(), "jwt");
  // Earlier schemes' keys stay behind.
  EXPECT_EQ(Base(context, "userName"), "alice");

  SamlBearerTokenSecurityContextBuilder(context).samlToken("<saml/>");
  EXPECT_EQ(SamlBearerTokenSecurityContextReader(context).samlToken(), "<saml/>");
}

TEST(SecurityContextTest, OverridesWinOverBaseForReaders) {
  SecurityContext context;
  SessionSecurityContextBuilder builder(context, kOverride);
  // With the tag the constructor puts the scheme in the override only, and the base text stays
  // empty.
  EXPECT_EQ(Base(context, "schemeId"), "");
  EXPECT_EQ(context.at("schemeId").overrideValue->value, kSession);

  // The override is written first on purpose of order: the plain call after it must fill the base
  // without clearing the override, so the reader still gives "over".
  builder.sessionId("over", kOverride);
  builder.sessionId("plain");
  EXPECT_EQ(SessionSecurityContextReader(context).sessionId(), "over");
  EXPECT_EQ(Base(context, "sessionId"), "plain");
  builder.sessionId("newer", kOverride);
  EXPECT_EQ(SessionSecurityContextReader(context).sessionId(), "newer");

  // Scheme decided by the override: a session base under an OAuth override reads as OAuth.
  SecurityContext mixed;
  // Both builders run so that the keys of both schemes are present. The outcome then depends on
  // the scheme entry alone, whose two layers are set by hand below.
  SessionSecurityContextBuilder session(mixed);
  OAuthSecurityContextBuilder oauth(mixed);
  mixed["schemeId"].base = SecurityContextEntry(kSession);
  mixed["schemeId"].overrideValue = SecurityContextEntry(kOAuth);
  EXPECT_TRUE(OAuthSecurityContextReader(mixed).valid());
  EXPECT_FALSE(SessionSecurityContextReader(mixed).valid());

  SecurityContext userPass;
  UserPassSecurityContextBuilder up(userPass, kOverride);
  up.userName("bob", kOverride);
  up.password("", kOverride);
  up.password("hidden");
  const UserPassSecurityContextReader reader(userPass);
  ASSERT_TRUE(reader.valid());
  EXPECT_EQ(reader.userName(), "bob");
  EXPECT_EQ(reader.password(), "");  // an empty override still wins
}

TEST(SecurityContextTest, HolderOfKeyKeepsWholeEntriesAndDropsOldSignatures) {
  SecurityContext context;
  // Leftover entries stand in for an earlier signature. The constructor must remove them, or the
  // reader would be valid at once with a signature that belongs to something else.
  context["signature"].base = SecurityContextEntry("stale");
  context["timestamp"].base = SecurityContextEntry("stale");
  SamlHoKTokenSecurityContextBuilder builder(context);
  EXPECT_EQ(context.count("signature"), 0u);
  EXPECT_EQ(context.count("timestamp"), 0u);
  // The constructor fills in a default algorithm, which the setter further down replaces.
  EXPECT_EQ(Base(context, "signatureAlgorithm"), "RS256");
  {
    const SamlHoKTokenSecurityContextReader unsigned_reader(context);
    EXPECT_TRUE(unsigned_reader.isSamlHok());
    EXPECT_FALSE(unsigned_reader.valid());
    // Asking an invalid reader for the signature gives an empty entry and does not throw.
    EXPECT_EQ(unsigned_reader.signature().base.value, "");
  }

  SecurityContextEntry signature("c2ln");
  signature.attributes["keyInfo"] = "k1";
  // Kind 5 and the attribute differ from what plain text would give, so they survive only if the
  // whole entry is stored.
  signature.kind = 5;
  builder.signature(signature);
  builder.timestamp(SecurityContextEntry("2026-01-01T00:00:00Z"));
  builder.signatureAlgorithm("ES256");
  // The override is added behind the builder's back, directly in the map. The timestamp reader
  // returns both layers, unlike the text readers, which return just the effective one.
  context["timestamp"].overrideValue = SecurityContextEntry("later");

  const SamlHoKTokenSecurityContextReader reader(context);
  ASSERT_TRUE(reader.valid());
  EXPECT_EQ(reader.signature().base.value, "c2ln");
  EXPECT_EQ(reader.signature().base.attributes.at("keyInfo"), "k1");
  EXPECT_EQ(reader.signature().base.kind, 5);
  EXPECT_EQ(reader.timestamp().base.value, "2026-01-01T00:00:00Z");
  EXPECT_EQ(reader.timestamp().overrideValue->value, "later");
  EXPECT_EQ(reader.signatureAlgorithm(), "ES256");
}

TEST(SecurityContextTest, ReadersOfAnotherSchemeGiveEmptyTexts) {
  SecurityContext context;
  UserPassSecurityContextBuilder userPassBuilder(context);
  userPassBuilder.userName("alice");
  userPassBuilder.password("s3cret");
  OAuthSecurityContextBuilder(context).accessToken("tok");
  // The password must still be in the map here, so that the empty text below comes from the scheme
  // check and not from a missing key.
  ASSERT_EQ(Base(context, "password"), "s3cret");
  const UserPassSecurityContextReader userPass(context);
  EXPECT_FALSE(userPass.valid());
  EXPECT_EQ(userPass.userName(), "");
  EXPECT_EQ(userPass.password(), "");
  EXPECT_EQ(SessionSecurityContextReader(context).sessionId(), "");
  const SamlHoKTokenSecurityContextReader hok(context);
  // Entry readers follow the same rule as text readers: another scheme gives an entry with no text
  // and no override.
  EXPECT_EQ(hok.signature().base.value, "");
  EXPECT_FALSE(hok.timestamp().overrideValue);
}

}  // namespace
