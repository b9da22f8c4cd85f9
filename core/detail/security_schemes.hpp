#pragma once

#include <kest/core/execution_context.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Kest {
namespace Core {
namespace detail {

// Entry keys of the security context; views, so that making a map key needs no strlen.
constexpr std::string_view SCHEME_ID_KEY = "schemeId";
constexpr std::string_view USER_NAME_KEY = "userName";
constexpr std::string_view PASSWORD_KEY = "password";
constexpr std::string_view SESSION_ID_KEY = "sessionId";
constexpr std::string_view SAML_TOKEN_KEY = "samlToken";
constexpr std::string_view SIGNATURE_KEY = "signature";
constexpr std::string_view TIMESTAMP_KEY = "timestamp";
constexpr std::string_view SIGNATURE_ALGORITHM_KEY = "signatureAlgorithm";
constexpr std::string_view ACCESS_TOKEN_KEY = "accessToken";

// What the holder-of-key builder writes as the signature algorithm.
constexpr std::string_view DEFAULT_SIGNATURE_ALGORITHM = "RS256";

// One credential scheme: the "schemeId" text and the keys its reader requires, in the
// order its builder writes them.
struct SecurityScheme {
  std::string_view id;
  std::array<std::string_view, 3> keys;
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

// Writes "schemeId" and the scheme's keys as plain entries, key number i with texts[i]:
// what an untagged builder's constructor and then its setters write, in one pass for the
// parsers (the AuthorizationBearer and AuthorizationBasic benchmark rows).
void WriteScheme(SecurityContext& context, const SecurityScheme& scheme,
                 std::array<std::string, 3>&& texts = {});

}  // namespace detail
}  // namespace Core
}  // namespace Kest
