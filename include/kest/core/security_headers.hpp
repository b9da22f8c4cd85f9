#pragma once

#include <kest/core/security_context.hpp>
#include <kest/export.hpp>

#include <string>

namespace Kest {
namespace Core {

// The header extractors turn the credential of a security context into the request header
// that carries it on an outgoing call. Ask `valid()` first: it is false when the context
// does not hold the extractor's scheme, and also when the header value would hold a
// control character other than horizontal tab (so no credential can split a request) or,
// for user name and password, when the user name holds ":". Each keeps a reader over the
// context, which must outlive it; no lock, one thread at a time.

// "authorization: Bearer <access token>".
class KEST_API OAuthSecurityContextHeaderExtractor {
 public:
  explicit OAuthSecurityContextHeaderExtractor(const SecurityContext& context);

  bool valid() const;
  std::string headerName() const;
  std::string headerValue() const;

 private:
  OAuthSecurityContextReader reader_;
};

// "brenik-api-session-id: <session id>".
class KEST_API SessionSecurityContextHeaderExtractor {
 public:
  explicit SessionSecurityContextHeaderExtractor(const SecurityContext& context);

  bool valid() const;
  std::string headerName() const;
  std::string headerValue() const;

 private:
  SessionSecurityContextReader reader_;
};

// "authorization: Basic <Base64 of user name, ':' and password>".
class KEST_API UserPassSecurityContextHeaderExtractor {
 public:
  explicit UserPassSecurityContextHeaderExtractor(const SecurityContext& context);

  bool valid() const;
  std::string headerName() const;
  std::string headerValue() const;

 private:
  UserPassSecurityContextReader reader_;
};

}  // namespace Core
}  // namespace Kest
