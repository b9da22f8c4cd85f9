#pragma once

namespace Kest {

// A lock that does nothing: the template argument for the single-threaded variants of
// classes that are written once over a mutex type.
struct DummyMutex {
  void lock() noexcept {}
  void unlock() noexcept {}
  bool try_lock() noexcept { return true; }
};

}  // namespace Kest
