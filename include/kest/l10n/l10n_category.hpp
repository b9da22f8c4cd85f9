#pragma once

#include <kest/export.hpp>
#include <kest/foundation/error_category.hpp>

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

// Name and messages of the error category of the localization layer.
struct KEST_API L10nErrorTable {
  static constexpr const char* name = "Kest Localization Error";
  static constexpr ErrorText texts[] = {
      {L10nErrc::LocaleNotSupported, "Requested locale not supported"},
      {L10nErrc::FormatLocaleNotSupported, "Requested format locale not supported"},
      {L10nErrc::BadLanguagePreference,
       "Incorrect value of accept-language or kest-ctx-format-locale header"},
      {L10nErrc::NoTemplateSource, "Default message formatter - no formatString"},
      {L10nErrc::UnknownMessageId, "Unknown message ID"},
      {L10nErrc::BundleLoadFailed, "Failed to load localization bundle"},
      {L10nErrc::ErrorValueNotLocalized, "Failed to localize ErrorValue"},
  };
  static constexpr const char* other = "localization error";
};

// Use `L10nCategoryInstance` for the singleton.
using L10nCategory = ErrorCategory<L10nErrorTable>;

KEST_API const std::error_category& L10nCategoryInstance();
KEST_API std::error_code make_error_code(L10nErrc code);
KEST_API std::error_code make_error_code(int code);

}  // namespace L10n

extern template class ErrorCategory<L10n::L10nErrorTable>;

}  // namespace Kest

namespace std {
template <>
struct is_error_code_enum<Kest::L10n::L10nErrc> : true_type {};
}  // namespace std
