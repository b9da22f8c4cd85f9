#pragma once

#include <kest/data/definitions.hpp>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// The definitions that a writer (text form, checksum text, value form) is inside of,
// from its root down to the place it writes. Checks need only stop on a cycle, but a
// writer must stop at the exact place where a definition meets itself again: there it
// writes what a `StructRefDefinition` of the definition's name would give, and goes no
// deeper. A definition met again beside itself is no cycle and is written in full.
// Enter and leave in nesting order; memory grows with the depth, at most the number of
// distinct definitions.
class DefinitionTrail {
 public:
  // Empty while `definition` is not on the trail; else the reference to write in its
  // place, kept alive by the trail.
  std::shared_ptr<const DataDefinition> ReferenceInPlaceOf(const DataDefinition& definition);
  // Around the writing of the definitions inside `definition`.
  void Enter(const DataDefinition& definition);
  void Leave();

  // The trail that a work container holds, made on first use.
  static DefinitionTrail& Of(std::shared_ptr<DefinitionTrail>& held);

 private:
  // In nesting order, and as a set to look up.
  std::vector<const DataDefinition*> path_;
  std::unordered_set<const DataDefinition*> onPath_;
  std::unordered_map<const DataDefinition*, std::shared_ptr<const DataDefinition>> references_;
};

}  // namespace detail
}  // namespace Data
}  // namespace Kest
