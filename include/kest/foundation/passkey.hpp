#pragma once

namespace Kest {

// The first argument of a constructor that must be public (std::make_shared calls it)
// but is meant for `Owner` alone: only `Owner` can make a key, so code elsewhere builds
// objects through `Owner`'s factories. Keys are passed by value and carry nothing.
template <typename Owner>
class Passkey {
 private:
  // User-provided, so that no brace initialisation outside `Owner` can make one.
  Passkey() {}
  friend Owner;
};

}  // namespace Kest
