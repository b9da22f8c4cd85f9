/*
 * Loads arbitrary INI text, copies its entries into a map as the reference, and then checks that a
 * bundle filled from the same range answers lookups just as the map does.
 */
#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/localization_bundle.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "detail/fuzz_input.hpp"

using Kest::Fuzz::Check;

// Input: INI text, then a 0xFF byte and an identifier to look up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Kest::Fuzz::SplitInput input = Kest::Fuzz::SplitAtMarker(data, size);
  const std::string& text = input.first;
  const std::string& id = input.second;

  std::istringstream in(text);
  std::error_code loadEc;
  const auto range = Kest::L10n::LocalizationBundle::LoadIniFile(in, loadEc);
  Check(!loadEc || loadEc == Kest::L10n::L10nErrc::BundleLoadFailed);
  std::map<std::string, std::string> entries;
  // The range is walked even when loading reported an error, so a failed load must still return a
  // usable one.
  for (; !range->atEnd(); range->advance()) {
    const auto entry = range->current();
    // emplace refuses a repeated key, so the range must yield each identifier once.
    Check(entries.emplace(entry.first, entry.second).second);
  }
  // The walk left the range at its end; the bundle needs it from the start.
  range->rewind();

  Kest::L10n::LocalizationBundle bundle;
  bundle.AddLocale("xx", range, Kest::L10n::LocalizationBundle::KeepExisting);
  for (const auto& entry : entries) {
    std::error_code ec;
    Check(bundle(entry.first, "xx", ec) == entry.second && !ec);
  }
  std::error_code ec;
  const std::string found = bundle(id, "xx", ec);
  const auto expected = entries.find(id);
  if (expected != entries.end()) {
    Check(found == expected->second && !ec);
  } else {
    Check(found == id && ec == Kest::L10n::L10nErrc::UnknownMessageId);
  }
  // Unknown locales never gain a table through the default loader.
  if (text != "xx") {
    // The INI text doubles as an arbitrary locale name, and "xx" is excluded because it is the one
    // loaded.
    std::error_code other;
    Check(bundle(id, text, other) == id && bundle.locales.size() == 1);
  }
  return 0;
}
