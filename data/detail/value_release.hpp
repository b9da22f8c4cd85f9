#pragma once

#include <kest/data/values.hpp>

#include <memory>
#include <vector>

namespace Kest {
namespace Data {
namespace detail {

// Tears down the values a container held without one native call per nesting level, so
// that destroying a value nested thousands deep cannot overflow the stack. Each container
// destructor opens one scope. The outermost scope of a thread releases the container's
// values in place; every container destroyed while it is open defers its own values to the
// outermost scope's work list, which is drained when that scope closes.
class ReleaseScope {
 public:
  ReleaseScope() noexcept;
  ~ReleaseScope();
  ReleaseScope(const ReleaseScope&) = delete;
  ReleaseScope& operator=(const ReleaseScope&) = delete;

  // True inside another scope: hand the values to `Defer` instead of releasing them.
  bool defers() const noexcept { return !outermost_; }

  // Moves `value` onto the work list when releasing it would destroy a container;
  // otherwise, or when the list cannot grow, leaves it to its owner.
  void Defer(std::shared_ptr<const DataValue>& value) noexcept;

 private:
  std::vector<std::shared_ptr<const DataValue>> pending_;
  bool outermost_;
};

}  // namespace detail
}  // namespace Data
}  // namespace Kest
