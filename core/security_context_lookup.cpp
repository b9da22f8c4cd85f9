/*
 * Reads the entries of one security scheme out of a context map. The constructor looks up the
 * scheme id and the scheme's keys once and stores the iterators; the reader classes then fetch
 * values by key number. The context must therefore outlive its reader, and erasing an entry that
 * was looked up leaves a dangling iterator behind.
 */
#include <kest/core/security_context.hpp>

#include "core/detail/security_schemes.hpp"

namespace Kest {
namespace Core {
namespace detail {

SecurityContextLookup::SecurityContextLookup(const SecurityContext& context,
                                             const SecurityScheme& scheme)
    : context_(&context) {
  const auto scheme_entry = context.find(std::string(SCHEME_ID_KEY));
  // Compares the effective id, so an override of the scheme id decides here, not the base below
  // it.
  schemeMatches_ =
      scheme_entry != context.end() && scheme_entry->second.effective().value == scheme.id;
  // Slots past keyCount keep end() and so read as missing.
  found_.fill(context.end());
  for (std::size_t i = 0; i < scheme.keyCount; ++i) {
    found_[i] = context.find(std::string(scheme.keys[i]));
    // One absent key clears the flag for good, yet the keys that were found stay readable.
    allKeysFound_ = allKeysFound_ && found_[i] != context.end();
  }
}

// A key that is present still reads as missing when the context names another scheme. The index is
// not range-checked.
bool SecurityContextLookup::Readable(std::size_t index) const {
  return schemeMatches_ && found_[index] != context_->end();
}

std::string SecurityContextLookup::Text(std::size_t index) const {
  return Readable(index) ? found_[index]->second.effective().value : std::string();
}

const SecurityContextWrappedEntry& SecurityContextLookup::Entry(std::size_t index) const {
  // Static, so that the reference returned for a missing entry stays valid; a found entry is
  // returned as a reference into the context.
  static const SecurityContextWrappedEntry kMissing;
  return Readable(index) ? found_[index]->second : kMissing;
}

}  // namespace detail

// Key numbers follow the order of each scheme's key list.

UserPassSecurityContextReader::UserPassSecurityContextReader(const SecurityContext& context)
    : SecurityContextLookup(context, detail::USER_PASS_SCHEME) {}

std::string UserPassSecurityContextReader::userName() const { return Text(0); }

std::string UserPassSecurityContextReader::password() const { return Text(1); }

SessionSecurityContextReader::SessionSecurityContextReader(const SecurityContext& context)
    : SecurityContextLookup(context, detail::SESSION_SCHEME) {}

std::string SessionSecurityContextReader::sessionId() const { return Text(0); }

SamlBearerTokenSecurityContextReader::SamlBearerTokenSecurityContextReader(
    const SecurityContext& context)
    : SecurityContextLookup(context, detail::SAML_BEARER_SCHEME) {}

std::string SamlBearerTokenSecurityContextReader::samlToken() const { return Text(0); }

SamlHoKTokenSecurityContextReader::SamlHoKTokenSecurityContextReader(
    const SecurityContext& context)
    : SecurityContextLookup(context, detail::SAML_HOK_SCHEME) {}

const SecurityContextWrappedEntry& SamlHoKTokenSecurityContextReader::signature() const {
  return Entry(0);
}

const SecurityContextWrappedEntry& SamlHoKTokenSecurityContextReader::timestamp() const {
  return Entry(1);
}

std::string SamlHoKTokenSecurityContextReader::signatureAlgorithm() const { return Text(2); }

OAuthSecurityContextReader::OAuthSecurityContextReader(const SecurityContext& context)
    : SecurityContextLookup(context, detail::OAUTH_SCHEME) {}

std::string OAuthSecurityContextReader::accessToken() const { return Text(0); }

// Shares the scheme and key 0 with the OAuth reader, so both return the same token from one
// context.
JwtTokenSecurityContextReader::JwtTokenSecurityContextReader(const SecurityContext& context)
    : SecurityContextLookup(context, detail::OAUTH_SCHEME) {}

std::string JwtTokenSecurityContextReader::jwtToken() const { return Text(0); }

}  // namespace Core
}  // namespace Kest
