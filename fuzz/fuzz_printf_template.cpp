/*
 * Runs raw input through the printf template conversion and formats the result with four arguments
 * derived from that input. Input without a percent sign is formatted a second time with no
 * arguments, and that result is compared with the input.
 */
#include <kest/foundation/format.hpp>
#include <kest/foundation/printf_template.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

// Converts arbitrary text and fills the result; text without "%" must come back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string converted = Kest::ConvertPrintfTemplate(input);

  const int count = static_cast<int>(size);
  const long long wide = -static_cast<long long>(size) * 1000003;
  const double ratio = static_cast<double>(size) / 7.0;
  const std::string text = input.substr(0, 16);
  const Kest::FormatArg args[] = {Kest::MakeFormatArg(text), Kest::MakeFormatArg(count),
                                  Kest::MakeFormatArg(ratio), Kest::MakeFormatArg(wide)};
  std::error_code ec;
  // The error code goes unchecked because arbitrary input may ask for arguments that these four
  // don't satisfy.
  Kest::FormatTemplateToString(converted, args, sizeof args / sizeof args[0], ec);

  if (input.find('%') == std::string::npos) {
    std::error_code plain_ec;
    if (Kest::FormatTemplateToString(converted, nullptr, 0, plain_ec) != input || plain_ec) {
      std::abort();
    }
  }
  return 0;
}
