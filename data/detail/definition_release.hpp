#pragma once

#include <kest/data/definitions.hpp>

#include <memory>

namespace Kest {
namespace Data {
namespace detail {

// Drops a definition that a definition being destroyed holds (element, field, optional
// field). The outermost release on a thread drains, in a loop, the definitions whose last
// owner goes during it; nested releases queue theirs there, so destroying a tree nested
// thousands deep costs heap, not native stack. Called only from destructors, once the
// holder's own count is zero, so no other thread can still reach what it moves.
void ReleaseDefinition(std::shared_ptr<const DataDefinition>& held) noexcept;

}  // namespace detail
}  // namespace Data
}  // namespace Kest
