#pragma once

#include <kest/adapters/native_to_definition.hpp>
#include <kest/adapters/native_to_value.hpp>
#include <kest/adapters/value_to_native.hpp>

// Binds the fields of a structure in all three directions from one list, so that the
// directions cannot disagree on names or order. `FIELDS` is a macro that expands its
// argument once per field as X("field name", member), in field order:
//
//   #define HOST_POINT_FIELDS(X) X("x", x) X("y", y)
//   KEST_ADAPT_BIND_FIELDS(Host::Point, HOST_POINT_FIELDS)
//
// Use it at namespace scope, after `TypeInfo<Type>` and before the first conversion.
#define KEST_ADAPT_BIND_FIELDS(Type, FIELDS) KEST_ADAPT_DEFINE_FIELDS(inline, Type, FIELDS)

// The same, in two halves for a binding defined in a source file: the declarations, with
// their export specifier, for the header, and the definitions, with an empty specifier.
#define KEST_ADAPT_DECLARE_FIELDS(Specifier, Type)                                         \
  namespace Kest {                                                                         \
  namespace Data {                                                                         \
  template <>                                                                              \
  Specifier void NativeToValueAdapter::CompoundHelper<StructValue>::AddFields<Type>(       \
      const Type* object);                                                                 \
  template <>                                                                              \
  Specifier void ValueToNativeAdapter::CompoundHelper<StructValue>::AddFields<Type>(       \
      Type * object);                                                                      \
  template <>                                                                              \
  Specifier void NativeToDefinitionAdapter::CompoundHelper<StructDefinition>::AddFields<Type>(); \
  }                                                                                        \
  }

#define KEST_ADAPT_DEFINE_FIELDS(Specifier, Type, FIELDS)                                  \
  namespace Kest {                                                                         \
  namespace Data {                                                                         \
  template <>                                                                              \
  Specifier void NativeToValueAdapter::CompoundHelper<StructValue>::AddFields<Type>(       \
      const Type* object) {                                                                \
    FIELDS(KEST_ADAPT_DETAIL_VALUE_FIELD)                                                  \
  }                                                                                        \
  template <>                                                                              \
  Specifier void ValueToNativeAdapter::CompoundHelper<StructValue>::AddFields<Type>(       \
      Type * object) {                                                                     \
    FIELDS(KEST_ADAPT_DETAIL_VALUE_FIELD)                                                  \
  }                                                                                        \
  template <>                                                                              \
  Specifier void NativeToDefinitionAdapter::CompoundHelper<StructDefinition>::AddFields<Type>() { \
    using Bound = Type;                                                                    \
    FIELDS(KEST_ADAPT_DETAIL_DEFINITION_FIELD)                                             \
  }                                                                                        \
  }                                                                                        \
  }

#define KEST_ADAPT_DETAIL_VALUE_FIELD(name, member) AddField(name, &object->member);
#define KEST_ADAPT_DETAIL_DEFINITION_FIELD(name, member) AddField<decltype(Bound::member)>(name);
