#include <kest/core/security_context.hpp>

#include <utility>

#include "core/detail/security_schemes.hpp"

namespace Kest {
namespace Core {
namespace detail {

void WriteScheme(SecurityContext& context, const SecurityScheme& scheme,
                 std::array<std::string, 3>&& texts) {
  context[std::string(SCHEME_ID_KEY)].base = SecurityContextEntry(std::string(scheme.id));
  for (std::size_t i = 0; i < scheme.keyCount; ++i) {
    context[std::string(scheme.keys[i])].base = SecurityContextEntry(std::move(texts[i]));
  }
}

// Sets the id alone and leaves the scheme's keys to the derived builder.
SecurityContextWriter::SecurityContextWriter(SecurityContext& context, std::string_view schemeId)
    : context_(&context) {
  Write(SCHEME_ID_KEY, SecurityContextEntry(std::string(schemeId)));
}

SecurityContextWriter::SecurityContextWriter(SecurityContext& context,
                                             const SecurityScheme& scheme)
    : context_(&context) {
  WriteScheme(context, scheme);
}

SecurityContextWriter::SecurityContextWriter(SecurityContext& context,
                                             const SecurityScheme& scheme, Override tag)
    : context_(&context) {
  // Every key as an override, so the base that a PreserveSigned copy reads stays as signed.
  Write(SCHEME_ID_KEY, std::string(scheme.id), tag);
  for (std::size_t i = 0; i < scheme.keyCount; ++i) {
    Write(scheme.keys[i], std::string(), tag);
  }
}

void SecurityContextWriter::Write(std::string_view key, SecurityContextEntry entry) {
  (*context_)[std::string(key)].base = std::move(entry);
}

void SecurityContextWriter::Write(std::string_view key, const std::string& text, Override) {
  (*context_)[std::string(key)].overrideValue = SecurityContextEntry(text);
}

void SecurityContextWriter::Erase(std::string_view key) { context_->erase(std::string(key)); }

}  // namespace detail

// Construction empties both bases, so a builder opened on a filled context must set the user name
// and the password again, even to change one of them.
UserPassSecurityContextBuilder::UserPassSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::USER_PASS_SCHEME) {}

UserPassSecurityContextBuilder::UserPassSecurityContextBuilder(SecurityContext& context,
                                                               Override tag)
    : SecurityContextWriter(context, detail::USER_PASS_SCHEME, tag) {}

// Text converts to an entry here and lands in the base. If an override is set, readers go on
// seeing that override.
void UserPassSecurityContextBuilder::userName(const std::string& text) {
  Write(detail::USER_NAME_KEY, text);
}

void UserPassSecurityContextBuilder::userName(const std::string& text, Override tag) {
  Write(detail::USER_NAME_KEY, text, tag);
}

void UserPassSecurityContextBuilder::password(const std::string& text) {
  Write(detail::PASSWORD_KEY, text);
}

void UserPassSecurityContextBuilder::password(const std::string& text, Override tag) {
  Write(detail::PASSWORD_KEY, text, tag);
}

SessionSecurityContextBuilder::SessionSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::SESSION_SCHEME) {}

SessionSecurityContextBuilder::SessionSecurityContextBuilder(SecurityContext& context,
                                                             Override tag)
    : SecurityContextWriter(context, detail::SESSION_SCHEME, tag) {}

void SessionSecurityContextBuilder::sessionId(const std::string& text) {
  Write(detail::SESSION_ID_KEY, text);
}

void SessionSecurityContextBuilder::sessionId(const std::string& text, Override tag) {
  Write(detail::SESSION_ID_KEY, text, tag);
}

SamlBearerTokenSecurityContextBuilder::SamlBearerTokenSecurityContextBuilder(
    SecurityContext& context)
    : SecurityContextWriter(context, detail::SAML_BEARER_SCHEME) {}

void SamlBearerTokenSecurityContextBuilder::samlToken(const std::string& text) {
  Write(detail::SAML_TOKEN_KEY, text);
}

// Uses the constructor that writes just the id, because signature and timestamp should be absent,
// not empty, until they are set. Erasing drops what an earlier use of the context left there,
// overrides included.
SamlHoKTokenSecurityContextBuilder::SamlHoKTokenSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::SAML_HOK_SCHEME.id) {
  // A default that a later signatureAlgorithm() call replaces.
  signatureAlgorithm(std::string(detail::DEFAULT_SIGNATURE_ALGORITHM));
  Erase(detail::SIGNATURE_KEY);
  Erase(detail::TIMESTAMP_KEY);
}

void SamlHoKTokenSecurityContextBuilder::signature(const SecurityContextEntry& entry) {
  Write(detail::SIGNATURE_KEY, entry);
}

void SamlHoKTokenSecurityContextBuilder::timestamp(const SecurityContextEntry& entry) {
  Write(detail::TIMESTAMP_KEY, entry);
}

void SamlHoKTokenSecurityContextBuilder::signatureAlgorithm(const std::string& text) {
  Write(detail::SIGNATURE_ALGORITHM_KEY, text);
}

OAuthSecurityContextBuilder::OAuthSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::OAUTH_SCHEME) {}

void OAuthSecurityContextBuilder::accessToken(const std::string& text) {
  Write(detail::ACCESS_TOKEN_KEY, text);
}

JwtTokenSecurityContextBuilder::JwtTokenSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::OAUTH_SCHEME) {}

// Writes the same key under the same scheme as accessToken(), so the later of the two calls wins.
void JwtTokenSecurityContextBuilder::jwtToken(const std::string& text) {
  Write(detail::ACCESS_TOKEN_KEY, text);
}

}  // namespace Core
}  // namespace Kest
