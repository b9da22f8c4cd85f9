#pragma once

#include <kest/core/execution_context.hpp>
#include <kest/export.hpp>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace Kest {
namespace Core {

namespace detail {

struct SecurityScheme;

// What every builder shares: the context it writes and the two ways of writing an entry.
// A plain write sets the base and leaves an override in place; an override write sets the
// override and leaves the base alone.
class KEST_API SecurityContextWriter {
 protected:
  using Override = SecurityContextWrappedEntry::Override;

  // Writes "schemeId" and then each of the scheme's keys as empty texts. Untagged, as plain
  // writes; tagged, every one of them as an override write, so no base changes (a key that
  // was new gets a default base).
  SecurityContextWriter(SecurityContext& context, const SecurityScheme& scheme);
  SecurityContextWriter(SecurityContext& context, const SecurityScheme& scheme, Override);
  // Writes only "schemeId".
  SecurityContextWriter(SecurityContext& context, std::string_view schemeId);

  void Write(std::string_view key, SecurityContextEntry entry);
  void Write(std::string_view key, const std::string& text, Override);
  void Erase(std::string_view key);

 private:
  SecurityContext* context_;
};

// What every reader shares: whether "schemeId" names its scheme exactly and where each of
// the scheme's keys was found. Never dereferences a key that was not found.
class KEST_API SecurityContextLookup {
 protected:
  SecurityContextLookup(const SecurityContext& context, const SecurityScheme& scheme);

  bool schemeMatches() const noexcept { return schemeMatches_; }
  bool allKeysFound() const noexcept { return schemeMatches_ && allKeysFound_; }
  // The effective text of the scheme's key number `index`; empty when the scheme did not
  // match or the key was not found, so a stale key of another scheme never leaks out.
  std::string Text(std::size_t index) const;
  // The stored entry of key number `index`; an empty entry where `Text` is empty.
  const SecurityContextWrappedEntry& Entry(std::size_t index) const;

 private:
  bool Readable(std::size_t index) const;

  const SecurityContext* context_;
  bool schemeMatches_ = false;
  bool allKeysFound_ = true;
  std::array<SecurityContext::const_iterator, 3> found_{};
};

}  // namespace detail

// The builders write one credential scheme into a security context: "schemeId" and the
// scheme's keys, then whatever the setters give. They touch no other key, so entries of an
// earlier scheme stay behind and only "schemeId" tells which scheme is current. The tagged
// forms, constructor and setters alike, write every key they touch ("schemeId" included)
// as an override, which wins over the base for every reader, and leave the base as it was:
// the credentials there are what an activation's PreserveSigned copies take. A builder
// keeps a pointer to its context, which must outlive it; no lock, one thread at a time.

// User name and password; both start empty.
class KEST_API UserPassSecurityContextBuilder : private detail::SecurityContextWriter {
 public:
  using Override = SecurityContextWrappedEntry::Override;

  explicit UserPassSecurityContextBuilder(SecurityContext& context);
  UserPassSecurityContextBuilder(SecurityContext& context, Override);

  void userName(const std::string& text);
  void userName(const std::string& text, Override);
  void password(const std::string& text);
  void password(const std::string& text, Override);
};

// A session identifier issued by the provider; starts empty.
class KEST_API SessionSecurityContextBuilder : private detail::SecurityContextWriter {
 public:
  using Override = SecurityContextWrappedEntry::Override;

  explicit SessionSecurityContextBuilder(SecurityContext& context);
  SessionSecurityContextBuilder(SecurityContext& context, Override);

  void sessionId(const std::string& text);
  void sessionId(const std::string& text, Override);
};

// A SAML bearer token; starts empty.
class KEST_API SamlBearerTokenSecurityContextBuilder : private detail::SecurityContextWriter {
 public:
  explicit SamlBearerTokenSecurityContextBuilder(SecurityContext& context);

  void samlToken(const std::string& text);
};

// A SAML holder-of-key token: writes the signature algorithm "RS256" and removes any
// earlier signature and timestamp, which the caller then sets as whole entries.
class KEST_API SamlHoKTokenSecurityContextBuilder : private detail::SecurityContextWriter {
 public:
  explicit SamlHoKTokenSecurityContextBuilder(SecurityContext& context);

  void signature(const SecurityContextEntry& entry);
  void timestamp(const SecurityContextEntry& entry);
  void signatureAlgorithm(const std::string& text);
};

// An OAuth access token; starts empty.
class KEST_API OAuthSecurityContextBuilder : private detail::SecurityContextWriter {
 public:
  explicit OAuthSecurityContextBuilder(SecurityContext& context);

  void accessToken(const std::string& text);
};

// A JWT, carried as the access token of the OAuth scheme.
class KEST_API JwtTokenSecurityContextBuilder : private detail::SecurityContextWriter {
 public:
  explicit JwtTokenSecurityContextBuilder(SecurityContext& context);

  void jwtToken(const std::string& text);
};

// The readers check, when they are made, that a security context holds their scheme
// ("schemeId" equal byte for byte) and all its keys, and then hand out the keys'
// effective texts. They report well-formedness only: an empty token counts as present, and
// the provider must still verify the credential itself. Ask `valid()` first; a reader
// whose scheme does not match gives empty texts, whatever keys the context holds. A
// reader keeps positions into its context, which must outlive it and keep the entries it
// found; no lock, one thread at a time.

// Reads the user name and password of the user-password scheme.
class KEST_API UserPassSecurityContextReader : private detail::SecurityContextLookup {
 public:
  explicit UserPassSecurityContextReader(const SecurityContext& context);

  bool valid() const noexcept { return allKeysFound(); }
  std::string userName() const;
  std::string password() const;
};

// Reads the session identifier of the session scheme.
class KEST_API SessionSecurityContextReader : private detail::SecurityContextLookup {
 public:
  explicit SessionSecurityContextReader(const SecurityContext& context);

  bool valid() const noexcept { return allKeysFound(); }
  std::string sessionId() const;
};

// Reads the token of the SAML bearer scheme.
class KEST_API SamlBearerTokenSecurityContextReader : private detail::SecurityContextLookup {
 public:
  explicit SamlBearerTokenSecurityContextReader(const SecurityContext& context);

  bool valid() const noexcept { return allKeysFound(); }
  std::string samlToken() const;
};

// `isSamlHok()` tells the scheme alone; `valid()` also needs the signature, the timestamp
// and the signature algorithm. The signature and timestamp come back whole, base and
// override, for the caller to choose.
class KEST_API SamlHoKTokenSecurityContextReader : private detail::SecurityContextLookup {
 public:
  explicit SamlHoKTokenSecurityContextReader(const SecurityContext& context);

  bool isSamlHok() const noexcept { return schemeMatches(); }
  bool valid() const noexcept { return allKeysFound(); }
  const SecurityContextWrappedEntry& signature() const;
  const SecurityContextWrappedEntry& timestamp() const;
  std::string signatureAlgorithm() const;
};

// Reads the access token of the OAuth scheme.
class KEST_API OAuthSecurityContextReader : private detail::SecurityContextLookup {
 public:
  explicit OAuthSecurityContextReader(const SecurityContext& context);

  bool valid() const noexcept { return allKeysFound(); }
  std::string accessToken() const;
};

// Reads the OAuth scheme's access token as a JWT.
class KEST_API JwtTokenSecurityContextReader : private detail::SecurityContextLookup {
 public:
  explicit JwtTokenSecurityContextReader(const SecurityContext& context);

  bool valid() const noexcept { return allKeysFound(); }
  std::string jwtToken() const;
};

}  // namespace Core
}  // namespace Kest
