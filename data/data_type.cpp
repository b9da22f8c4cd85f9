/*
 * Converts data type codes to names and back through one table.
 */
#include <kest/data/data_type.hpp>

#include <cstring>

namespace Kest {
namespace Data {

namespace {
// Index of "_UNKNOWN" in the name table, which is not the code it stands for.
constexpr std::uint32_t kUnknownNameIndex = 16;
}  // namespace

// Position is the code: "LIST" at index 8 has code 8. "_UNKNOWN" is the exception, and the null
// entry ends the search in FromString().
const char* const DataType::Strings::values[18] = {
    "VOID",   "LONG",      "DOUBLE", "BOOLEAN",       "BINARY",            "STRING",
    "ERROR",  "OPTIONAL",  "LIST",   "STRUCTURE",     "OPAQUE",            "SECRET",
    "STRUCTURE_REF",       "DYNAMIC_STRUCTURE",       "ANY_ERROR",         "INTERNALC",
    "_UNKNOWN", nullptr};

std::string DataType::_unkStr;

DataType DataType::FromString(const std::string& name) {
  for (std::uint32_t i = 0; Strings::values[i] != nullptr; ++i) {
    const char* entry = Strings::values[i];
    if (std::strlen(entry) == name.size() && name.compare(entry) == 0) {
      return i == kUnknownNameIndex ? DataType(_UNKNOWN) : DataType(i);
    }
  }
  return DataType(_UNKNOWN);
}

const char* DataType::ToString() const noexcept {
  // Codes 0 to 15 index the table directly.
  if (code_ <= INTERNALC) {
    return Strings::values[code_];
  }
  if (code_ == _UNKNOWN && !_unkStr.empty()) {
    // Points into _unkStr, so the result is good only until that string changes.
    return _unkStr.c_str();
  }
  return Strings::values[kUnknownNameIndex];
}

}  // namespace Data
}  // namespace Kest
