#pragma once

#include <kest/adapters/bind_fields.hpp>
#include <kest/data/definitions.hpp>
#include <kest/export.hpp>
#include <kest/native/type_info.hpp>

#include <boost/optional.hpp>

#include <memory>
#include <string>

namespace Kest {
namespace Data {

// Definitions travel as values of the structure
// "com.brenik.kest.std.introspection.operation.data_definition": "type" (the kind name),
// "element_definition" (optional nested structure), "name" (optional string) and "fields"
// (optional list of "map-entry" structures, one per field). A structure reference travels
// by name only, so recursive types give finite values; reading back binds it to the
// enclosing structure or error of that name. Every conversion is stateless and runs on
// the adapters' work stacks, so definitions of any depth convert without recursion.
template <>
struct TypeInfo<DataDefinition> {
  KEST_API static std::string name();
  // A new empty definition of the kind that the value's "type" names (a structure or an
  // error value's "type" is read); every other case gives an integer definition.
  KEST_API static std::shared_ptr<DataDefinition> defaultInstance(
      const std::shared_ptr<const DataValue>& value);
};

using DefinitionPtr = std::shared_ptr<const DataDefinition>;

// A definition: written as its structure value, with the value of a structure reference
// to its name where it meets itself again; read into an existing definition of the kind
// the value names (see `TypeInfo<DataDefinition>::defaultInstance`), which must be owned
// by a shared pointer.
template <>
struct KEST_API NativeToValueAdapter::AdaptMethod<DataDefinition> {
  static AdaptFn Get(const DataDefinition*);
};
template <>
struct KEST_API ValueToNativeAdapter::AdaptMethod<DataDefinition> {
  static AdaptFn Get(DataDefinition*);
};
template <>
struct KEST_API NativeToDefinitionAdapter::AdaptMethod<DataDefinition> {
  static AdaptFn Get();
};

// A required definition pointer: an empty one cannot be written
// ("kest.data.unset.non.optional.field"); reading makes a new definition of the kind the
// value names.
template <>
struct KEST_API NativeToValueAdapter::AdaptMethod<DefinitionPtr> {
  static AdaptFn Get(const DefinitionPtr*);
};
template <>
struct KEST_API ValueToNativeAdapter::AdaptMethod<DefinitionPtr> {
  static AdaptFn Get(DefinitionPtr*);
};

// A field map: a list of "map-entry" structures in name order; read back from such a
// list, from a structure (one entry per field) or from an empty string (no field).
template <>
struct KEST_API NativeToValueAdapter::AdaptMethod<DefinitionFieldMap> {
  static AdaptFn Get(const DefinitionFieldMap*);
};
template <>
struct KEST_API ValueToNativeAdapter::AdaptMethod<DefinitionFieldMap> {
  static AdaptFn Get(DefinitionFieldMap*);
};

// The definitions of the introspection structure's fields.
#define KEST_N2D_DEFINITION_FIELD_METHOD(Type)                   \
  template <>                                                    \
  struct KEST_API NativeToDefinitionAdapter::AdaptMethod<Type> { \
    static AdaptFn Get();                                        \
  };
KEST_N2D_DEFINITION_FIELD_METHOD(DefinitionFieldMap)
KEST_N2D_DEFINITION_FIELD_METHOD(boost::optional<std::string>)
KEST_N2D_DEFINITION_FIELD_METHOD(boost::optional<DefinitionFieldMap>)
KEST_N2D_DEFINITION_FIELD_METHOD(boost::optional<DefinitionPtr>)
#undef KEST_N2D_DEFINITION_FIELD_METHOD

}  // namespace Data
}  // namespace Kest

KEST_ADAPT_DECLARE_FIELDS(KEST_API, Kest::Data::DataDefinition)
