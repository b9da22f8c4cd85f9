/*
 * Keeps message texts in one table per locale and asks a loader for what the tables lack. Ranges
 * of id and text pairs fill the tables, through AddLocale or on demand when a lookup misses.
 * Lookups, additions and CopyStoredTemplate take the same mutex, which copies of a bundle share. A
 * lookup that fails hands back the id itself with an error code.
 */
#include <kest/l10n/localization_bundle.hpp>

#include <kest/l10n/l10n_category.hpp>

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <istream>

#include "l10n/detail/stored_template.hpp"

namespace Kest {
namespace L10n {
namespace {

using Table = std::map<std::string, std::string>;

// Yields no entries, so a bundle without a host loader serves just what AddLocale stored: a miss
// in a stored locale ends as UnknownMessageId, an unstored locale as LocaleNotSupported.
std::unique_ptr<BundleRange> DefaultBundleLoader(boost::string_view, boost::string_view,
                                                 std::error_code&) {
  return std::make_unique<EmptyRange<BundleEntry>>([] { return BundleEntry(); });
}

// Walks `range` (which may be absent) to its end into `table`, every text replacing an
// older one; true when `id` was among the keys, its text then in `found`.
bool StoreAll(BundleRange* range, Table& table, const std::string& id, std::string& found) {
  bool matched = false;
  for (; range != nullptr && !range->atEnd(); range->advance()) {
    BundleEntry entry = range->current();
    if (entry.first == id) {
      found = entry.second;
      matched = true;
    }
    table[entry.first] = std::move(entry.second);
  }
  return matched;
}

}  // namespace

// The range is built over the member, since the parameter has been moved from by then; this needs
// `dictionary` declared ahead of `range` in the class.
DictionaryRange::DictionaryRange(std::map<std::string, std::string>&& entries)
    : dictionary(std::move(entries)), range(dictionary) {}

BundleEntry DictionaryRange::current() { return range.current(); }
void DictionaryRange::advance() { range.advance(); }
bool DictionaryRange::atEnd() { return range.atEnd(); }
void DictionaryRange::rewind() { range.rewind(); }

LocalizationBundle::LocalizationBundle()
    : loader(&DefaultBundleLoader), mutex(std::make_shared<std::mutex>()) {}

LocalizationBundle::LocalizationBundle(const Loader& hostLoader)
    : loader(hostLoader), mutex(std::make_shared<std::mutex>()) {}

// A copy shares the mutex through the shared pointer and so waits for the original's lock. A
// moved-from bundle has given its mutex away and must be assigned to before further lookups.
LocalizationBundle::LocalizationBundle(const LocalizationBundle& other) = default;
LocalizationBundle& LocalizationBundle::operator=(const LocalizationBundle& other) = default;
LocalizationBundle::LocalizationBundle(LocalizationBundle&& other) noexcept = default;
LocalizationBundle& LocalizationBundle::operator=(LocalizationBundle&& other) noexcept = default;
LocalizationBundle::~LocalizationBundle() = default;

std::unique_ptr<BundleRange> LocalizationBundle::LoadIniFile(std::istream& in,
                                                             std::error_code& ec) {
  Table entries;
  try {
    boost::property_tree::ptree tree;
    boost::property_tree::ini_parser::read_ini(in, tree);
    for (const auto& child : tree) {
      entries.emplace(child.first, child.second.data());
    }
  } catch (...) {
    // A parse error leaves the map empty, and the caller gets a range already at its end, not a
    // null pointer.
    ec = make_error_code(L10nErrc::BundleLoadFailed);
  }
  return std::make_unique<DictionaryRange>(std::move(entries));
}

void LocalizationBundle::AddLocale(boost::string_view locale,
                                   const std::unique_ptr<BundleRange>& range,
                                   DuplicatePolicy policy) {
  const std::lock_guard<std::mutex> lock(*mutex);
  const auto stored = locales.find(std::string(locale));
  if (stored == locales.end()) {
    Table table;
    // For a new locale the policy plays no part: insert keeps the first text of a repeated id.
    for (; !range->atEnd(); range->advance()) {
      table.insert(range->current());
    }
    locales.emplace(std::string(locale), std::move(table));
    return;
  }
  Table& table = stored->second;
  for (; !range->atEnd(); range->advance()) {
    BundleEntry entry = range->current();
    // Inserts a copy, so that the text in `entry` is still whole for the replacement below.
    const auto inserted = table.insert(entry);
    if (!inserted.second && policy == ReplaceExisting) {
      inserted.first->second = std::move(entry.second);
    }
  }
}

void LocalizationBundle::AddLocaleReplaceExisting(boost::string_view locale,
                                                  const std::unique_ptr<BundleRange>& range) {
  AddLocale(locale, range, ReplaceExisting);
}

std::string LocalizationBundle::operator()(const std::string& id, boost::string_view locale,
                                           std::error_code& ec) {
  // Held across the loader call too, which keeps `stored` valid; a loader must not call back into
  // this bundle, as the mutex is not recursive.
  const std::lock_guard<std::mutex> lock(*mutex);
  const auto stored = locales.find(std::string(locale));
  if (stored != locales.end()) {
    const auto text = stored->second.find(id);
    if (text != stored->second.end()) {
      return text->second;
    }
  }
  std::string result = id;
  if (stored != locales.end()) {
    const std::unique_ptr<BundleRange> fetched = loader(id, locale, ec);
    if (ec) {
      return result;
    }
    // Set ahead and cleared on a match. Entries fetched without the id are kept anyway, and a null
    // range counts as no match.
    ec = make_error_code(L10nErrc::UnknownMessageId);
    if (StoreAll(fetched.get(), stored->second, id, result)) {
      ec.clear();
    }
    return result;
  }
  const std::unique_ptr<BundleRange> fetched = loader(id, locale, ec);
  if (ec || fetched == nullptr || fetched->atEnd()) {
    ec = make_error_code(L10nErrc::LocaleNotSupported);
    return result;
  }
  ec = make_error_code(L10nErrc::UnknownMessageId);
  Table table;
  if (StoreAll(fetched.get(), table, id, result)) {
    ec.clear();
  }
  locales.emplace(std::string(locale), std::move(table));
  return result;
}

namespace detail {

bool CopyStoredTemplate(const LocalizationBundle& bundle, const std::string& id,
                        const std::string& locale, TemplateBuffer& out) {
  const std::lock_guard<std::mutex> lock(*bundle.mutex);
  const auto stored = bundle.locales.find(locale);
  if (stored == bundle.locales.end()) {
    return false;
  }
  const auto text = stored->second.find(id);
  if (text == stored->second.end()) {
    return false;
  }
  const std::string& found = text->second;
  // Copied under the lock, so the caller can read the text after another thread changes the table.
  // A false return leaves `out` untouched.
  out.assign(found.data(), found.data() + found.size());
  return true;
}

}  // namespace detail
}  // namespace L10n
}  // namespace Kest
