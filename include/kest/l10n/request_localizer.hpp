#pragma once

#include <kest/export.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localizer.hpp>

#include <memory>

namespace Kest {
namespace L10n {

// The Localizer a host uses, paired with one call's locale specification: what adapters,
// native errors, activations and message values take to render messages for a caller.
// Both pointers are shared and immutable, so copies are cheap and need no lock. Message
// values (`MessageHelpers`) read an empty pointer as the default Localizer or LocaleSpec.
class KEST_API RequestLocalizer {
 public:
  RequestLocalizer(const std::shared_ptr<const Localizer>& localizer,
                   const std::shared_ptr<const LocaleSpec>& localeSpec);
  RequestLocalizer(const RequestLocalizer& other) = default;
  RequestLocalizer(RequestLocalizer&& other) noexcept = default;
  RequestLocalizer& operator=(const RequestLocalizer& other) = default;
  RequestLocalizer& operator=(RequestLocalizer&& other) noexcept = default;
  ~RequestLocalizer() = default;

  std::shared_ptr<const Localizer> localizer;
  std::shared_ptr<const LocaleSpec> localeSpec;
};

// The default pair, built anew on each call. Stateless.
struct KEST_API RequestLocalizerHelper {
  // A new default Localizer ("en_US", default callbacks, no logger) with a new default
  // LocaleSpec; nothing is shared between calls.
  static RequestLocalizer GetDefaultRequestLocalizer();
};

}  // namespace L10n
}  // namespace Kest
