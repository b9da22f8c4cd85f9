#include "data/detail/definition_text.hpp"
#include "data/detail/unset_text.hpp"

namespace Kest {
namespace Data {

namespace detail {

void DefinitionTextWriter::Later(const std::shared_ptr<const DataDefinition>& definition) {
  if (definition) {
    pending_.push_back(Piece{boost::string_view(), definition.get(), false});
  } else {
    Later(kUnsetText);
  }
}

void DefinitionTextWriter::Enter(const DataDefinition& definition) {
  trail_.Enter(definition);
  pending_.push_back(Piece{boost::string_view(), nullptr, true});
}

void DefinitionTextWriter::Run(const DataDefinition& root) {
  root.AppendTextParts(*this);
  while (!pending_.empty()) {
    const Piece piece = pending_.back();
    pending_.pop_back();
    if (piece.leaves) {
      trail_.Leave();
    } else if (piece.definition != nullptr) {
      const auto reference = trail_.ReferenceInPlaceOf(*piece.definition);
      (reference ? *reference : *piece.definition).AppendTextParts(*this);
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
