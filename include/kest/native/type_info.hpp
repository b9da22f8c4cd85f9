#pragma once

namespace Kest {
namespace Data {

// Binding of a native type to the data model. Each bound type specialises it and gives
// at least a static `name()` returning the type's name; a type without a binding stays
// incomplete, so using it is a compile-time error rather than a wrong name at run time.
template <typename T>
struct TypeInfo;

}  // namespace Data
}  // namespace Kest
