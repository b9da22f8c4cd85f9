#pragma once

#include <kest/export.hpp>

#include <string>

namespace Kest {

// The native form of a secret value (passwords, tokens). Holds the text like a string
// but keeps it out of text forms; a moved-from secret is always empty and its old
// characters are overwritten, so a secret handed on leaves no copy behind in the source.
class KEST_API SecretString {
 public:
  SecretString() = default;
  explicit SecretString(const std::string& text);
  SecretString(const SecretString& other) = default;
  SecretString& operator=(const SecretString& other) = default;
  SecretString(SecretString&& other) noexcept;
  SecretString& operator=(SecretString&& other) noexcept;
  ~SecretString() = default;

  const std::string& value() const noexcept { return text_; }

  // Overwrites every character of the text, also those kept inside the string object
  // itself, then releases its storage: the secret is empty afterwards.
  void clear() noexcept;

  // Byte-wise order of the texts, so secrets can key ordered containers.
  friend bool operator<(const SecretString& a, const SecretString& b) noexcept {
    return a.text_ < b.text_;
  }
  friend bool operator==(const SecretString& a, const SecretString& b) noexcept {
    return a.text_ == b.text_;
  }
  friend bool operator!=(const SecretString& a, const SecretString& b) noexcept {
    return !(a == b);
  }

 private:
  std::string text_;
};

// The native counterpart of the void kind: carries nothing.
struct Void {};

}  // namespace Kest
