#include <kest/data/definitions.hpp>

#include "data/detail/definition_release.hpp"
#include "data/detail/definition_text.hpp"

namespace Kest {
namespace Data {

namespace {
// A union case prints as the optional kind it refines; element and tag stay out of it.
constexpr char kUnionCaseText[] = "OPTIONAL";
}  // namespace

IsOneOfDefinition::IsOneOfDefinition(const Predicate& predicate)
    : DefinitionBase<IsOneOfDefinition>(DataType(DataType::STRING)), predicate_(predicate) {}

std::shared_ptr<IsOneOfDefinition> IsOneOfDefinition::GetInstance(const Predicate& predicate) {
  return std::make_shared<IsOneOfDefinition>(predicate);
}

bool IsOneOfDefinition::Check(const std::string& text) const {
  // The predicate may drop the last owner of this definition, and with it itself.
  const auto self = weak_from_this().lock();
  return predicate_(text);
}

// Any two compare equal, null pointers included, so a true result does not mean that both accept
// the same strings.
bool IsOneOfDefinition::Compare(const std::shared_ptr<const IsOneOfDefinition>& /*first*/,
                                const std::shared_ptr<const IsOneOfDefinition>& /*second*/) {
  return true;
}

void IsOneOfDefinition::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(DefinitionKinds::String::text);
}

UnionCaseDefinition::UnionCaseDefinition(const std::shared_ptr<const DataDefinition>& element,
                                         const std::string& tagName, const Predicate& predicate)
    : DefinitionBase<UnionCaseDefinition>(DataType(DataType::OPTIONAL)),
      element_(element),
      tagName_(tagName),
      predicate_(predicate) {}

// Hands over the element before the member is destroyed, as the container definitions do.
UnionCaseDefinition::~UnionCaseDefinition() { detail::DefinitionRelease::Release(element_); }

std::shared_ptr<UnionCaseDefinition> UnionCaseDefinition::GetInstance(
    const std::shared_ptr<const DataDefinition>& element, const std::string& tagName,
    const Predicate& predicate) {
  return std::make_shared<UnionCaseDefinition>(element, tagName, predicate);
}

boost::logic::tribool UnionCaseDefinition::Check(const std::string& tagText) const {
  // The predicate may drop the last owner of this definition, and with it itself.
  const auto self = weak_from_this().lock();
  return predicate_(tagText);
}

bool UnionCaseDefinition::Compare(const std::shared_ptr<const UnionCaseDefinition>& first,
                                  const std::shared_ptr<const UnionCaseDefinition>& second) {
  if (!first || !second) {
    // Two nulls are equal; a null and a definition are not.
    return !first && !second;
  }
  // The tag name alone decides: cases with different elements but the same tag name compare equal.
  return first->tagName() == second->tagName();
}

void UnionCaseDefinition::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(kUnionCaseText);
}

}  // namespace Data
}  // namespace Kest
