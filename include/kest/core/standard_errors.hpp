#pragma once

namespace Kest {
namespace Core {

// Names of the standard errors that every method may raise without declaring them. The
// provider runtime answers with them when a call breaks a method's contract, and the
// call-outcome observer tells a failed login or a refused right by them.
struct StandardErrors {
  static constexpr const char* unauthenticated = "com.brenik.kest.std.errors.unauthenticated";
  static constexpr const char* unauthorized = "com.brenik.kest.std.errors.unauthorized";
  static constexpr const char* invalidArgument = "com.brenik.kest.std.errors.invalid_argument";
  static constexpr const char* unexpectedInput = "com.brenik.kest.std.errors.unexpected_input";
  static constexpr const char* operationNotFound = "com.brenik.kest.std.errors.operation_not_found";
  static constexpr const char* internalServerError =
      "com.brenik.kest.std.errors.internal_server_error";
};

}  // namespace Core
}  // namespace Kest
