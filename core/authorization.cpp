/*
 * Turns an "authorization" header into a security context, for bearer tokens and for user name
 * with password. Both extractors share the check of header name and prefix, then judge the
 * remaining credential themselves. A refusal adds one message and yields an empty context; success
 * adds no message.
 */
#include <kest/core/authorization.hpp>

#include <kest/foundation/base64.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "core/detail/security_headers.hpp"
#include "core/detail/security_schemes.hpp"
#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Core {
namespace {

// "with" and the prefix touch: the prefix is appended as it stands.
constexpr char kMissingPrefix[] = "Authz header does not start with";
constexpr char kEmptyToken[] = "OAuth token is empty";
constexpr char kNoUserPassword[] = "Wrong format user:password";

// Returns an empty context so that an extractor can report and leave in one statement.
SecurityContext Refuse(std::list<BaseMessage>& messages, const std::string& reason) {
  messages.push_back(Message<CoreTag>(Kest::detail::kInvalidHeaderValueId, reason));
  return {};
}

// The credential after `prefix` in an "authorization" header, or false after one message.
bool CredentialAfter(const Transport::Header& header, boost::string_view prefix,
                     boost::string_view& credential, std::list<BaseMessage>& messages) {
  if (header.name() != detail::AUTHORIZATION_HEADER) {
    messages.push_back(Message<CoreTag>(Kest::detail::kInvalidHeaderId));
    return false;
  }
  const boost::string_view value = header.value();
  // The match is case-sensitive and includes the prefix's trailing space, so "basic abc" is
  // refused.
  if (!value.starts_with(prefix)) {
    Refuse(messages, kMissingPrefix + prefix.to_string());
    return false;
  }
  credential = value.substr(prefix.size());
  return true;
}

}  // namespace

SecurityContext OAuthCtxExtractor::ExtractFrom(const Transport::Header& header,
                                               std::list<BaseMessage>& messages) {
  boost::string_view token;
  if (!CredentialAfter(header, detail::BEARER_PREFIX, token, messages)) return {};
  // A header holding just the prefix passes the shared check and is caught here.
  if (token.empty()) return Refuse(messages, kEmptyToken);
  SecurityContext context;
  detail::WriteScheme(context, detail::OAUTH_SCHEME, {token.to_string()});
  return context;
}

SecurityContext UserPassCtxExtractor::ExtractFrom(const Transport::Header& header,
                                                  std::list<BaseMessage>& messages) {
  boost::string_view encoded;
  if (!CredentialAfter(header, detail::BASIC_PREFIX, encoded, messages)) return {};
  std::string error;
  const std::vector<unsigned char> decoded = Base64::Decode(encoded.to_string(), error);
  // The first colon splits the text, so a password may contain colons but a user name can't:
  // "ann:a:b" gives user "ann" and password "a:b".
  const auto colon = std::find(decoded.begin(), decoded.end(), ':');
  // Bad base64 and a missing colon give the same message, and the decoder's own error text is
  // dropped.
  if (!error.empty() || colon == decoded.end()) return Refuse(messages, kNoUserPassword);
  SecurityContext context;
  detail::WriteScheme(context, detail::USER_PASS_SCHEME,
                      {std::string(decoded.begin(), colon), std::string(colon + 1, decoded.end())});
  return context;
}

}  // namespace Core
}  // namespace Kest
