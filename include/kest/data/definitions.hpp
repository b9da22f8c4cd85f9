#pragma once

#include <kest/data/data_type.hpp>
#include <kest/data/definition_visitors.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/native_types.hpp>
#include <kest/foundation/optional_ptr.hpp>
#include <kest/foundation/passkey.hpp>

#include <boost/logic/tribool.hpp>
#include <boost/optional.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kest {

class DateTime;

namespace Data {

class DataValue;
class DataDefinition;

// Field name to field definition, in byte-wise name order; a definition pointer may be
// empty.
using DefinitionFieldMap = std::map<std::string, std::shared_ptr<const DataDefinition>>;

// The native form of opaque data; defined with the adapters (kest/adapters/opaque.hpp),
// naming it here is enough for `DataDefinition::Create`.
struct Opaque;
// Marker types: template arguments of `DataDefinition::Create` for the kinds that have no
// native counterpart of their own.
struct DynamicStructure {};
struct DynamicError {};

// The definition binding fills definitions in place (kind code, element, name, fields,
// reference name); it is given access to those members through this friend.
struct DefinitionMemberAccess;

namespace detail {
class DefinitionTextWriter;
}  // namespace detail

// Abstract base of every definition: the type of an API value. Definitions are owned by
// `std::shared_ptr` (visiting and `GetPtr` need the owner) and are handed around as
// pointers to const; they do not change once shared, so any number of threads may read,
// print and visit one at once.
class KEST_API DataDefinition {
 public:
  // Calls the visitor's `Visit` for this object's class with a pointer to it, which holds
  // the object until the visit returns, so the visitor may release its other owners;
  // throws `std::bad_weak_ptr` when no shared pointer owns the object.
  virtual void AcceptVisitor(DefinitionVisitor& visitor) const = 0;
  // One-line text for people and messages; never parsed back. A definition met again
  // inside itself (assignment can build one) prints as a structure reference there.
  virtual std::string ToString() const = 0;
  // The owning pointer; throw `std::bad_weak_ptr` when no shared pointer owns the object.
  virtual std::shared_ptr<DataDefinition> GetPtr() = 0;
  virtual std::shared_ptr<const DataDefinition> GetConstPtr() const = 0;
  virtual ~DataDefinition();

  DataDefinition(const DataDefinition& other) = default;
  DataDefinition& operator=(const DataDefinition& other) = default;

  DataType type() const { return type_; }

  // The definition of the native type `T`, a new object on every call. Only `void`,
  // `Kest::Void`, `long long`, `double`, `bool`, `std::vector<unsigned char>`,
  // `std::string`, `Kest::SecretString`, `Kest::DateTime` (a string), `Opaque`,
  // `DynamicStructure` and `DynamicError` have one.
  template <typename T>
  static std::shared_ptr<DataDefinition> Create();

  // Checks `value` against `definition` under a match kind (`LooseMatch`, `StrictMatch`)
  // and a validator mode (`ValidatorModePermissive`, `ValidatorModeStrict`); true exactly
  // when no message was appended. Both empty: true; exactly one empty: false, no message.
  template <typename MatchKind, typename Mode>
  static bool Validate(const std::shared_ptr<const DataDefinition>& definition,
                       const std::shared_ptr<const DataValue>& value,
                       std::list<Kest::BaseMessage>& messages);

  // Whether two definitions describe the same type; see `DefinitionComparator`.
  static bool Compare(const std::shared_ptr<const DataDefinition>& first,
                      const std::shared_ptr<const DataDefinition>& second,
                      std::list<Kest::BaseMessage>& messages);
  static bool Compare(const std::shared_ptr<const DataDefinition>& first,
                      const std::shared_ptr<const DataDefinition>& second);

 protected:
  explicit DataDefinition(DataType type) : type_(type) {}

  // The text form, built in one buffer without recursion so deep trees cannot overflow
  // the stack.
  std::string TextForm() const;

 private:
  friend struct DefinitionMemberAccess;
  friend class detail::DefinitionTextWriter;

  // Writes this node's own text and schedules its children's on the writer.
  virtual void AppendTextParts(detail::DefinitionTextWriter& writer) const = 0;

  DataType type_;
};

// The shared plumbing of the concrete kinds: the link to the owning shared pointer and the
// operations that need it. `Self` is the concrete class. Copies and assignments of every
// kind are member-wise but never take over the owner link: a copy is unowned until a
// shared pointer adopts it.
template <typename Self>
class KEST_API DefinitionBase : public DataDefinition, public std::enable_shared_from_this<Self> {
 public:
  void AcceptVisitor(DefinitionVisitor& visitor) const override {
    const std::shared_ptr<const Self> self = this->shared_from_this();
    visitor.Visit(self);
  }
  std::string ToString() const override { return this->TextForm(); }
  std::shared_ptr<DataDefinition> GetPtr() override { return this->shared_from_this(); }
  std::shared_ptr<const DataDefinition> GetConstPtr() const override {
    return this->shared_from_this();
  }

 protected:
  explicit DefinitionBase(DataType type) : DataDefinition(type) {}
};

// Per-kind constants of the class templates below: the kind code each stores and the fixed
// texts of its text form.
namespace DefinitionKinds {

struct KEST_API Void {
  static constexpr std::uint32_t code = DataType::VOID;
  static constexpr const char* text = "VOID";
};
// Prints as void: an opaque definition accepts any value.
struct KEST_API Opaque {
  static constexpr std::uint32_t code = DataType::OPAQUE;
  static constexpr const char* text = "VOID";
};
struct KEST_API Integer {
  static constexpr std::uint32_t code = DataType::LONG;
  static constexpr const char* text = "INTEGER";
};
struct KEST_API Double {
  static constexpr std::uint32_t code = DataType::DOUBLE;
  static constexpr const char* text = "DOUBLE";
};
struct KEST_API Boolean {
  static constexpr std::uint32_t code = DataType::BOOLEAN;
  static constexpr const char* text = "BOOLEAN";
};
struct KEST_API Blob {
  static constexpr std::uint32_t code = DataType::BINARY;
  static constexpr const char* text = "BLOB";
};
struct KEST_API String {
  static constexpr std::uint32_t code = DataType::STRING;
  static constexpr const char* text = "STRING";
};
struct KEST_API Secret {
  static constexpr std::uint32_t code = DataType::SECRET;
  static constexpr const char* text = "SECRET";
};
// Element text between `open` and `close`.
struct KEST_API Optional {
  static constexpr std::uint32_t code = DataType::OPTIONAL;
  static constexpr const char* open = "OPTIONAL<";
  static constexpr const char* close = ">";
};
struct KEST_API List {
  static constexpr std::uint32_t code = DataType::LIST;
  static constexpr const char* open = "LIST[";
  static constexpr const char* close = "]";
};
struct KEST_API Struct {
  static constexpr std::uint32_t code = DataType::STRUCTURE;
  static constexpr const char* open = "{sd{ ";
};
struct KEST_API Error {
  static constexpr std::uint32_t code = DataType::ERROR;
  static constexpr const char* open = "{ed{ ";
};
struct KEST_API DynamicStructure {
  static constexpr std::uint32_t code = DataType::DYNAMIC_STRUCTURE;
  static constexpr const char* name = "_dynS";
  static constexpr const char* text = "DynamicStructureDefinition";
};
struct KEST_API DynamicError {
  static constexpr std::uint32_t code = DataType::ANY_ERROR;
  static constexpr const char* name = "_dynE";
  static constexpr const char* text = "DynamicErrorDefinition";
};

}  // namespace DefinitionKinds

// The definitions without content besides their kind: void, opaque, integer, double,
// boolean, blob, string and secret (aliases `VoidDefinition` ... `SecretDefinition`).
// Constructible directly, but visit and `GetPtr` only once a shared pointer owns them.
template <typename Kind>
class KEST_API ScalarDefinition : public DefinitionBase<ScalarDefinition<Kind>> {
 public:
  ScalarDefinition();

  // A new object on every call.
  static std::shared_ptr<ScalarDefinition> GetInstance();

 private:
  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;
};

// An optional value or a list, described by the definition of its content or of each
// element (aliases `OptionalDefinition`, `ListDefinition`). Made only by `GetInstance`.
template <typename Kind>
class KEST_API ContainerDefinition : public DefinitionBase<ContainerDefinition<Kind>> {
  using Key = Passkey<ContainerDefinition>;

 public:
  // Reachable only through `GetInstance`, which alone can make a `Key`.
  ContainerDefinition(Key, const std::shared_ptr<const DataDefinition>& element);
  // Declared for the destructor, which frees deep trees without deep recursion.
  ContainerDefinition(const ContainerDefinition& other) = default;
  ContainerDefinition(ContainerDefinition&& other) = default;
  ContainerDefinition& operator=(const ContainerDefinition& other) = default;
  ContainerDefinition& operator=(ContainerDefinition&& other) = default;
  ~ContainerDefinition() override;

  // `element` may be empty; it then prints "<unset>".
  static std::shared_ptr<ContainerDefinition> GetInstance(
      const std::shared_ptr<const DataDefinition>& element);

  std::shared_ptr<const DataDefinition> elementDefinition() const { return element_; }

 private:
  friend struct DefinitionMemberAccess;

  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;

  OptionalPtr<const DataDefinition> element_;
};

// A structure or an error with a fixed name and named fields (aliases `StructDefinition`,
// `ErrorDefinition`). Made only by `GetInstance`; a field whose definition is of kind
// OPTIONAL may be absent from a value.
template <typename Kind>
class KEST_API CompoundDefinition : public DefinitionBase<CompoundDefinition<Kind>> {
  using Key = Passkey<CompoundDefinition>;

 public:
  // Reachable only through `GetInstance`, which alone can make a `Key`.
  CompoundDefinition(Key, const std::string& name, const DefinitionFieldMap& fields);
  // Declared for the destructor, which frees deep trees without deep recursion.
  CompoundDefinition(const CompoundDefinition& other) = default;
  CompoundDefinition(CompoundDefinition&& other) = default;
  CompoundDefinition& operator=(const CompoundDefinition& other) = default;
  CompoundDefinition& operator=(CompoundDefinition&& other) = default;
  ~CompoundDefinition() override;

  static std::shared_ptr<CompoundDefinition> GetInstance(const std::string& name,
                                                         const DefinitionFieldMap& fields);
  // Without fields.
  static std::shared_ptr<CompoundDefinition> GetInstance(const std::string& name);

  // An unset name or field map (only the definition binding leaves one unset) reads as
  // empty.
  const std::string& name() const;
  const DefinitionFieldMap& fields() const;

  // The named field's definition (possibly empty); for an unknown name an empty pointer
  // and one "kest.data.struct.missing.fields" message.
  std::shared_ptr<const DataDefinition> field(const std::string& name,
                                              std::list<Kest::BaseMessage>& messages) const;
  bool HasField(const std::string& name) const;

 private:
  friend struct DefinitionMemberAccess;

  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;

  boost::optional<std::string> name_;
  boost::optional<DefinitionFieldMap> fields_;
};

// A structure or error of any name and any fields (aliases `DynamicStructureDefinition`,
// `DynamicErrorDefinition`); the field definitions in `optFields` apply to those fields
// of a value that they name. Made only by `GetInstance`.
template <typename Kind>
class KEST_API DynamicCompoundDefinition
    : public DefinitionBase<DynamicCompoundDefinition<Kind>> {
  using Key = Passkey<DynamicCompoundDefinition>;

 public:
  // Reachable only through `GetInstance`, which alone can make a `Key`.
  DynamicCompoundDefinition(Key, const boost::optional<DefinitionFieldMap>& fields);
  // Declared for the destructor, which frees deep trees without deep recursion.
  DynamicCompoundDefinition(const DynamicCompoundDefinition& other) = default;
  DynamicCompoundDefinition(DynamicCompoundDefinition&& other) = default;
  DynamicCompoundDefinition& operator=(const DynamicCompoundDefinition& other) = default;
  DynamicCompoundDefinition& operator=(DynamicCompoundDefinition&& other) = default;
  ~DynamicCompoundDefinition() override;

  // Every factory sets `optFields`, to an empty map when none is given.
  static std::shared_ptr<DynamicCompoundDefinition> GetInstance();
  static std::shared_ptr<DynamicCompoundDefinition> GetInstance(const DefinitionFieldMap& fields);
  // The name is ignored: the name of a dynamic kind is fixed.
  static std::shared_ptr<DynamicCompoundDefinition> GetInstance(const std::string& name,
                                                                const DefinitionFieldMap& fields);

  // "_dynS" or "_dynE".
  std::string name() const { return Kind::name; }
  const boost::optional<DefinitionFieldMap>& optFields() const { return fields_; }
  // The map of `optFields`; empty when it is unset.
  const DefinitionFieldMap& fields() const;

 private:
  friend struct DefinitionMemberAccess;

  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;

  boost::optional<DefinitionFieldMap> fields_;
};

// Stands for a structure by name inside its own definition, so recursive types need no
// ownership cycle: the target is held weakly and reads as empty while unset or after the
// structure is gone. The setters serve while a type is built, before it is shared.
class KEST_API StructRefDefinition : public DefinitionBase<StructRefDefinition> {
  using Key = Passkey<StructRefDefinition>;

 public:
  // Reachable only through `GetInstance`, which alone can make a `Key`.
  StructRefDefinition(Key, const std::string& name);
  StructRefDefinition(Key, const std::shared_ptr<const StructDefinition>& target);

  // Unresolved: no target yet.
  static std::shared_ptr<StructRefDefinition> GetInstance(const std::string& name);
  // Named after `target` and resolved to it; an empty `target` gives an empty name and no
  // target.
  static std::shared_ptr<StructRefDefinition> GetInstance(
      const std::shared_ptr<const StructDefinition>& target);

  // Empty while the name is unset (only the definition binding leaves it unset).
  const std::string& targetName() const;
  std::shared_ptr<const DataDefinition> targetDefinition() const { return target_.lock(); }
  // Replace the target (an empty pointer unsets it); the name stays as it is.
  void targetDefinition(const std::shared_ptr<const DataDefinition>& target);
  void targetDefinition(const std::shared_ptr<const StructDefinition>& target);
  // What `StructDefinition::GetInstance` returns, which would fit both overloads above.
  void targetDefinition(const std::shared_ptr<StructDefinition>& target);

 private:
  friend struct DefinitionMemberAccess;

  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;

  std::weak_ptr<const DataDefinition> target_;
  boost::optional<std::string> name_;
};

// A string whose admissible texts a host predicate decides (an enumeration's values, for
// instance). Kind code STRING, but its own visit operation. Validation may call the
// predicate from many threads at once, so it must be safe to call concurrently.
class KEST_API IsOneOfDefinition : public DefinitionBase<IsOneOfDefinition> {
 public:
  using Predicate = std::function<bool(const std::string&)>;

  explicit IsOneOfDefinition(const Predicate& predicate);

  static std::shared_ptr<IsOneOfDefinition> GetInstance(const Predicate& predicate);

  // Throws `std::bad_function_call` for an empty predicate; the predicate's own exceptions
  // pass through. The predicate may release the definition's owners while it runs: the
  // call holds the definition until the predicate returns.
  bool Check(const std::string& text) const;

  // Always true: predicates cannot be compared.
  static bool Compare(const std::shared_ptr<const IsOneOfDefinition>& first,
                      const std::shared_ptr<const IsOneOfDefinition>& second);

 private:
  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;

  Predicate predicate_;
};

// One field of a structure whose presence depends on another field, the tag: given the
// tag's text the host predicate answers true (must be set), false (must not be set) or
// indeterminate (either). Kind code OPTIONAL, but its own visit operation. Validation may
// call the predicate from many threads at once, so it must be safe to call concurrently.
class KEST_API UnionCaseDefinition : public DefinitionBase<UnionCaseDefinition> {
 public:
  using Predicate = std::function<boost::logic::tribool(const std::string&)>;

  UnionCaseDefinition(const std::shared_ptr<const DataDefinition>& element,
                      const std::string& tagName, const Predicate& predicate);
  // Declared for the destructor, which frees deep trees without deep recursion.
  UnionCaseDefinition(const UnionCaseDefinition& other) = default;
  UnionCaseDefinition(UnionCaseDefinition&& other) = default;
  UnionCaseDefinition& operator=(const UnionCaseDefinition& other) = default;
  UnionCaseDefinition& operator=(UnionCaseDefinition&& other) = default;
  ~UnionCaseDefinition() override;

  static std::shared_ptr<UnionCaseDefinition> GetInstance(
      const std::shared_ptr<const DataDefinition>& element, const std::string& tagName,
      const Predicate& predicate);

  std::shared_ptr<const DataDefinition> elementDefinition() const { return element_; }
  const std::string& tagName() const { return tagName_; }

  // Throws `std::bad_function_call` for an empty predicate; the predicate's own exceptions
  // pass through. The predicate may release the definition's owners while it runs: the
  // call holds the definition until the predicate returns.
  boost::logic::tribool Check(const std::string& tagText) const;

  // Equal tag names; elements and predicates are not compared. Two empty pointers are
  // equal, one empty pointer is not.
  static bool Compare(const std::shared_ptr<const UnionCaseDefinition>& first,
                      const std::shared_ptr<const UnionCaseDefinition>& second);

 private:
  friend struct DefinitionMemberAccess;

  void AppendTextParts(detail::DefinitionTextWriter& writer) const override;

  OptionalPtr<const DataDefinition> element_;
  std::string tagName_;
  Predicate predicate_;
};

extern template class ScalarDefinition<DefinitionKinds::Void>;
extern template class ScalarDefinition<DefinitionKinds::Opaque>;
extern template class ScalarDefinition<DefinitionKinds::Integer>;
extern template class ScalarDefinition<DefinitionKinds::Double>;
extern template class ScalarDefinition<DefinitionKinds::Boolean>;
extern template class ScalarDefinition<DefinitionKinds::Blob>;
extern template class ScalarDefinition<DefinitionKinds::String>;
extern template class ScalarDefinition<DefinitionKinds::Secret>;
extern template class ContainerDefinition<DefinitionKinds::Optional>;
extern template class ContainerDefinition<DefinitionKinds::List>;
extern template class CompoundDefinition<DefinitionKinds::Struct>;
extern template class CompoundDefinition<DefinitionKinds::Error>;
extern template class DynamicCompoundDefinition<DefinitionKinds::DynamicStructure>;
extern template class DynamicCompoundDefinition<DefinitionKinds::DynamicError>;

namespace detail {

// The definition class of each native type that has one; other types have no `Create`.
// A date-time travels as the string value of its ISO 8601 text.
template <typename T>
struct DefinitionOfNative;
template <>
struct DefinitionOfNative<void> {
  using type = VoidDefinition;
};
template <>
struct DefinitionOfNative<Kest::Void> {
  using type = VoidDefinition;
};
template <>
struct DefinitionOfNative<long long> {
  using type = IntegerDefinition;
};
template <>
struct DefinitionOfNative<double> {
  using type = DoubleDefinition;
};
template <>
struct DefinitionOfNative<bool> {
  using type = BooleanDefinition;
};
template <>
struct DefinitionOfNative<std::vector<unsigned char>> {
  using type = BlobDefinition;
};
template <>
struct DefinitionOfNative<std::string> {
  using type = StringDefinition;
};
template <>
struct DefinitionOfNative<Kest::SecretString> {
  using type = SecretDefinition;
};
template <>
struct DefinitionOfNative<Kest::DateTime> {
  using type = StringDefinition;
};
template <>
struct DefinitionOfNative<Opaque> {
  using type = OpaqueDefinition;
};
template <>
struct DefinitionOfNative<DynamicStructure> {
  using type = DynamicStructureDefinition;
};
template <>
struct DefinitionOfNative<DynamicError> {
  using type = DynamicErrorDefinition;
};

}  // namespace detail

template <typename T>
std::shared_ptr<DataDefinition> DataDefinition::Create() {
  return detail::DefinitionOfNative<T>::type::GetInstance();
}

}  // namespace Data
}  // namespace Kest
