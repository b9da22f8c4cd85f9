#pragma once

namespace Kest {
namespace Provider {

// Names of the standard errors that every method may raise without declaring them, and
// that the provider runtime answers with when a call breaks a method's contract.
struct StandardErrors {
  static constexpr const char* unexpectedInput = "com.brenik.kest.std.errors.unexpected_input";
  static constexpr const char* operationNotFound = "com.brenik.kest.std.errors.operation_not_found";
  static constexpr const char* internalServerError =
      "com.brenik.kest.std.errors.internal_server_error";
  static constexpr const char* invalidArgument = "com.brenik.kest.std.errors.invalid_argument";
};

}  // namespace Provider
}  // namespace Kest
