#pragma once

#include <utility>

namespace Kest {
namespace Data {

// One unit of pending adapter work: what to convert, the step that converts it and where
// the result goes. Every direction keeps these on its work container and runs the last
// one first; `Container` is that work container, `Msgs` the message list the steps see.
template <class Src, class Dst, class Msgs, class Container>
struct BasicAdaptEntry {
  using AdaptFn = void (*)(const Src& src, const Dst& dst, Container& work, Msgs& messages);

  Src src;
  AdaptFn fn;
  Dst dst;

  void operator()(Container& work, Msgs& messages) const { fn(src, dst, work, messages); }
};

namespace detail {

// The one driver loop of every direction: runs the root step, then takes entries from the
// back until none is left. An entry is moved off the container before it runs, so that
// its step may push further entries; a step stops the whole run by clearing `entries`.
template <class Container, class Src, class Dst, class Msgs>
void RunAdaptWork(Container& work, const Src& src, const Dst& dst, Msgs& messages) {
  work.beginMethod(src, dst, work, messages);
  while (!work.entries.empty()) {
    const auto entry = std::move(work.entries.back());
    work.entries.pop_back();
    entry(work, messages);
  }
}

}  // namespace detail
}  // namespace Data
}  // namespace Kest
