#include <kest/data/definitions.hpp>

#include "data/detail/definition_release.hpp"
#include "data/detail/definition_text.hpp"
#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {

namespace {

constexpr char kNoNameText[] = "<noname>";
constexpr char kFieldSeparator[] = " : ";
constexpr char kFieldTerminator[] = ", ";
constexpr char kFieldsOpen[] = " : { ";
constexpr char kCompoundClose[] = "} }} ";
constexpr char kStructRefText[] = "StructRefDefinition";

// Stands in for a member that only the definition binding can leave unset.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

// Static, because fields() returns a reference that has to stay valid after the call.
const DefinitionFieldMap& EmptyFields() {
  static const DefinitionFieldMap empty;
  return empty;
}

// An unset map has nothing to release. Called from destructors, hence noexcept.
void ReleaseFields(boost::optional<DefinitionFieldMap>& fields) noexcept {
  if (fields) {
    for (auto& entry : *fields) {
      detail::DefinitionRelease::Release(entry.second);
    }
  }
}

}  // namespace

// ----- optional and list -----

template <typename Kind>
ContainerDefinition<Kind>::ContainerDefinition(Key,
                                               const std::shared_ptr<const DataDefinition>& element)
    : DefinitionBase<ContainerDefinition<Kind>>(DataType(Kind::code)), element_(element) {}

template <typename Kind>
ContainerDefinition<Kind>::~ContainerDefinition() {
  // Runs before element_ itself is destroyed, so the release still gets the pointer.
  detail::DefinitionRelease::Release(element_);
}

template <typename Kind>
std::shared_ptr<ContainerDefinition<Kind>> ContainerDefinition<Kind>::GetInstance(
    const std::shared_ptr<const DataDefinition>& element) {
  return std::make_shared<ContainerDefinition>(Key(), element);
}

template <typename Kind>
void ContainerDefinition<Kind>::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(Kind::open);
  writer.Enter(*this);
  writer.Later(Kind::close);
  writer.Later(element_);
}

// The member templates are defined in this source file, so a further kind needs its own
// instantiation here or its users will not link.
template class ContainerDefinition<DefinitionKinds::Optional>;
template class ContainerDefinition<DefinitionKinds::List>;

// ----- structure and error -----

template <typename Kind>
CompoundDefinition<Kind>::CompoundDefinition(Key, const std::string& name,
                                             const DefinitionFieldMap& fields)
    : DefinitionBase<CompoundDefinition<Kind>>(DataType(Kind::code)),
      name_(name),
      fields_(fields) {}

template <typename Kind>
CompoundDefinition<Kind>::~CompoundDefinition() {
  ReleaseFields(fields_);
}

template <typename Kind>
std::shared_ptr<CompoundDefinition<Kind>> CompoundDefinition<Kind>::GetInstance(
    const std::string& name, const DefinitionFieldMap& fields) {
  return std::make_shared<CompoundDefinition>(Key(), name, fields);
}

template <typename Kind>
std::shared_ptr<CompoundDefinition<Kind>> CompoundDefinition<Kind>::GetInstance(
    const std::string& name) {
  // Sets an empty map, which is not the same as leaving fields_ unset, though fields() looks alike
  // for both.
  return GetInstance(name, DefinitionFieldMap());
}

template <typename Kind>
const std::string& CompoundDefinition<Kind>::name() const {
  return name_ ? *name_ : EmptyName();
}

template <typename Kind>
const DefinitionFieldMap& CompoundDefinition<Kind>::fields() const {
  return fields_ ? *fields_ : EmptyFields();
}

// An unknown name returns null and appends a message with the name and the text of the whole
// definition. A field stored as null also returns null but without a message, so the list tells
// the two cases apart.
template <typename Kind>
std::shared_ptr<const DataDefinition> CompoundDefinition<Kind>::field(
    const std::string& name, std::list<Kest::BaseMessage>& messages) const {
  const DefinitionFieldMap& map = fields();
  const auto found = map.find(name);
  if (found != map.end()) {
    return found->second;
  }
  // ToString() comes from a base class that depends on Kind; without "this->" the compiler would
  // not look for it there.
  messages.push_back(Kest::Message<Kest::CoreTag>(Kest::detail::kStructMissingFieldsId, name, this->ToString()));
  return nullptr;
}

template <typename Kind>
bool CompoundDefinition<Kind>::HasField(const std::string& name) const {
  return fields().count(name) != 0;
}

template <typename Kind>
void CompoundDefinition<Kind>::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(Kind::open);
  writer.Write(name_ ? boost::string_view(*name_) : boost::string_view(kNoNameText));
  writer.Write(kFieldsOpen);
  writer.Enter(*this);
  writer.Later(kCompoundClose);
  const DefinitionFieldMap& map = fields();
  for (auto entry = map.rbegin(); entry != map.rend(); ++entry) {
    writer.Later(kFieldTerminator);
    writer.Later(entry->second);
    writer.Later(kFieldSeparator);
    writer.Later(entry->first);
  }
}

template class CompoundDefinition<DefinitionKinds::Struct>;
template class CompoundDefinition<DefinitionKinds::Error>;

// ----- dynamic structure and error -----

template <typename Kind>
DynamicCompoundDefinition<Kind>::DynamicCompoundDefinition(
    Key, const boost::optional<DefinitionFieldMap>& fields)
    : DefinitionBase<DynamicCompoundDefinition<Kind>>(DataType(Kind::code)), fields_(fields) {}

template <typename Kind>
DynamicCompoundDefinition<Kind>::~DynamicCompoundDefinition() {
  ReleaseFields(fields_);
}

template <typename Kind>
std::shared_ptr<DynamicCompoundDefinition<Kind>> DynamicCompoundDefinition<Kind>::GetInstance() {
  return GetInstance(DefinitionFieldMap());
}

template <typename Kind>
std::shared_ptr<DynamicCompoundDefinition<Kind>> DynamicCompoundDefinition<Kind>::GetInstance(
    const DefinitionFieldMap& fields) {
  return std::make_shared<DynamicCompoundDefinition>(Key(), fields);
}

// Takes the same arguments as the factory of CompoundDefinition, but the name is dropped, as a
// dynamic definition stores none.
template <typename Kind>
std::shared_ptr<DynamicCompoundDefinition<Kind>> DynamicCompoundDefinition<Kind>::GetInstance(
    const std::string& /*name*/, const DefinitionFieldMap& fields) {
  return GetInstance(fields);
}

template <typename Kind>
const DefinitionFieldMap& DynamicCompoundDefinition<Kind>::fields() const {
  return fields_ ? *fields_ : EmptyFields();
}

// Prints a fixed text; the fields do not appear in it.
template <typename Kind>
void DynamicCompoundDefinition<Kind>::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(Kind::text);
}

template class DynamicCompoundDefinition<DefinitionKinds::DynamicStructure>;
template class DynamicCompoundDefinition<DefinitionKinds::DynamicError>;

// ----- structure reference -----

StructRefDefinition::StructRefDefinition(Key, const std::string& name)
    : DefinitionBase<StructRefDefinition>(DataType(DataType::STRUCTURE_REF)), name_(name) {}

// Takes the name from the target once, at construction. A null target gives an empty name.
StructRefDefinition::StructRefDefinition(Key, const std::shared_ptr<const StructDefinition>& target)
    : DefinitionBase<StructRefDefinition>(DataType(DataType::STRUCTURE_REF)),
      target_(target),
      name_(target ? target->name() : EmptyName()) {}

std::shared_ptr<StructRefDefinition> StructRefDefinition::GetInstance(const std::string& name) {
  return std::make_shared<StructRefDefinition>(Key(), name);
}

std::shared_ptr<StructRefDefinition> StructRefDefinition::GetInstance(
    const std::shared_ptr<const StructDefinition>& target) {
  return std::make_shared<StructRefDefinition>(Key(), target);
}

// Still returns the name from construction after targetDefinition() has set another target.
const std::string& StructRefDefinition::targetName() const {
  return name_ ? *name_ : EmptyName();
}

void StructRefDefinition::targetDefinition(const std::shared_ptr<const DataDefinition>& target) {
  target_ = target;
}

void StructRefDefinition::targetDefinition(const std::shared_ptr<const StructDefinition>& target) {
  target_ = target;
}

// Needed for callers that hold a non-const pointer: it converts equally well to both parameter
// types above, so without this overload the call would be ambiguous.
void StructRefDefinition::targetDefinition(const std::shared_ptr<StructDefinition>& target) {
  target_ = target;
}

// Does not follow the target, so a structure that refers to itself still prints in finite length.
void StructRefDefinition::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(kStructRefText);
}

}  // namespace Data
}  // namespace Kest
