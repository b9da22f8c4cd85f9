#pragma once

#include <kest/data/definitions.hpp>

#include <boost/utility/string_view.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Kest {
namespace Data {
namespace detail {

// Builds the text form of a definition tree into one buffer. Each node writes its own
// leading text at once and schedules what follows it (children, closing text) on an
// explicit stack, so nesting depth costs heap, not native stack, and the cost is linear
// in the size of the text. Scheduled pieces point into the tree, which must stay alive
// and unchanged until `Run` returns.
class DefinitionTextWriter {
 public:
  explicit DefinitionTextWriter(std::string& out) : out_(out) {}

  void Write(boost::string_view text) { out_.append(text.data(), text.size()); }
  // Pieces are taken last-scheduled first: schedule a node's tail in reverse order.
  void Later(boost::string_view text) { pending_.push_back(Piece{text, nullptr}); }
  // An empty definition prints "<unset>".
  void Later(const std::shared_ptr<const DataDefinition>& definition);

  void Run(const DataDefinition& root);

 private:
  struct Piece {
    boost::string_view text;
    const DataDefinition* definition;
  };

  std::string& out_;
  std::vector<Piece> pending_;
};

}  // namespace detail
}  // namespace Data
}  // namespace Kest
