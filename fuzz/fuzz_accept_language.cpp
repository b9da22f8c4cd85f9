#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_helpers.hpp>

#include <boost/utility/string_view.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "detail/fuzz_input.hpp"

namespace {

using Kest::Fuzz::Check;

bool IsRangeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' || c == '_';
}

// Long headers from short inputs: the text repeated until it holds 2^(n mod 17) bytes,
// from one byte up to 64 KiB; sizes spread evenly on a log scale keep most runs short.
std::string Repeated(const std::string& text, unsigned char n) {
  const std::size_t size = std::size_t{1} << (n % 17);
  std::string repeated = text;
  while (!text.empty() && repeated.size() < size) {
    repeated += text;
  }
  return repeated;
}

}  // namespace

// Input: the Accept-Language text, then a 0xFF byte and the available locales separated
// by commas. Another 0xFF byte and a byte after them repeat the text (see `Repeated`), so
// that ranges and range lists as long as one header can carry are reached.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Kest::Fuzz::SplitInput input = Kest::Fuzz::SplitAtMarker(data, size);
  const Kest::Fuzz::SplitInput locales = Kest::Fuzz::SplitAtMarker(
      reinterpret_cast<const std::uint8_t*>(input.second.data()), input.second.size());
  const std::string text =
      locales.second.empty()
          ? input.first
          : Repeated(input.first, static_cast<unsigned char>(locales.second.front()));
  std::vector<std::string> available;
  {
    boost::string_view rest(locales.first);
    while (!rest.empty()) {
      const std::size_t comma = std::min(rest.find(','), rest.size());
      available.emplace_back(rest.substr(0, comma));
      rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
  }

  std::error_code ec;
  const Kest::L10n::LanguagePreference preference =
      Kest::L10n::LocaleHelpers::MakeLanguagePreference(text, ec);
  Check(preference.empty() == static_cast<bool>(ec));
  Check(!ec || ec == Kest::L10n::L10nErrc::BadLanguagePreference);
  bool seenAny = false;
  for (const std::string& range : preference) {
    Check(!range.empty() && std::all_of(range.begin(), range.end(), IsRangeChar));
    // "*" ranges come last.
    Check(!seenAny || range == "*");
    seenAny = seenAny || range == "*";
  }

  // A code already set always fails and stays.
  std::error_code preset = std::make_error_code(std::errc::io_error);
  const bool pieceless = Kest::L10n::LocaleHelpers::MakeLanguagePreference(text, preset).empty();
  Check(pieceless);

  const std::string chosen = Kest::L10n::LocaleHelpers::Lookup(preference, available);
  Check(chosen.empty() || std::find(available.begin(), available.end(), chosen) != available.end());
  // Raw text split as ranges exercises the lookup on arbitrary bytes as well.
  const std::string any = Kest::L10n::LocaleHelpers::Lookup(available, {text});
  Check(any.empty() || any == text);
  return 0;
}
