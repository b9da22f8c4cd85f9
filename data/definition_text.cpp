/*
 * TextForm hands its own buffer to a writer, whose Run lets the root append its parts and then
 * pops pending pieces, writing text pieces and expanding definition pieces, until the stack is
 * empty.
 */
#include "data/detail/definition_text.hpp"
#include "data/detail/unset_text.hpp"

namespace Kest {
namespace Data {

namespace detail {

void DefinitionTextWriter::Later(const std::shared_ptr<const DataDefinition>& definition) {
  if (definition) {
    pending_.push_back(Piece{boost::string_view(), definition.get()});
  } else {
    Later(kUnsetText);
  }
}

void DefinitionTextWriter::Run(const DataDefinition& root) {
  root.AppendTextParts(*this);
  while (!pending_.empty()) {
    // Copied before the pop because AppendTextParts may push onto this same vector and reallocate
    // its storage.
    const Piece piece = pending_.back();
    pending_.pop_back();
    if (piece.definition != nullptr) {
      piece.definition->AppendTextParts(*this);
    } else {
      Write(piece.text);
    }
  }
}

}  // namespace detail

std::string DataDefinition::TextForm() const {
  std::string out;
  detail::DefinitionTextWriter(out).Run(*this);
  return out;
}

}  // namespace Data
}  // namespace Kest
