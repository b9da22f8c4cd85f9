#pragma once

#include <kest/data/values.hpp>

#if defined(_MSC_VER) && !defined(__clang__)
#include <xmmintrin.h>
#endif

#include <iterator>
#include <memory>
#include <utility>

// Walks over fields and list elements that ask for the values ahead of them.
namespace Kest {
namespace Data {
namespace detail {

// Tells the processor that `object` is about to be read.
inline void Prefetch(const void* object) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(object);
#elif defined(_MSC_VER)
  _mm_prefetch(static_cast<const char*>(object), _MM_HINT_T0);
#endif
}

// What a field or a list element holds.
template <typename Key, typename Held>
const Held* HeldBy(const std::pair<const Key, std::shared_ptr<const Held>>& field) {
  return field.second.get();
}
inline const DataValue* HeldBy(const std::shared_ptr<const DataValue>& element) {
  return element.get();
}

// Walks fields, field definitions or list elements while asking for what they hold a few
// places ahead, so that the cache misses of the at-once visits overlap instead of waiting
// one behind another.
template <typename Iterator>
class LookaheadCursor {
 public:
  LookaheadCursor(Iterator begin, Iterator end) : current_(begin), ahead_(begin), end_(end) {
    for (int step = 0; step < kDistance; ++step) {
      Touch();
    }
  }

  bool AtEnd() const { return current_ == end_; }
  const Iterator& operator*() const { return current_; }
  void Advance() {
    ++current_;
    Touch();
  }

 private:
  static constexpr int kDistance = 4;

  void Touch() {
    if (ahead_ != end_) {
      Prefetch(HeldBy(*ahead_));
      ++ahead_;
    }
  }

  Iterator current_;
  Iterator ahead_;
  const Iterator end_;
};

template <typename Sequence>
LookaheadCursor<typename Sequence::const_reverse_iterator> ReverseCursor(const Sequence& sequence) {
  return {sequence.rbegin(), sequence.rend()};
}

// From the element before `last` back to `first`.
template <typename Iterator>
LookaheadCursor<std::reverse_iterator<Iterator>> ReverseCursor(Iterator first, Iterator last) {
  return {std::reverse_iterator<Iterator>(last), std::reverse_iterator<Iterator>(first)};
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
