#include <kest/core/security_headers.hpp>

#include <kest/foundation/base64.hpp>

#include <algorithm>
#include <vector>

#include "core/detail/security_headers.hpp"

namespace Kest {
namespace Core {
namespace {

constexpr char kHorizontalTab = '\t';
constexpr char kDelete = '\x7f';
constexpr char kUserPasswordSeparator = ':';

// CR, LF, NUL and the other control characters could end the header or the request.
bool IsSafeHeaderValue(const std::string& value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != kHorizontalTab) || c == kDelete;
  });
}

}  // namespace

OAuthSecurityContextHeaderExtractor::OAuthSecurityContextHeaderExtractor(
    const SecurityContext& context)
    : reader_(context) {}

bool OAuthSecurityContextHeaderExtractor::valid() const {
  return reader_.valid() && IsSafeHeaderValue(reader_.accessToken());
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

bool SessionSecurityContextHeaderExtractor::valid() const {
  return reader_.valid() && IsSafeHeaderValue(reader_.sessionId());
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
