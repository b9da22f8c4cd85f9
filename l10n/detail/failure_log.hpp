#pragma once

#include <kest/l10n/localizer.hpp>

#include <boost/utility/string_view.hpp>

#include <string>
#include <system_error>
#include <vector>

namespace Kest {
namespace L10n {
namespace detail {

// Writes the Debug entry of one failed formatString call to the Localizer's logger; a
// cleared code and L10nErrc::NoTemplateSource are not failures. `chosen` is the locale the
// lookup found (empty when none). Locale names and identifiers are written with control
// characters escaped, so that header text cannot start log lines of its own.
void LogL10nError(const Localizer& localizer, const std::vector<std::string>& requested,
                  const std::error_code& ec, const std::string& id, boost::string_view chosen);

}  // namespace detail
}  // namespace L10n
}  // namespace Kest
