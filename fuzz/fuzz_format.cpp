#include <kest/foundation/format.hpp>

#include <boost/system/error_code.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <system_error>

#include "detail/fuzz_input.hpp"

namespace {

// No number writer may produce more than its bounded widths and precisions allow.
constexpr std::size_t kMaxNumberText = 1024;

template <class T>
T Take(const std::uint8_t*& data, std::size_t& size) {
  T value{};
  const std::size_t n = size < sizeof value ? size : sizeof value;
  std::memcpy(&value, data, n);
  data += n;
  size -= n;
  return value;
}

}  // namespace

// Input: eight bytes of an integer, eight of a double, then the template, a 0xFF byte and
// a spec that every writer gets on its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const long long wide = Take<long long>(data, size);
  const double number = Take<double>(data, size);
  const Kest::Fuzz::SplitInput input = Kest::Fuzz::SplitAtMarker(data, size);
  const std::string& tmpl = input.first;
  const std::string& spec = input.second;

  const int narrow = static_cast<int>(wide);
  const bool flag = (wide & 1) != 0;
  const std::string text = spec + std::string("\0tail", 5);
  const char* c_text = tmpl.c_str();
  const char* null_text = nullptr;
  const std::error_code code = Kest::FormatError::MoreSpecifiersThanExpected;
  const boost::system::error_code boost_code;
  const Kest::FormatArg args[] = {
      Kest::MakeFormatArg(narrow), Kest::MakeFormatArg(wide),      Kest::MakeFormatArg(number),
      Kest::MakeFormatArg(flag),   Kest::MakeFormatArg(text),      Kest::MakeFormatArg(c_text),
      Kest::MakeFormatArg(null_text), Kest::MakeFormatArg(code), Kest::MakeFormatArg(boost_code)};
  constexpr std::size_t kCount = sizeof args / sizeof args[0];

  for (std::size_t i = 0; i < kCount; ++i) {
    std::string out;
    args[i].writer(out, spec, args[i].value);
    if (i < 4 && out.size() > kMaxNumberText) {
      std::abort();
    }
  }

  std::error_code ec;
  const std::string formatted = Kest::FormatTemplateToString(tmpl, args, kCount, ec);
  std::ostringstream os;
  std::error_code stream_ec;
  Kest::FormatTemplate(os, tmpl, args, kCount, stream_ec);
  if (os.str() != formatted || ec != stream_ec) {
    std::abort();
  }
  // A shorter argument list can only stop earlier, never write something else.
  std::error_code short_ec;
  const std::string shorter = Kest::FormatTemplateToString(tmpl, args, 2, short_ec);
  if (formatted.compare(0, shorter.size(), shorter) != 0 || (!short_ec && shorter != formatted)) {
    std::abort();
  }
  return 0;
}
