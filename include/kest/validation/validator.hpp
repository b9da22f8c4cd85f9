#pragma once

#include <kest/data/definitions.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>

#include <list>
#include <memory>

namespace Kest {
namespace Data {

// Match kinds: whether a structure or error value may carry fields that its definition
// lacks (`LooseMatch`) or not (`StrictMatch`). `DynamicMatch` applies below dynamic
// structures and errors, which never report extra fields; callers do not choose it.
struct LooseMatch {};
struct StrictMatch {};
struct DynamicMatch {};

// Modes: lenient kind compatibility (a string for a blob or secret, a structure for an
// error or a list, a plain value for an optional) or equal kinds only.
struct ValidatorModePermissive {};
struct ValidatorModeStrict {};

// Checks a value against a definition. Use `DataDefinition::Validate`, which forwards
// here; the match kind (`LooseMatch`, `StrictMatch`) says whether a structure may carry
// fields its definition lacks, the mode (`ValidatorModePermissive`,
// `ValidatorModeStrict`) how strictly kinds must agree.
//
// Every problem found is appended to `messages` as one message, in the order the checks
// run; the answer is true exactly when nothing was appended, except that one empty root
// pointer gives false without a message (two give true). A run keeps all its state on its
// own and may run beside any number of others over the same trees; the predicates of
// one-of and union-case definitions are then called from several threads at once. A
// predicate may release the caller's pointers to both trees: the run holds what it walks.
// The walk queues nested values instead of recursing, so neither a deep value nor a cyclic
// definition can exhaust the stack or make a run endless.
class KEST_API DataValidator {
 public:
  DataValidator& operator=(const DataValidator&) = default;
  DataValidator& operator=(DataValidator&&) = default;

  template <typename Match, typename Mode>
  static bool Validate(const std::shared_ptr<const DataDefinition>& definition,
                       const std::shared_ptr<const DataValue>& value,
                       std::list<Kest::BaseMessage>& messages);
};

// The library provides `DataDefinition::Validate` for the two caller match kinds with
// each mode; no caller instantiates it itself.
#define KEST_VALIDATE_ENTRY(Match, Mode)                               \
  extern template KEST_API bool DataDefinition::Validate<Match, Mode>( \
      const std::shared_ptr<const DataDefinition>& definition,         \
      const std::shared_ptr<const DataValue>& value, std::list<Kest::BaseMessage>& messages);
KEST_VALIDATE_ENTRY(LooseMatch, ValidatorModePermissive)
KEST_VALIDATE_ENTRY(LooseMatch, ValidatorModeStrict)
KEST_VALIDATE_ENTRY(StrictMatch, ValidatorModePermissive)
KEST_VALIDATE_ENTRY(StrictMatch, ValidatorModeStrict)
#undef KEST_VALIDATE_ENTRY

}  // namespace Data
}  // namespace Kest
