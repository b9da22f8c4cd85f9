#pragma once

#include <kest/data/definitions.hpp>

#include <cstddef>
#include <string>

// Definitions that lead back to themselves: only assigning one definition over another
// builds one, but walks must still end on them.
namespace Kest {
namespace Data {
namespace detail {

// Brent's cycle detection over a chain whose next link depends only on the current one
// (a definition, or a pair of definitions): meeting a link twice means the chain never
// ends. Costs one comparison per link and no memory.
template <typename Link>
class CycleGuard {
 public:
  explicit CycleGuard(const Link& start) : mark_(start) {}

  // True when `link` was met before; call it for every link after the start.
  bool Repeats(const Link& link) {
    if (link == mark_) {
      return true;
    }
    if (++steps_ == power_) {
      mark_ = link;
      power_ *= 2;
      steps_ = 0;
    }
    return false;
  }

 private:
  Link mark_;
  std::size_t power_ = 1;
  std::size_t steps_ = 0;
};

// A definition's text for messages. A definition whose text form would not end (a cycle
// through optional, list or compound definitions) is named by its kind.
std::string DefinitionText(const DataDefinition& definition);

}  // namespace detail
}  // namespace Data
}  // namespace Kest
