/*
 * Turns a security context into the name and value of one header. Each extractor wraps the
 * matching reader and builds the header anew on request. Call valid() first: headerValue() checks
 * nothing itself, and with unreadable entries it returns a bare prefix, an empty id or the
 * encoding of a lone ":".
 */
#include <kest/core/security_headers.hpp>

#include <kest/foundation/base64.hpp>

#include <vector>

#include "core/detail/header_value.hpp"
#include "core/detail/security_headers.hpp"

namespace Kest {
namespace Core {
namespace {

constexpr char kUserPasswordSeparator = ':';

}  // namespace

OAuthSecurityContextHeaderExtractor::OAuthSecurityContextHeaderExtractor(
    const SecurityContext& context)
    : reader_(context) {}

// The token goes into the header unencoded, where a line break would end the header line, so its
// characters are checked as well.
bool OAuthSecurityContextHeaderExtractor::valid() const {
  return reader_.valid() && detail::IsHeaderValue(reader_.accessToken());
}

std::string OAuthSecurityContextHeaderExtractor::headerName() const {
  return detail::AUTHORIZATION_HEADER;
}

std::string OAuthSecurityContextHeaderExtractor::headerValue() const {
  return detail::BEARER_PREFIX + reader_.accessToken();
}

SessionSecurityContextHeaderExtractor::SessionSecurityContextHeaderExtractor(
    const SecurityContext& context)
    : reader_(context) {}

// The session id is also sent as it stands, without prefix or encoding.
bool SessionSecurityContextHeaderExtractor::valid() const {
  return reader_.valid() && detail::IsHeaderValue(reader_.sessionId());
}

std::string SessionSecurityContextHeaderExtractor::headerName() const {
  return detail::SESSION_ID_HEADER;
}

std::string SessionSecurityContextHeaderExtractor::headerValue() const {
  return reader_.sessionId();
}

UserPassSecurityContextHeaderExtractor::UserPassSecurityContextHeaderExtractor(
    const SecurityContext& context)
    : reader_(context) {}

// The Base64 value never holds a control character; a ":" in the user name would move
// the split on the receiving side.
bool UserPassSecurityContextHeaderExtractor::valid() const {
  return reader_.valid() && reader_.userName().find(kUserPasswordSeparator) == std::string::npos;
}

std::string UserPassSecurityContextHeaderExtractor::headerName() const {
  return detail::AUTHORIZATION_HEADER;
}

// Joins name and password before encoding: "ann" and "x:y" become the 7 bytes "ann:x:y". Basic
// authentication splits at the first colon, so a colon in the password does no harm.
std::string UserPassSecurityContextHeaderExtractor::headerValue() const {
  const std::string userName = reader_.userName();
  const std::string password = reader_.password();
  std::vector<unsigned char> credentials;
  credentials.reserve(userName.size() + 1 + password.size());
  credentials.insert(credentials.end(), userName.begin(), userName.end());
  credentials.push_back(kUserPasswordSeparator);
  credentials.insert(credentials.end(), password.begin(), password.end());
  return detail::BASIC_PREFIX + Base64::Encode(credentials);
}

}  // namespace Core
}  // namespace Kest
