/*
 * Implements the definitions that have no children: each passes its kind's code to the base as the
 * data type and prints as one fixed text, so it schedules nothing on the writer.
 */
#include <kest/data/definitions.hpp>

#include "data/detail/definition_text.hpp"

namespace Kest {
namespace Data {

DefinitionVisitor::~DefinitionVisitor() = default;

DataDefinition::~DataDefinition() = default;

template <typename Kind>
ScalarDefinition<Kind>::ScalarDefinition()
    : DefinitionBase<ScalarDefinition<Kind>>(DataType(Kind::code)) {}

template <typename Kind>
std::shared_ptr<ScalarDefinition<Kind>> ScalarDefinition<Kind>::GetInstance() {
  // Each call allocates a separate object, so two definitions of one kind differ by address.
  return std::make_shared<ScalarDefinition>();
}

template <typename Kind>
void ScalarDefinition<Kind>::AppendTextParts(detail::DefinitionTextWriter& writer) const {
  writer.Write(Kind::text);
}

// The template members are defined only in this source file, so a further kind needs its own
// instantiation here to link.
template class ScalarDefinition<DefinitionKinds::Void>;
template class ScalarDefinition<DefinitionKinds::Opaque>;
template class ScalarDefinition<DefinitionKinds::Integer>;
template class ScalarDefinition<DefinitionKinds::Double>;
template class ScalarDefinition<DefinitionKinds::Boolean>;
template class ScalarDefinition<DefinitionKinds::Blob>;
template class ScalarDefinition<DefinitionKinds::String>;
template class ScalarDefinition<DefinitionKinds::Secret>;

}  // namespace Data
}  // namespace Kest
