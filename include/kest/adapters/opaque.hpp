#pragma once

#include <kest/data/values.hpp>

#include <memory>

namespace Kest {
namespace Data {

// The native form of data whose definition is opaque: any value, held as it is. Reading
// a value into it shares the value object; a default one holds a void value, never an
// empty pointer. Reading accepts every value as it is, so reading an empty pointer (at the
// top or as an element of a list) is the one way to make it hold one.
struct Opaque {
  std::shared_ptr<const DataValue> value = VoidValue::GetInstance();
};

}  // namespace Data
}  // namespace Kest
