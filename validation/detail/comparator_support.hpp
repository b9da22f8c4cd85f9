#pragma once

#include <kest/foundation/messages.hpp>

#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <cstring>
#include <list>
#include <string>

#include "data/detail/cycle_guard.hpp"
#include "data/detail/unset_text.hpp"
#include "validation/detail/definition_text.hpp"
#include "validation/detail/message_ids.hpp"

// Pieces shared by the definition and the value comparator.
namespace Kest {
namespace Data {
namespace detail {
namespace comparison {

using Kest::detail::kMissingFieldId;
using Kest::detail::kNamesNotEqualId;
using Kest::detail::kSizesNotEqualId;
using Kest::detail::kValuesNotEqualId;

// Small trees stay off the heap.
template <typename Item>
using PlainWork = boost::container::small_vector<Item, 32>;

// The work queue of one run over trees of `Node` (values or definitions): items are
// appended at the back and the last one is taken first. Items point into the two trees
// without owning them: the roots, held by the caller for the whole run, own every node
// and nodes do not change once shared, so no reference count is touched per node.
// `Queue` holds the items; a walk that keeps more per item supplies its own, with
// `empty`, `back`, `pop_back`, `push_back` and `clear`.
template <typename Node, template <typename> class Queue = PlainWork>
struct WorkQueue {
  struct ComparisonWorkItem;
  using Work = Queue<ComparisonWorkItem>;
  using Messages = std::list<BaseMessage>;
  using Step = void (*)(const Node& first, const Node& second, Work& work, Messages& messages);
  using VisitPair = void (*)(const Node* first, const Node* second, Work& work,
                             Messages& messages);

  struct ComparisonWorkItem {
    const Node* first;
    Step step;
    const Node* second;
  };

  // Visits the root pair, then runs the queued steps until none is left; true exactly
  // when `messages` did not grow.
  static bool Run(const Node& first, const Node& second, Messages& messages,
                  VisitPair visit_pair) {
    const auto before = messages.size();
    Work work;
    visit_pair(&first, &second, work, messages);
    while (!work.empty()) {
      const ComparisonWorkItem item = work.back();
      work.pop_back();
      item.step(*item.first, *item.second, work, messages);
    }
    return messages.size() == before;
  }
};

// Reports sit off the hot path: kept out of line, the walks need no room for the texts.
#if defined(__GNUC__) || defined(__clang__)
#define KEST_COMPARISON_REPORT __attribute__((noinline, cold))
#else
#define KEST_COMPARISON_REPORT
#endif

// Byte-wise equality of two texts. Short texts, the field names above all, are compared
// with a few word loads inline rather than through a library call.
inline bool SameText(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  if (n != b.size()) {
    return false;
  }
  const char* x = a.data();
  const char* y = b.data();
  // Two overlapping loads cover every length from one to two words.
  const auto same_words = [x, y, n](auto word) {
    decltype(word) x_head, y_head, x_tail, y_tail;
    std::memcpy(&x_head, x, sizeof word);
    std::memcpy(&y_head, y, sizeof word);
    std::memcpy(&x_tail, x + n - sizeof word, sizeof word);
    std::memcpy(&y_tail, y + n - sizeof word, sizeof word);
    return ((x_head ^ y_head) | (x_tail ^ y_tail)) == 0;
  };
  if (n > 16) {
    return std::memcmp(x, y, n) == 0;
  }
  if (n >= 8) {
    return same_words(std::uint64_t());
  }
  if (n >= 4) {
    return same_words(std::uint32_t());
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] != y[i]) {
      return false;
    }
  }
  return true;
}

// Appends one catalogue message and drops all pending work, so that nothing queued
// before a report runs after it. Texts are built only here, once a difference is found.
template <typename Work, typename... Args>
void Report(Work& work, std::list<BaseMessage>& messages, const char* id, const Args&... args) {
  messages.push_back(Message<CoreTag>(id, args...));
  work.clear();
}

// The text of a compared node. A definition whose text form would not end is named by
// its kind.
template <typename Node>
std::string NodeText(const Node* node) {
  return TextOf(node);
}
inline std::string NodeText(const DataDefinition* definition) {
  return definition ? DefinitionText(*definition) : std::string(kUnsetText);
}

// A report whose arguments end with the texts of the two nodes, first side first.
template <typename Work, typename Node>
KEST_COMPARISON_REPORT void ReportTexts(Work& work, std::list<BaseMessage>& messages,
                                        const char* id, const Node* first, const Node* second) {
  Report(work, messages, id, NodeText(first), NodeText(second));
}
template <typename Work, typename Node>
KEST_COMPARISON_REPORT void ReportTexts(Work& work, std::list<BaseMessage>& messages,
                                        const char* id, const std::string& lead,
                                        const Node* first, const Node* second) {
  Report(work, messages, id, lead, NodeText(first), NodeText(second));
}

// Below the roots an empty pointer equals only another empty pointer, and one empty side
// is a type mismatch. True when both sides are set and still need comparing.
template <typename Work, typename T>
bool BothSet(const T* first, const T* second, Work& work, std::list<BaseMessage>& messages) {
  if (first && second) {
    return true;
  }
  if (first || second) {
    ReportTexts(work, messages, kTypeMismatchId, first, second);
  }
  return false;
}

// Pairs every entry of `first`, from the greatest name down, with the entry of the same
// name in `second` and hands both mapped pointers to `on_pair`. Stops after calling
// `on_missing` with the first name that `second` lacks. Equal maps are walked in
// lockstep, so a lookup is made only where the names differ.
template <typename Map, typename OnPair, typename OnMissing>
void WalkFieldsDescending(const Map& first, const Map& second, OnPair on_pair,
                          OnMissing on_missing) {
  // Plain iterators stepped backwards: a reverse iterator steps back on every access.
  auto match = second.end();
  for (auto entry = first.end(); entry != first.begin();) {
    --entry;
    if (match == second.begin() || !SameText((--match)->first, entry->first)) {
      match = second.find(entry->first);
      if (match == second.end()) {
        on_missing(entry->first);
        return;
      }
    }
    on_pair(entry->second.get(), match->second.get());
  }
}

}  // namespace comparison
}  // namespace detail
}  // namespace Data
}  // namespace Kest
