#pragma once

#include <kest/export.hpp>
#include <kest/l10n/message_builders.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <memory>
#include <system_error>

namespace Kest {
namespace Data {
class DataValue;
}  // namespace Data

namespace L10n {

// The value form of localizable messages, as they travel inside data values (the
// "messages" of an error value): identifier, English text, the text localized for the
// caller, and the typed arguments to localize it again. Stateless.
struct KEST_API MessageHelpers {
  // A new "com.brenik.kest.std.localizable_message" structure with "id",
  // "default_message" (rendered for the default LocaleSpec), "args" (the positional
  // argument texts), "localized" (set only when the caller's text is not empty and `ec`,
  // shared by every step, is still clear) and "params" (the named arguments' typed form).
  // `ec` is never cleared. An empty Localizer or LocaleSpec pointer in `localizer` stands
  // for a default one. The call holds its own references to both, so the Localizer's
  // callbacks and logger may replace them in `localizer` meanwhile: the whole value is
  // still made with the ones the call began with. Exceptions of the call-outs pass through.
  static std::shared_ptr<const Data::DataValue> MsgToDataValue(const NamedMessageBuilder& message,
                                                               const RequestLocalizer& localizer,
                                                               std::error_code& ec);
  static std::shared_ptr<const Data::DataValue> MsgToDataValue(
      const PositionalMessageBuilder& message, const RequestLocalizer& localizer,
      std::error_code& ec);
};

}  // namespace L10n
}  // namespace Kest
