/*
 * Decodes arbitrary text and checks that a failure yields no bytes and a known message. On success
 * the bytes must survive encoding and decoding, and canonical text must come back exactly.
 */
#include <kest/foundation/base64.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int SextetOf(char c) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // strchr also matches the terminating NUL, which would otherwise pass as sextet 64.
  const char* hit = c == '\0' ? nullptr : std::strchr(kAlphabet, c);
  return hit == nullptr ? -1 : static_cast<int>(hit - kAlphabet);
}

// Whole groups of the alphabet, the last one optionally "xy==" or "xyz=" with the unused
// bits zero: the texts that encoding produces, so decoding and encoding again must give
// them back unchanged.
bool IsCanonical(const std::string& text) {
  if (text.size() % 4 != 0) return false;
  // At most two pads are counted; a third '=' stays in the data part and fails the alphabet test.
  std::size_t pads = 0;
  while (pads < 2 && pads < text.size() && text[text.size() - 1 - pads] == '=') ++pads;
  for (std::size_t i = 0; i + pads < text.size(); ++i) {
    if (SextetOf(text[i]) < 0) return false;
  }
  if (pads == 0) return true;
  const int last = SextetOf(text[text.size() - 1 - pads]);
  // Two pads leave four unused bits, one pad leaves two. "QQ==" ends in Q, 16, and 16 & 15 is 0;
  // "QR==" ends in R, 17, which leaves 1 and is not canonical.
  return (last & (pads == 2 ? 0x0F : 0x03)) == 0;
}

bool IsKnownMessage(const std::string& error) {
  return error == "Invalid Padding in Base 64!" || error == "Non-Valid Character in Base 64!" ||
         error == "Truncated Base64!";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::vector<unsigned char> bytes = Kest::Base64::Decode(text, error);
  if (!error.empty()) {
    if (!bytes.empty() || !IsKnownMessage(error)) std::abort();
    return 0;
  }
  const std::string encoded = Kest::Base64::Encode(bytes);
  std::string again_error;
  if (Kest::Base64::Decode(encoded, again_error) != bytes || !again_error.empty()) std::abort();
  if (IsCanonical(text) && encoded != text) std::abort();
  return 0;
}
