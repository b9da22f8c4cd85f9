#include <kest/foundation/native_types.hpp>

#include <utility>

namespace Kest {

SecretString::SecretString(const std::string& text) : text_(text) {}

// A moved std::string is only "valid but unspecified"; clearing makes the source
// reliably empty.
SecretString::SecretString(SecretString&& other) noexcept : text_(std::move(other.text_)) {
  other.text_.clear();
}

SecretString& SecretString::operator=(SecretString&& other) noexcept {
  if (this != &other) {
    text_ = std::move(other.text_);
    other.text_.clear();
  }
  return *this;
}

}  // namespace Kest
