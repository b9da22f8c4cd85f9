#pragma once

#include <kest/export.hpp>

#include <cstdint>
#include <string>

namespace Kest {
namespace Data {

// The kind code of a value or a definition. Values report it through `DataValue::type`,
// definitions store it; down-casts, validation and comparison branch on it, and every
// message that names a kind prints `ToString`, the one rule for kind names.
class KEST_API DataType {
 public:
  // Codes 16 to 21 are the typed lists (bool, long, double, blob, string, secret); they
  // have no name of their own and print as "_UNKNOWN".
  enum Code : std::uint32_t {
    VOID = 0,
    LONG = 1,
    DOUBLE = 2,
    BOOLEAN = 3,
    BINARY = 4,
    STRING = 5,
    ERROR = 6,
    OPTIONAL = 7,
    LIST = 8,
    STRUCTURE = 9,
    OPAQUE = 10,
    SECRET = 11,
    STRUCTURE_REF = 12,
    DYNAMIC_STRUCTURE = 13,
    ANY_ERROR = 14,
    INTERNALC = 15,
    _UNKNOWN = 22,
  };

  // The name table: codes 0 to 15, then "_UNKNOWN", then a null end marker.
  struct KEST_API Strings {
    static const char* const values[18];
  };

  constexpr DataType() noexcept : code_(_UNKNOWN) {}
  // Every number above 22 (a negative one too, once converted) becomes 22.
  constexpr DataType(std::uint32_t code) noexcept
      : code_(code > _UNKNOWN ? _UNKNOWN : static_cast<Code>(code)) {}

  constexpr Code value() const noexcept { return code_; }

  // The code named exactly (case-sensitive, whole text) by `name`; 22 for any other text.
  static DataType FromString(const std::string& name);

  // Codes 0 to 15: their table name; 22: `_unkStr` when that is set; all others:
  // "_UNKNOWN". The text stays valid while the library is loaded.
  const char* ToString() const noexcept;

  friend constexpr bool operator==(DataType a, DataType b) noexcept {
    return a.code_ == b.code_;
  }
  friend constexpr bool operator!=(DataType a, DataType b) noexcept {
    return a.code_ != b.code_;
  }

 private:
  // Replacement name of code 22; empty unless a host build of the library fills it.
  static std::string _unkStr;

  Code code_;
};

}  // namespace Data
}  // namespace Kest
