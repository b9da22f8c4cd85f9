#pragma once

#include <kest/foundation/date_time.hpp>
#include <kest/foundation/native_types.hpp>
#include <kest/native/type_info.hpp>

#include <string>
#include <vector>

// The eight native types a value can be read as, each with the name that bad-cast
// messages print for it. Expands X(type, name) once per type, in kind order.
#define KEST_NATIVE_TYPES(X)            \
  X(Kest::Void, "Void")                 \
  X(long long, "Long")                  \
  X(double, "Double")                   \
  X(bool, "Boolean")                    \
  X(std::vector<unsigned char>, "Blob") \
  X(std::string, "String")              \
  X(Kest::DateTime, "DateTime")         \
  X(Kest::SecretString, "SecretString")

namespace Kest {
namespace Data {

// Bindings of the native types: a fixed name, also kept as a C string (`nativeName`) so
// that a report can print it without building a std::string first.
#define KEST_NATIVE_TYPE_INFO(Type, Name)               \
  template <>                                           \
  struct TypeInfo<Type> {                               \
    static constexpr const char* nativeName = Name;     \
    static std::string name() { return nativeName; }    \
  };
KEST_NATIVE_TYPES(KEST_NATIVE_TYPE_INFO)
#undef KEST_NATIVE_TYPE_INFO

}  // namespace Data
}  // namespace Kest
