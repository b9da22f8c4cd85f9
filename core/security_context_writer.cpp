#include <kest/core/security_context.hpp>

#include "core/detail/security_schemes.hpp"

namespace Kest {
namespace Core {
namespace detail {
namespace {

void WriteEmptyKeys(SecurityContext& context, const SecurityScheme& scheme) {
  for (std::size_t i = 0; i < scheme.keyCount; ++i) {
    context[scheme.keys[i]].base = SecurityContextEntry(std::string());
  }
}

}  // namespace

SecurityContextWriter::SecurityContextWriter(SecurityContext& context, const char* schemeId)
    : context_(&context) {
  Write(SCHEME_ID_KEY, SecurityContextEntry(schemeId));
}

SecurityContextWriter::SecurityContextWriter(SecurityContext& context,
                                             const SecurityScheme& scheme)
    : SecurityContextWriter(context, scheme.id) {
  WriteEmptyKeys(context, scheme);
}

SecurityContextWriter::SecurityContextWriter(SecurityContext& context,
                                             const SecurityScheme& scheme, Override)
    : context_(&context) {
  Write(SCHEME_ID_KEY, scheme.id, Override());
  WriteEmptyKeys(context, scheme);
}

void SecurityContextWriter::Write(const char* key, const SecurityContextEntry& entry) {
  (*context_)[key].base = entry;
}

void SecurityContextWriter::Write(const char* key, const std::string& text, Override) {
  (*context_)[key].overrideValue = SecurityContextEntry(text);
}

void SecurityContextWriter::Erase(const char* key) { context_->erase(key); }

}  // namespace detail

UserPassSecurityContextBuilder::UserPassSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::USER_PASS_SCHEME) {}

UserPassSecurityContextBuilder::UserPassSecurityContextBuilder(SecurityContext& context,
                                                               Override tag)
    : SecurityContextWriter(context, detail::USER_PASS_SCHEME, tag) {}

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

SamlHoKTokenSecurityContextBuilder::SamlHoKTokenSecurityContextBuilder(SecurityContext& context)
    : SecurityContextWriter(context, detail::SAML_HOK_SCHEME.id) {
  signatureAlgorithm(detail::DEFAULT_SIGNATURE_ALGORITHM);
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

void JwtTokenSecurityContextBuilder::jwtToken(const std::string& text) {
  Write(detail::ACCESS_TOKEN_KEY, text);
}

}  // namespace Core
}  // namespace Kest
