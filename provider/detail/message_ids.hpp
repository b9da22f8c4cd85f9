/*
 * Names the dotted message identifiers as constants; `inline` gives each array one definition, and
 * so one address, across all sources that include the header.
 */
#pragma once

namespace Kest {
namespace Provider {
namespace detail {

// Catalogue identifiers that the provider runtime reports.
inline constexpr char kMissingMethodId[] = "kest.async.api.interface.missing.method";
inline constexpr char kAlreadyRegisteredId[] = "kest.provider.interface.already.registered";
inline constexpr char kUnknownInterfaceId[] = "kest.provider.interface.unknown";
inline constexpr char kInvalidInputId[] = "kest.invoke.invalid.input";
inline constexpr char kInvalidOutputId[] = "kest.invoke.invalid.output";
inline constexpr char kInvalidErrorId[] = "kest.invoke.invalid.error";
// Unlike the three above, this lies outside "kest.invoke", so a match on that prefix misses it.
inline constexpr char kUnexpectedErrorId[] = "kest.bindings.method.impl.unexpected";

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
