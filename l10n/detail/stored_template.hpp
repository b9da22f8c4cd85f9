#pragma once

#include <kest/l10n/localization_bundle.hpp>

#include <boost/container/small_vector.hpp>

#include <string>

namespace Kest {
namespace L10n {
namespace detail {

// A template copied out of a bundle, held inline up to a typical length.
using TemplateBuffer = boost::container::small_vector<char, 256>;

// Copies the text that the bundle's tables hold for `id` in `locale` into `out`, under the
// bundle's mutex. False, with nothing touched, when the tables lack it: the caller then asks
// the bundle itself, which may call its loader. Spares a Localizer the heap copy of each
// template that the call operator's std::string result costs (the FormatMessage benchmark
// row).
bool CopyStoredTemplate(const LocalizationBundle& bundle, const std::string& id,
                        const std::string& locale, TemplateBuffer& out);

}  // namespace detail
}  // namespace L10n
}  // namespace Kest
