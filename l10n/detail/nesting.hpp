#pragma once

#include <kest/l10n/message_builders.hpp>

#include <string>
#include <system_error>

namespace Kest {
namespace L10n {
namespace detail {

// Nested messages are followed this many levels below the outermost one; deeper ones are
// left out, so a cycle built through assignment cannot exhaust the stack.
constexpr unsigned kMaxNesting = 32;

// The text of an argument that cannot be formatted.
constexpr char kErrorText[] = "_Error_";

// `MsgArgument::format` and `Localizer::formatString` with the nesting depth of the
// message they work on (0 for the outermost).
std::string FormatArgument(const MsgArgument& argument, const Localizer& localizer,
                           const LocaleSpec& spec, std::error_code& ec, unsigned depth);
std::string FormatMessage(const Localizer& localizer, const NamedMessageBuilder& message,
                          const LocaleSpec& spec, std::error_code& ec, unsigned depth);
std::string FormatMessage(const Localizer& localizer, const PositionalMessageBuilder& message,
                          const LocaleSpec& spec, std::error_code& ec, unsigned depth);

}  // namespace detail
}  // namespace L10n
}  // namespace Kest
