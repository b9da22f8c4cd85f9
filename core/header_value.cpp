/*
 * Checks byte by byte whether text can serve as a header value; empty text passes.
 */
#include "core/detail/header_value.hpp"

namespace Kest {
namespace Core {
namespace detail {
namespace {

constexpr unsigned char kTab = '\t';
constexpr unsigned char kDelete = 0x7f;

}  // namespace

bool IsHeaderValue(boost::string_view value) {
  for (const char c : value) {
    // Without the cast, bytes from 0x80 up could be negative and fail the range test.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != kTab) || byte == kDelete) {
      return false;
    }
  }
  return true;
}

}  // namespace detail
}  // namespace Core
}  // namespace Kest
