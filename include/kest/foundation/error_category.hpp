#pragma once

#include <kest/export.hpp>

#include <string>
#include <system_error>

namespace Kest {

// One code of an error category and its message; the code may be given as the category's
// enumerator.
struct ErrorText {
  template <typename Code>
  constexpr ErrorText(Code value, const char* message)
      : code(static_cast<int>(value)), text(message) {}

  int code;
  const char* text;
};

// The library's error categories, one instantiation per subsystem: `Table` is a struct
// with the static constexpr members `name` (the category name), `texts` (an array of
// `ErrorText`) and `other` (the message of every value not in `texts`). Error codes
// compare categories by identity, so each instantiation has one object, built on first
// use by `Instance` under the runtime's thread-safe static initialisation; it never
// changes, so any number of threads may use it. Export each table (`KEST_API`), declare
// its instantiation `extern template` next to it and instantiate it in one library
// source, so that the library alone owns the object.
template <typename Table>
class KEST_API ErrorCategory final : public std::error_category {
 public:
  const char* name() const noexcept override;
  std::string message(int value) const override;

  static const ErrorCategory& Instance();
};

template <typename Table>
const char* ErrorCategory<Table>::name() const noexcept {
  return Table::name;
}

template <typename Table>
std::string ErrorCategory<Table>::message(int value) const {
  for (const ErrorText& entry : Table::texts) {
    if (entry.code == value) {
      return entry.text;
    }
  }
  return Table::other;
}

template <typename Table>
const ErrorCategory<Table>& ErrorCategory<Table>::Instance() {
  static const ErrorCategory instance;
  return instance;
}

}  // namespace Kest
