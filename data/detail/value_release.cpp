#include "data/detail/value_release.hpp"

#include <new>

namespace Kest {
namespace Data {
namespace detail {

namespace {

// The work list of the outermost scope open on this thread. A plain pointer, so that no
// thread-exit destructor order can leave it dangling.
thread_local std::vector<std::shared_ptr<const DataValue>>* tPending = nullptr;

// Kinds whose values hold other values.
bool HoldsValues(DataType kind) noexcept {
  switch (kind.value()) {
    case DataType::OPTIONAL:
    case DataType::LIST:
    case DataType::STRUCTURE:
    case DataType::ERROR:
    case DataType::INTERNALC:
      return true;
    default:
      return false;
  }
}

}  // namespace

ReleaseScope::ReleaseScope() noexcept : outermost_(tPending == nullptr) {
  if (outermost_) {
    tPending = &pending_;
  }
}

ReleaseScope::~ReleaseScope() {
  if (!outermost_) {
    return;
  }
  while (!pending_.empty()) {
    std::shared_ptr<const DataValue> last = std::move(pending_.back());
    pending_.pop_back();
    last.reset();
  }
  tPending = nullptr;
}

void ReleaseScope::Defer(std::shared_ptr<const DataValue>& value) noexcept {
  if (!value || value.use_count() != 1 || !HoldsValues(value->type())) {
    return;
  }
  try {
    tPending->push_back(std::move(value));
  } catch (const std::bad_alloc&) {
    // The owner releases it in place: one native level deeper, still correct.
  }
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
