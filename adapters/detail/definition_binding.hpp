#pragma once

// The pieces of the definition binding that both directions share: member access to the
// definitions being written and filled, the structure's fixed names, the visitor that
// sorts the seventeen definition classes into the four shapes the structure knows, and
// the read steps that the visitors queue.

#include <kest/adapters/definition_binding.hpp>
#include <kest/adapters/library_bindings.hpp>
#include <kest/adapters/native_to_value.hpp>
#include <kest/adapters/value_to_native.hpp>
#include <kest/data/definitions.hpp>
#include <kest/data/map_entry.hpp>
#include <kest/data/value_visitors.hpp>
#include <kest/data/values.hpp>

#include <list>
#include <memory>
#include <string>

namespace Kest {
namespace Data {

// The binding writes and fills the members that the definitions keep to themselves.
struct DefinitionMemberAccess {
  static const DataType& Kind(const DataDefinition& definition) { return definition.type_; }
  static DataType& Kind(DataDefinition& definition) { return definition.type_; }
  template <class D>
  static auto& Name(D& definition) {
    return definition.name_;
  }
  template <class D>
  static auto& Fields(D& definition) {
    return definition.fields_;
  }
  template <class D>
  static auto& Element(D& definition) {
    return definition.element_;
  }
};

namespace detail {

constexpr char kDefinitionStructName[] =
    "com.brenik.kest.std.introspection.operation.data_definition";
constexpr char kTypeField[] = "type";
constexpr char kElementDefinitionField[] = "element_definition";
constexpr char kNameField[] = "name";
constexpr char kFieldsField[] = "fields";
using Data::kMapEntryKeyField;
using Data::kMapEntryName;
using Data::kMapEntryValueField;

// Sorts a definition into the shape of its value: a leaf carries only its kind, a
// compound (structure, error) its name and fields, a container (optional, list, union
// case) its element, a reference its target name. `Direction` queues the field steps of
// each shape on `compoundHelper`; "type" is queued by the caller after the visit.
template <class Direction>
class DefinitionToEntriesVisitor final : public DefinitionVisitor {
 public:
  using Helper = typename Direction::Helper;

  explicit DefinitionToEntriesVisitor(Helper* helper) : compoundHelper(helper) {}

#define KEST_DEFINITION_SHAPE(Class, Shape)                             \
  void Visit(const std::shared_ptr<const Class>& definition) override { \
    Direction::Shape(*compoundHelper, *definition);                     \
  }
  KEST_DEFINITION_SHAPE(VoidDefinition, Leaf)
  KEST_DEFINITION_SHAPE(OpaqueDefinition, Leaf)
  KEST_DEFINITION_SHAPE(DynamicStructureDefinition, Leaf)
  KEST_DEFINITION_SHAPE(DynamicErrorDefinition, Leaf)
  KEST_DEFINITION_SHAPE(IntegerDefinition, Leaf)
  KEST_DEFINITION_SHAPE(DoubleDefinition, Leaf)
  KEST_DEFINITION_SHAPE(BooleanDefinition, Leaf)
  KEST_DEFINITION_SHAPE(BlobDefinition, Leaf)
  KEST_DEFINITION_SHAPE(StringDefinition, Leaf)
  KEST_DEFINITION_SHAPE(SecretDefinition, Leaf)
  KEST_DEFINITION_SHAPE(ErrorDefinition, Compound)
  KEST_DEFINITION_SHAPE(OptionalDefinition, Container)
  KEST_DEFINITION_SHAPE(ListDefinition, Container)
  KEST_DEFINITION_SHAPE(StructDefinition, Compound)
  KEST_DEFINITION_SHAPE(StructRefDefinition, Reference)
  KEST_DEFINITION_SHAPE(IsOneOfDefinition, Leaf)
  KEST_DEFINITION_SHAPE(UnionCaseDefinition, Container)
#undef KEST_DEFINITION_SHAPE

  Helper* compoundHelper;
};

// A value visitor that tells only what the readers of optional fields and field maps
// care about: an optional value, a generic list, a structure, or anything else.
class ValueShapeVisitor : public ValueVisitor {
 public:
  void Visit(const std::shared_ptr<const OptionalValue>& value) override { Optional(value); }
  void Visit(const std::shared_ptr<const ListValue>& value) override { List(value); }
  void Visit(const std::shared_ptr<const StructValue>& value) override { Struct(value); }
#define KEST_OTHER_VALUE_SHAPE(Class) \
  void Visit(const std::shared_ptr<const Class>& value) override { Other(value); }
  KEST_OTHER_VALUE_SHAPE(VoidValue)
  KEST_OTHER_VALUE_SHAPE(IntegerValue)
  KEST_OTHER_VALUE_SHAPE(DoubleValue)
  KEST_OTHER_VALUE_SHAPE(BooleanValue)
  KEST_OTHER_VALUE_SHAPE(BlobValue)
  KEST_OTHER_VALUE_SHAPE(StringValue)
  KEST_OTHER_VALUE_SHAPE(SecretValue)
  KEST_OTHER_VALUE_SHAPE(ErrorValue)
  KEST_OTHER_VALUE_SHAPE(ListValueBool)
  KEST_OTHER_VALUE_SHAPE(ListValueLong)
  KEST_OTHER_VALUE_SHAPE(ListValueDouble)
  KEST_OTHER_VALUE_SHAPE(ListValueBlob)
  KEST_OTHER_VALUE_SHAPE(ListValueString)
  KEST_OTHER_VALUE_SHAPE(ListValueSecret)
#undef KEST_OTHER_VALUE_SHAPE

 protected:
  virtual void Optional(const std::shared_ptr<const OptionalValue>& value) { Other(value); }
  virtual void List(const std::shared_ptr<const ListValue>& value) { Other(value); }
  virtual void Struct(const std::shared_ptr<const StructValue>& value) { Other(value); }
  virtual void Other(const std::shared_ptr<const DataValue>& value) = 0;
};

}  // namespace detail
}  // namespace Data
}  // namespace Kest
