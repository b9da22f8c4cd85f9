#include "data/detail/definition_release.hpp"

#include <new>
#include <utility>
#include <vector>

namespace Kest {
namespace Data {
namespace detail {

namespace {

// The work list of the outermost release running on this thread. A plain pointer, so no
// thread-exit destructor order can leave it dangling.
thread_local std::vector<std::shared_ptr<const DataDefinition>>* tPending = nullptr;

// Kinds whose definitions hold other definitions (a union case reports OPTIONAL).
bool HoldsDefinitions(DataType kind) noexcept {
  switch (kind.value()) {
    case DataType::OPTIONAL:
    case DataType::LIST:
    case DataType::STRUCTURE:
    case DataType::ERROR:
    case DataType::DYNAMIC_STRUCTURE:
    case DataType::ANY_ERROR:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ReleaseDefinition(std::shared_ptr<const DataDefinition>& held) noexcept {
  if (tPending != nullptr) {
    if (held && held.use_count() == 1 && HoldsDefinitions(held->type())) {
      try {
        tPending->push_back(std::move(held));
      } catch (const std::bad_alloc&) {
        // Released in place below: one native level deeper, still correct.
      }
    }
    held.reset();
    return;
  }
  std::vector<std::shared_ptr<const DataDefinition>> pending;
  tPending = &pending;
  held.reset();
  while (!pending.empty()) {
    std::shared_ptr<const DataDefinition> last = std::move(pending.back());
    pending.pop_back();
    last.reset();
  }
  tPending = nullptr;
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
