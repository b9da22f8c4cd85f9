#include <kest/data/definitions.hpp>

#include "data/detail/cycle_guard.hpp"

namespace Kest {
namespace Data {
namespace detail {
namespace {

// Only structures and errors have a name that their writers write.
const std::string& WrittenName(const DataDefinition& definition) {
  static const std::string none;
  if (const auto* structure = dynamic_cast<const StructDefinition*>(&definition)) {
    return structure->name();
  }
  if (const auto* error = dynamic_cast<const ErrorDefinition*>(&definition)) {
    return error->name();
  }
  return none;
}

}  // namespace

std::shared_ptr<const DataDefinition> DefinitionTrail::ReferenceInPlaceOf(
    const DataDefinition& definition) {
  if (onPath_.count(&definition) == 0) {
    return nullptr;
  }
  auto& reference = references_[&definition];
  if (!reference) {
    reference = StructRefDefinition::GetInstance(WrittenName(definition));
  }
  return reference;
}

void DefinitionTrail::Enter(const DataDefinition& definition) {
  onPath_.insert(&definition);
  path_.push_back(&definition);
}

void DefinitionTrail::Leave() {
  onPath_.erase(path_.back());
  path_.pop_back();
}

DefinitionTrail& DefinitionTrail::Of(std::shared_ptr<DefinitionTrail>& held) {
  if (!held) {
    held = std::make_shared<DefinitionTrail>();
  }
  return *held;
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
