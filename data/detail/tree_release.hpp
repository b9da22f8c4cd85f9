#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Kest {
namespace Data {
namespace detail {

// Drops the children of trees (values, definitions, nested messages) without one native
// call per nesting level, so that destroying a tree nested thousands deep costs heap, not
// stack. The outermost release on a thread drains, in a loop, the nodes whose last owner
// goes during it; nested releases (from the destructors it triggers) queue theirs there,
// when `HoldsChildren` says the node has any, instead of destroying them in place. Called
// only from destructors, once the holder's own count is zero, so no other thread can still
// reach what it moves.
template <class Node, bool (*HoldsChildren)(const Node&)>
class TreeRelease {
 public:
  static void Release(std::shared_ptr<const Node>& held) noexcept {
    // An empty pointer leaves the thread's queue alone.
    if (held) {
      Drop(held);
    }
  }

 private:
  // Kept out of line, so that the destructors calling `Release` stay small.
  [[gnu::noinline]] static void Drop(std::shared_ptr<const Node>& held) noexcept {
    if (pending_ != nullptr) {
      if (held.use_count() == 1 && HoldsChildren(*held)) {
        try {
          pending_->push_back(std::move(held));
        } catch (const std::bad_alloc&) {
          // Released in place below: one native level deeper, still correct.
        }
      }
      held.reset();
      return;
    }
    std::vector<std::shared_ptr<const Node>> pending;
    pending_ = &pending;
    held.reset();
    while (!pending.empty()) {
      std::shared_ptr<const Node> last = std::move(pending.back());
      pending.pop_back();
      last.reset();
    }
    pending_ = nullptr;
  }

  // A plain pointer, so that no thread-exit destructor order can leave it dangling.
  static thread_local std::vector<std::shared_ptr<const Node>>* pending_;
};

template <class Node, bool (*HoldsChildren)(const Node&)>
thread_local std::vector<std::shared_ptr<const Node>>* TreeRelease<Node, HoldsChildren>::pending_ =
    nullptr;

}  // namespace detail
}  // namespace Data
}  // namespace Kest
