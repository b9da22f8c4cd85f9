#pragma once

#include <kest/data/definitions.hpp>

#include <boost/utility/string_view.hpp>

#include <memory>
#include <string>
#include <vector>

#include "data/detail/cycle_guard.hpp"

namespace Kest {
namespace Data {
namespace detail {

// Builds the text form of a definition tree into one buffer. Each node writes its own
// leading text at once and schedules what follows it (children, closing text) on an
// explicit stack, so nesting depth costs heap, not native stack, and the cost is linear
// in the size of the text. Scheduled pieces point into the tree, which must stay alive
// and unchanged until `Run` returns. A definition met again inside itself prints as a
// structure reference there.
class DefinitionTextWriter {
 public:
  explicit DefinitionTextWriter(std::string& out) : out_(out) {}

  void Write(boost::string_view text) { out_.append(text.data(), text.size()); }
  // Pieces are taken last-scheduled first: schedule a node's tail in reverse order.
  void Later(boost::string_view text) { pending_.push_back(Piece{text, nullptr, false}); }
  // An empty definition prints "<unset>".
  void Later(const std::shared_ptr<const DataDefinition>& definition);
  // The definitions scheduled after this call lie inside `definition`.
  void Enter(const DataDefinition& definition);

  void Run(const DataDefinition& root);

 private:
  struct Piece {
    boost::string_view text;
    const DataDefinition* definition;
    // Marks where the writer leaves the definition it entered last.
    bool leaves;
  };

  std::string& out_;
  std::vector<Piece> pending_;
  DefinitionTrail trail_;
};

}  // namespace detail
}  // namespace Data
}  // namespace Kest
