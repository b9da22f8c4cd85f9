#pragma once

#include <kest/export.hpp>

#include <memory>

namespace Kest {
namespace Data {

// Kind tags of the definition families that share one class template; they carry the kind
// code and the fixed texts of their kind (see definitions.hpp).
namespace DefinitionKinds {
struct KEST_API Void;
struct KEST_API Opaque;
struct KEST_API Integer;
struct KEST_API Double;
struct KEST_API Boolean;
struct KEST_API Blob;
struct KEST_API String;
struct KEST_API Secret;
struct KEST_API Optional;
struct KEST_API List;
struct KEST_API Struct;
struct KEST_API Error;
struct KEST_API DynamicStructure;
struct KEST_API DynamicError;
}  // namespace DefinitionKinds

template <typename Kind>
class KEST_API ScalarDefinition;
template <typename Kind>
class KEST_API ContainerDefinition;
template <typename Kind>
class KEST_API CompoundDefinition;
template <typename Kind>
class KEST_API DynamicCompoundDefinition;

using VoidDefinition = ScalarDefinition<DefinitionKinds::Void>;
using OpaqueDefinition = ScalarDefinition<DefinitionKinds::Opaque>;
using IntegerDefinition = ScalarDefinition<DefinitionKinds::Integer>;
using DoubleDefinition = ScalarDefinition<DefinitionKinds::Double>;
using BooleanDefinition = ScalarDefinition<DefinitionKinds::Boolean>;
using BlobDefinition = ScalarDefinition<DefinitionKinds::Blob>;
using StringDefinition = ScalarDefinition<DefinitionKinds::String>;
using SecretDefinition = ScalarDefinition<DefinitionKinds::Secret>;
using OptionalDefinition = ContainerDefinition<DefinitionKinds::Optional>;
using ListDefinition = ContainerDefinition<DefinitionKinds::List>;
using StructDefinition = CompoundDefinition<DefinitionKinds::Struct>;
using ErrorDefinition = CompoundDefinition<DefinitionKinds::Error>;
using DynamicStructureDefinition = DynamicCompoundDefinition<DefinitionKinds::DynamicStructure>;
using DynamicErrorDefinition = DynamicCompoundDefinition<DefinitionKinds::DynamicError>;
class KEST_API StructRefDefinition;
class KEST_API IsOneOfDefinition;
class KEST_API UnionCaseDefinition;

// Walks definition trees without switching on kind codes: derive, implement one `Visit` per
// definition class and let each definition dispatch itself with `AcceptVisitor`. Dispatch
// is by class, so one-of and union-case definitions reach their own operations although
// they share the kind codes of string and optional definitions. `AcceptVisitor` never
// descends; a walker reads elements, fields and targets itself.
class KEST_API DefinitionVisitor {
 public:
  virtual void Visit(const std::shared_ptr<const VoidDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const OpaqueDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const DynamicStructureDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const DynamicErrorDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const IntegerDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const DoubleDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const BooleanDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const BlobDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const StringDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const SecretDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const ErrorDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const OptionalDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const ListDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const StructDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const StructRefDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const IsOneOfDefinition>& definition) = 0;
  virtual void Visit(const std::shared_ptr<const UnionCaseDefinition>& definition) = 0;
  virtual ~DefinitionVisitor();
};

}  // namespace Data
}  // namespace Kest
