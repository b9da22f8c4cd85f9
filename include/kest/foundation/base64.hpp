#pragma once

#include <kest/export.hpp>

#include <string>
#include <vector>

namespace Kest {

// Base64 with the standard alphabet and "=" padding, no line breaks. Use it to carry
// bytes through text channels (blob values read from strings, "authorization" headers).
// Decoding skips white space between four-character groups and reports bad input in a
// caller's error text instead of throwing.
class KEST_API Base64 {
 public:
  static std::string Encode(const std::vector<unsigned char>& bytes);

  // On bad input returns an empty vector and appends one message to `error`, which is
  // never cleared, so several calls can collect their messages in one text.
  static std::vector<unsigned char> Decode(const std::string& text, std::string& error);
};

}  // namespace Kest
