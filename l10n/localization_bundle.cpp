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

bool Exhausted(BundleRange* range) { return range == nullptr || range->atEnd(); }

// Stores one text; an older one for the same key gives way only when `replace` is set.
void Put(Table& table, const std::string& key, std::string&& text, bool replace) {
  const auto stored = table.try_emplace(key, std::move(text));
  if (!stored.second && replace) {
    stored.first->second = std::move(text);
  }
}

// Walks `range` (which may be absent) to its end into the table that `tableOf` gives, every
// text replacing an older one; true when `id` was among the keys, its text then in `found`.
template <class TableOf>
bool StoreAll(BundleRange* range, const TableOf& tableOf, const std::string& id,
              std::string& found) {
  bool matched = false;
  for (; !Exhausted(range); range->advance()) {
    BundleEntry entry = range->current();
    if (entry.first == id) {
      found = entry.second;
      matched = true;
    }
    Put(tableOf(), entry.first, std::move(entry.second), true);
  }
  return matched;
}

// Puts the pairs collected for a locale that was unknown when the call began into its
// table as it stands now: the call-outs may have created it meanwhile.
void MergeCollected(Table& target, Table&& collected, bool replace) {
  if (target.empty()) {
    target = std::move(collected);
    return;
  }
  for (auto& entry : collected) {
    Put(target, entry.first, std::move(entry.second), replace);
  }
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
  // Held by the call: the range may replace the bundle's mutex.
  const std::shared_ptr<std::mutex> held = mutex;
  if (held == nullptr) {
    return;
  }
  const std::lock_guard<std::mutex> lock(*held);
  BundleRange* const walked = range.get();
  const std::string name(locale);
  if (locales.find(name) == locales.end()) {
    Table table;
    for (; !Exhausted(walked); walked->advance()) {
      table.insert(walked->current());
    }
    MergeCollected(locales[name], std::move(table), policy == ReplaceExisting);
    return;
  }
  for (; !Exhausted(walked); walked->advance()) {
    BundleEntry entry = walked->current();
    // Found again for each pair: the range may have reached the tables.
    Put(locales[name], entry.first, std::move(entry.second), policy == ReplaceExisting);
  }
}

void LocalizationBundle::AddLocaleReplaceExisting(boost::string_view locale,
                                                  const std::unique_ptr<BundleRange>& range) {
  AddLocale(locale, range, ReplaceExisting);
}

std::string LocalizationBundle::operator()(const std::string& id, boost::string_view locale,
                                           std::error_code& ec) {
  // Held by the call: the loader may replace the bundle's mutex, loader or tables.
  const std::shared_ptr<std::mutex> held = mutex;
  if (held == nullptr) {
    ec = make_error_code(L10nErrc::LocaleNotSupported);
    return id;
  }
  const std::lock_guard<std::mutex> lock(*held);
  const std::string name(locale);
  const auto stored = locales.find(name);
  const bool known = stored != locales.end();
  if (known) {
    const auto text = stored->second.find(id);
    if (text != stored->second.end()) {
      return text->second;
    }
  }
  std::string result = id;
  const Loader running = loader;
  const std::unique_ptr<BundleRange> fetched = running(id, locale, ec);
  if (known && ec) {
    return result;
  }
  if (!known && (ec || Exhausted(fetched.get()))) {
    ec = make_error_code(L10nErrc::LocaleNotSupported);
    return result;
  }
  ec = make_error_code(L10nErrc::UnknownMessageId);
  bool matched = false;
  if (known) {
    // The table is found again for each pair: the loader and its range may have reached
    // the tables.
    matched = StoreAll(fetched.get(), [this, &name]() -> Table& { return locales[name]; }, id,
                       result);
  } else {
    Table table;
    matched = StoreAll(fetched.get(), [&table]() -> Table& { return table; }, id, result);
    MergeCollected(locales[name], std::move(table), true);
  }
  if (matched) {
    ec.clear();
  }
  return result;
}

namespace detail {

bool CopyStoredTemplate(const LocalizationBundle& bundle, const std::string& id,
                        const std::string& locale, TemplateBuffer& out) {
  if (bundle.mutex == nullptr) {
    return false;
  }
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
  out.assign(found.data(), found.data() + found.size());
  return true;
}

}  // namespace detail
}  // namespace L10n
}  // namespace Kest
