#pragma once

#include <kest/data/values.hpp>

#include <memory>
#include <type_traits>

namespace Kest {
namespace Data {

namespace detail {

// The kind codes a down-cast to `Target` accepts: a concrete class its own code.
template <class Target>
struct DowncastKinds {
  static bool Accepts(DataType kind) noexcept { return kind == Target::dataType(); }
};

// Any structure or error.
template <>
struct DowncastKinds<CompoundValue> {
  static bool Accepts(DataType kind) noexcept {
    return kind == DataType::INTERNALC || kind == DataType::ERROR ||
           kind == DataType::STRUCTURE;
  }
};

// `Target`, const when `Source` is.
template <class Target, class Source>
using DowncastTarget = std::conditional_t<std::is_const<Source>::value, const Target, Target>;

// The raw-pointer form, for walkers that hold the tree alive themselves.
template <class Target, class Source>
DowncastTarget<Target, Source>* DowncastPointer(Source* value) noexcept {
  static_assert(std::is_base_of<DataValue, Source>::value, "down-casts take values");
  if (value != nullptr && DowncastKinds<Target>::Accepts(value->type())) {
    return static_cast<DowncastTarget<Target, Source>*>(value);
  }
  return nullptr;
}

template <class Target, class Source>
std::shared_ptr<DowncastTarget<Target, Source>> Downcast(const std::shared_ptr<Source>& value) {
  static_assert(std::is_base_of<DataValue, Source>::value, "down-casts take values");
  if (value && DowncastKinds<Target>::Accepts(value->type())) {
    return std::static_pointer_cast<DowncastTarget<Target, Source>>(value);
  }
  return nullptr;
}

}  // namespace detail

// Down-casts by kind code: `DowncastTo<Class>(value)` shares `value` as a pointer to
// Class (const when `value` points to const) when the value's `type` is one Class
// accepts, else gives an empty pointer. No message, no exception.
#define KEST_DATA_DOWNCAST(Class)                                                         \
  template <class Source>                                                                 \
  std::shared_ptr<detail::DowncastTarget<Class, Source>> DowncastTo##Class(               \
      const std::shared_ptr<Source>& value) {                                             \
    return detail::Downcast<Class>(value);                                                \
  }

KEST_DATA_DOWNCAST(VoidValue)
KEST_DATA_DOWNCAST(IntegerValue)
KEST_DATA_DOWNCAST(DoubleValue)
KEST_DATA_DOWNCAST(BooleanValue)
KEST_DATA_DOWNCAST(BlobValue)
KEST_DATA_DOWNCAST(StringValue)
KEST_DATA_DOWNCAST(SecretValue)
KEST_DATA_DOWNCAST(ErrorValue)
KEST_DATA_DOWNCAST(OptionalValue)
KEST_DATA_DOWNCAST(ListValue)
KEST_DATA_DOWNCAST(ListValueBool)
KEST_DATA_DOWNCAST(ListValueLong)
KEST_DATA_DOWNCAST(ListValueDouble)
KEST_DATA_DOWNCAST(ListValueBlob)
KEST_DATA_DOWNCAST(ListValueString)
KEST_DATA_DOWNCAST(ListValueSecret)
KEST_DATA_DOWNCAST(StructValue)
KEST_DATA_DOWNCAST(CompoundValue)

#undef KEST_DATA_DOWNCAST

}  // namespace Data
}  // namespace Kest
