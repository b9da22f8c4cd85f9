#pragma once

// A request localizer whose localizer knows only "de_DE" and answers every identifier
// with "Hallo", while the request asks for German first and "c" as its format locale:
// the English rendering that message values carry fails with it.

#include <kest/l10n/locale_helpers.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <boost/utility/string_view.hpp>

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace Kest {
namespace Testing {

inline L10n::RequestLocalizer GermanOnlyRequestLocalizer() {
  const auto localizer = std::make_shared<const L10n::Localizer>(
      std::vector<std::string>{"de_DE"},
      [](const std::string&, boost::string_view, std::error_code&) { return std::string("Hallo"); },
      L10n::Localizer().argumentFormatter());
  std::error_code parse;
  const auto spec = std::make_shared<const L10n::LocaleSpec>(
      L10n::LocaleHelpers::MakeLanguagePreference("de-DE", parse), L10n::LanguagePreference{"c"},
      L10n::TimezoneSpec("Etc/UTC"));
  return L10n::RequestLocalizer(localizer, spec);
}

}  // namespace Testing
}  // namespace Kest
