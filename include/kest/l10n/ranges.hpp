#pragma once

#include <kest/export.hpp>

#include <functional>
#include <utility>

namespace Kest {

// A one-pass walk over a sequence: while `!atEnd()`, use `current()`, then `advance()`.
// The library reads message tables and argument texts through it. Not thread-safe: one
// thread walks a range at a time.
template <class T>
class KEST_API Range {
 public:
  virtual ~Range() = default;
  // The element at the position; a copy unless T is a reference.
  virtual T current() = 0;
  virtual void advance() = 0;
  virtual bool atEnd() = 0;
};

// A range that can be walked again from its first element after `rewind()`, as bundles
// and header handlers do.
template <class T>
class KEST_API ForwardRange : public Range<T> {
 public:
  virtual void rewind() = 0;
};

// A forward range without elements. `current()` answers with `emptyValue` (and throws
// `std::bad_function_call` when that is empty), also at the end. The function may replace
// or clear `emptyValue` while it runs: it runs on to its end, and the next `current()`
// calls whatever `emptyValue` holds then.
template <class T>
class EmptyRange : public ForwardRange<T> {
 public:
  EmptyRange() = default;
  explicit EmptyRange(std::function<T()> value) : emptyValue(std::move(value)) {}

  T current() override {
    const std::function<T()> running = emptyValue;
    return running();
  }
  void advance() override {}
  bool atEnd() override { return true; }
  void rewind() override {}

  std::function<T()> emptyValue;
};

// A forward range over a container it does not own; the container must outlive the range
// and stay unchanged while it is walked. Without a container (a null `container`) it has
// no elements.
template <class Container>
class ContainerRange : public ForwardRange<typename Container::value_type> {
 public:
  using value_type = typename Container::value_type;

  explicit ContainerRange(const Container& items) : container(&items), position(items.begin()) {}

  value_type current() override { return *position; }
  void advance() override { ++position; }
  bool atEnd() override { return container == nullptr || position == container->end(); }
  void rewind() override {
    if (container != nullptr) {
      position = container->begin();
    }
  }

  const Container* container;
  typename Container::const_iterator position;
};

}  // namespace Kest
