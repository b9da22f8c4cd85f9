#pragma once

#include <kest/data/definitions.hpp>

#include <string>

namespace Kest {
namespace Data {
namespace detail {

// A definition's text for messages. A definition that contains itself (a cycle through
// optional, list or compound definitions) is named by its kind, not by its text.
std::string DefinitionText(const DataDefinition& definition);

}  // namespace detail
}  // namespace Data
}  // namespace Kest
