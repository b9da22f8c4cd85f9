#pragma once

#include <memory>
#include <string>

namespace kest_test {

// Captured by value and read after host code has released, replaced or re-entered what
// runs, so a function that no longer lives shows under the address sanitizer.
inline std::shared_ptr<const std::string> HeapLabel() {
  return std::make_shared<const std::string>("a label long enough to live on the heap");
}

}  // namespace kest_test
