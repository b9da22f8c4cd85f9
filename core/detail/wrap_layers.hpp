#pragma once

namespace Kest {
namespace Core {
namespace detail {

// Which layer of a WrapT a copy takes: what readers see, or the value as first set (the
// "PreserveSigned" copies, which keep a signed base even when an override was put on top).
struct EffectiveLayer {
  template <class Wrapped>
  static const auto& Of(const Wrapped& wrapped) {
    return wrapped.effective();
  }
};

struct BaseLayer {
  template <class Wrapped>
  static const auto& Of(const Wrapped& wrapped) {
    return wrapped.base;
  }
};

}  // namespace detail
}  // namespace Core
}  // namespace Kest
