#include "provider/detail/header_checks.hpp"

#include <cstring>

namespace Kest {
namespace Provider {
namespace detail {
namespace {

constexpr char kTokenPunctuation[] = "!#$%&'*+-.^_`|~";
constexpr unsigned char kTab = '\t';
constexpr unsigned char kDelete = 0x7f;

bool IsTokenChar(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c != '\0' && std::strchr(kTokenPunctuation, c) != nullptr);
}

}  // namespace

bool IsHeaderName(boost::string_view name) {
  if (name.empty()) {
    return false;
  }
  for (const char c : name) {
    if (!IsTokenChar(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return true;
}

bool IsHeaderValue(boost::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != kTab) || byte == kDelete) {
      return false;
    }
  }
  return true;
}

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
