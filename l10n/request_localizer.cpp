/*
 * Wraps a localizer and a locale spec that the caller shares; the default helper pairs a newly
 * made, default-constructed one of each, so no two default results share either object.
 */
#include <kest/l10n/request_localizer.hpp>

#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localizer.hpp>

namespace Kest {
namespace L10n {

RequestLocalizer::RequestLocalizer(const std::shared_ptr<const Localizer>& sharedLocalizer,
                                   const std::shared_ptr<const LocaleSpec>& sharedLocaleSpec)
    : localizer(sharedLocalizer), localeSpec(sharedLocaleSpec) {}

RequestLocalizer RequestLocalizerHelper::GetDefaultRequestLocalizer() {
  return RequestLocalizer(std::make_shared<const Localizer>(),
                          std::make_shared<const LocaleSpec>());
}

}  // namespace L10n
}  // namespace Kest
