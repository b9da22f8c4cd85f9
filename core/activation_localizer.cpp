#include <kest/core/activation.hpp>
#include <kest/l10n/request_localizer.hpp>

// The localizer pairs an activation hands out for the call's messages.

namespace Kest {
namespace Core {

L10n::RequestLocalizer AsyncActivation::requestLocalizer() const {
  return L10n::RequestLocalizer(localizer_, localeSpec_);
}

L10n::RequestLocalizer AsyncActivation::GetErrorRequestLocalizer() const {
  if (localizer_ && !localizer_->empty() && localeSpec_) {
    return requestLocalizer();
  }
  return L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer();
}

}  // namespace Core
}  // namespace Kest
