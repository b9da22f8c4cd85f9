#pragma once

#include <kest/foundation/messages.hpp>

#include <deque>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "data/detail/unset_text.hpp"
#include "validation/detail/message_ids.hpp"

// Pieces shared by the definition and the value comparator.
namespace Kest {
namespace Data {
namespace detail {
namespace comparison {

constexpr char kValuesNotEqualId[] = "kest.data.comparator.values.not.equal";
constexpr char kSizesNotEqualId[] = "kest.data.value.comp.values.not.eq.sizes";
constexpr char kNamesNotEqualId[] = "kest.data.value.comp.struct.names.not.eq";
constexpr char kMissingFieldId[] = "kest.data.value.comp.struct.missing.field";

// The work deque of one run over trees of `Node` (values or definitions): items are
// appended at the back and the last one is taken first; each holds both of its nodes
// alive while it waits.
template <typename Node>
struct WorkQueue {
  using Ptr = std::shared_ptr<const Node>;
  struct ComparisonWorkItem;
  using Work = std::deque<ComparisonWorkItem>;
  using Step = void (*)(const Ptr& first, const Ptr& second, Work& work,
                        std::list<BaseMessage>& messages);

  struct ComparisonWorkItem {
    Ptr first;
    Step step;
    Ptr second;
  };

  // Visits the root pair, then runs the queued steps until none is left; true exactly
  // when `messages` did not grow.
  static bool Run(const Ptr& first, const Ptr& second, std::list<BaseMessage>& messages,
                  Step visit_pair) {
    const auto before = messages.size();
    Work work;
    visit_pair(first, second, work, messages);
    while (!work.empty()) {
      const ComparisonWorkItem item = std::move(work.back());
      work.pop_back();
      item.step(item.first, item.second, work, messages);
    }
    return messages.size() == before;
  }
};

// Appends one catalogue message and drops all pending work, so that nothing queued
// before a report runs after it. Texts are built only here, once a difference is found.
template <typename Work, typename... Args>
void Report(Work& work, std::list<BaseMessage>& messages, const char* id, const Args&... args) {
  messages.push_back(Message<CoreTag>(id, args...));
  work.clear();
}

template <typename T>
std::string TextOf(const std::shared_ptr<const T>& node) {
  return node ? node->ToString() : std::string(kUnsetText);
}

// Below the roots an empty pointer equals only another empty pointer, and one empty side
// is a type mismatch. True when both sides are set and still need comparing.
template <typename Work, typename T>
bool BothSet(const std::shared_ptr<const T>& first, const std::shared_ptr<const T>& second,
             Work& work, std::list<BaseMessage>& messages) {
  if (first && second) {
    return true;
  }
  if (first || second) {
    Report(work, messages, kTypeMismatchId, TextOf(first), TextOf(second));
  }
  return false;
}

// Pairs every entry of `first`, from the greatest name down, with the entry of the same
// name in `second` and hands both mapped pointers to `on_pair`. Stops after calling
// `on_missing` with the first name that `second` lacks. Equal maps are walked in
// lockstep, so the lookup costs nothing unless the names differ.
template <typename Map, typename OnPair, typename OnMissing>
void WalkFieldsDescending(const Map& first, const Map& second, OnPair on_pair,
                          OnMissing on_missing) {
  // Plain iterators stepped backwards: a reverse iterator steps back on every access.
  auto next_match = second.end();
  for (auto entry = first.end(); entry != first.begin();) {
    --entry;
    auto match = second.end();
    if (next_match != second.begin() && std::prev(next_match)->first == entry->first) {
      match = std::prev(next_match);
    } else {
      match = second.find(entry->first);
      if (match == second.end()) {
        on_missing(entry->first);
        return;
      }
    }
    next_match = match;
    on_pair(entry->second, match->second);
  }
}

}  // namespace comparison
}  // namespace detail
}  // namespace Data
}  // namespace Kest
