#pragma once

#include <kest/export.hpp>

#include <string>
#include <system_error>
#include <type_traits>

namespace Kest {
namespace L10n {

// Codes of `L10nCategory`: how negotiating locales, fetching templates and loading bundles
// fail. Every operation of the localization layer that fails stores one of them.
enum class L10nErrc {
  LocaleNotSupported = 1,
  // Kept for hosts; the library itself never stores it.
  FormatLocaleNotSupported = 2,
  BadLanguagePreference = 3,
  // The default template source: the message has no template to use.
  NoTemplateSource = 4,
  UnknownMessageId = 5,
  BundleLoadFailed = 6,
  // Kept for hosts; the library itself never stores it.
  ErrorValueNotLocalized = 7,
};

// Error category of the localization layer. Use `L10nCategoryInstance` for the singleton;
// error codes compare categories by its identity.
struct KEST_API L10nCategory : public std::error_category {
  const char* name() const noexcept override;
  std::string message(int value) const override;
};

KEST_API const std::error_category& L10nCategoryInstance();
KEST_API std::error_code make_error_code(L10nErrc code);
KEST_API std::error_code make_error_code(int code);

}  // namespace L10n
}  // namespace Kest

namespace std {
template <>
struct is_error_code_enum<Kest::L10n::L10nErrc> : true_type {};
}  // namespace std
