#include "provider/detail/header_checks.hpp"

namespace Kest {
namespace Provider {
namespace detail {
namespace {

constexpr char kTokenPunctuation[] = "!#$%&'*+-.^_`|~";

// One flag per byte, so that checking a header name costs a load per character (row
// RoadDownstreamHeaders).
struct TokenTable {
  bool token[256] = {};

  constexpr TokenTable() {
    for (int c = '0'; c <= '9'; ++c) token[c] = true;
    for (int c = 'a'; c <= 'z'; ++c) token[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) token[c] = true;
    for (const char* p = kTokenPunctuation; *p != '\0'; ++p) {
      token[static_cast<unsigned char>(*p)] = true;
    }
  }
};

constexpr TokenTable kTokens;

}  // namespace

bool IsHeaderName(boost::string_view name) {
  if (name.empty()) {
    return false;
  }
  for (const char c : name) {
    if (!kTokens.token[static_cast<unsigned char>(c)]) {
      return false;
    }
  }
  return true;
}

}  // namespace detail
}  // namespace Provider
}  // namespace Kest
