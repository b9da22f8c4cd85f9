#pragma once

#include <array>
#include <cstddef>

namespace Kest {
namespace Core {
namespace detail {

// Entry keys of the security context.
constexpr char SCHEME_ID_KEY[] = "schemeId";
constexpr char USER_NAME_KEY[] = "userName";
constexpr char PASSWORD_KEY[] = "password";
constexpr char SESSION_ID_KEY[] = "sessionId";
constexpr char SAML_TOKEN_KEY[] = "samlToken";
constexpr char SIGNATURE_KEY[] = "signature";
constexpr char TIMESTAMP_KEY[] = "timestamp";
constexpr char SIGNATURE_ALGORITHM_KEY[] = "signatureAlgorithm";
constexpr char ACCESS_TOKEN_KEY[] = "accessToken";

// What the holder-of-key builder writes as the signature algorithm.
constexpr char DEFAULT_SIGNATURE_ALGORITHM[] = "RS256";

// One credential scheme: the "schemeId" text and the keys its reader requires, in the
// order its builder writes them.
struct SecurityScheme {
  const char* id;
  std::array<const char*, 3> keys;
  std::size_t keyCount;
};

constexpr SecurityScheme USER_PASS_SCHEME{
    "com.brenik.kest.std.security.user_pass", {USER_NAME_KEY, PASSWORD_KEY}, 2};
constexpr SecurityScheme SESSION_SCHEME{
    "com.brenik.kest.std.security.session_id", {SESSION_ID_KEY}, 1};
constexpr SecurityScheme SAML_BEARER_SCHEME{
    "com.brenik.kest.std.security.saml_bearer_token", {SAML_TOKEN_KEY}, 1};
constexpr SecurityScheme SAML_HOK_SCHEME{
    "com.brenik.kest.std.security.saml_hok_token",
    {SIGNATURE_KEY, TIMESTAMP_KEY, SIGNATURE_ALGORITHM_KEY},
    3};
// JWTs travel under the OAuth scheme.
constexpr SecurityScheme OAUTH_SCHEME{"com.brenik.kest.std.security.oauth", {ACCESS_TOKEN_KEY}, 1};

}  // namespace detail
}  // namespace Core
}  // namespace Kest
