#include <kest/foundation/printf_template.hpp>

#include <charconv>
#include <cstring>

#include "foundation/detail/c_locale.hpp"

namespace Kest {
namespace {

// Every C conversion letter ends a conversion, so no text after one is swallowed.
constexpr char kConversionLetters[] = "diouxXeEfFgGaAcCsSpn";

enum class State { Literal, AfterPercent, Conversion, Positional };

// "N" of "%N$", or 0 when it is not a number that fits an int.
int ReadPosition(const std::string& digits) {
  int position = 0;
  const char* end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, position);
  return result.ec == std::errc() && result.ptr == end ? position : 0;
}

}  // namespace

std::string ConvertPrintfTemplate(boost::string_view printf_template) {
  std::string out;
  out.reserve(printf_template.size() + 8);
  State state = State::Literal;
  // Width and precision text of the conversion being read; after "N$" only what follows.
  std::string digits;
  int position = 0;

  const auto close = [&](char letter) {
    bool spec_written = false;
    if (state == State::Positional) {
      if (position != 0) {
        out += std::to_string(position);
        spec_written = !digits.empty();
      }
    } else {
      spec_written = !digits.empty();
    }
    if (spec_written) {
      out += ':';
      out += digits;
    }
    if (letter == 'x' || letter == 'X') {
      out += spec_written ? "x" : ":x";
    }
    out += '}';
    digits.clear();
    position = 0;
    state = State::Literal;
  };

  for (const char c : printf_template) {
    if (state == State::Literal) {
      if (c == '%') {
        state = State::AfterPercent;
      } else {
        out += c;
        if (c == '{' || c == '}') {
          out += c;
        }
      }
      continue;
    }
    if (state == State::AfterPercent) {
      if (c == '%') {
        out += '%';
        state = State::Literal;
        continue;
      }
      out += '{';
      state = State::Conversion;
    }
    // Flags, length modifiers and unknown characters are left to the argument's writer.
    if (detail::IsCDigit(c) || c == '.') {
      digits += c;
    } else if (c == '$') {
      position = ReadPosition(digits);
      digits.clear();
      state = State::Positional;
    } else if (c != '\0' && std::strchr(kConversionLetters, c) != nullptr) {
      close(c);
    }
  }
  if (state == State::AfterPercent) {
    out += '%';
  } else if (state != State::Literal) {
    close('\0');
  }
  return out;
}

}  // namespace Kest
