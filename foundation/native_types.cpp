#include <kest/foundation/native_types.hpp>

#include <cstddef>
#include <utility>

namespace Kest {

SecretString::SecretString(const std::string& text) : text_(text) {}

// A moved std::string is only "valid but unspecified", and a short text is copied out of
// the source's own buffer, not taken: clearing wipes what the source still holds.
SecretString::SecretString(SecretString&& other) noexcept : text_(std::move(other.text_)) {
  other.clear();
}

SecretString& SecretString::operator=(SecretString&& other) noexcept {
  if (this != &other) {
    text_ = std::move(other.text_);
    other.clear();
  }
  return *this;
}

void SecretString::clear() noexcept {
  // Growing to the capacity allocates nothing and brings every byte of the buffer,
  // including what lies past the current end, into range. Volatile writes are not
  // dropped as dead stores although the buffer is released right after.
  text_.resize(text_.capacity());
  volatile char* bytes = &text_[0];
  for (std::size_t i = 0; i < text_.size(); ++i) {
    bytes[i] = '\0';
  }
  std::string().swap(text_);
}

}  // namespace Kest
