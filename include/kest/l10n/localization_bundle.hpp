#pragma once

#include <kest/export.hpp>
#include <kest/l10n/ranges.hpp>

#include <boost/utility/string_view.hpp>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

namespace Kest {
namespace L10n {

// (message identifier, template text) pairs, as bundles take them in.
using BundleEntry = std::pair<const std::string, std::string>;
using BundleRange = ForwardRange<BundleEntry>;

// A bundle range that owns its entries, in byte-wise key order. Lives behind a
// `std::unique_ptr` and is neither copied nor moved.
struct KEST_API DictionaryRange : public BundleRange {
  explicit DictionaryRange(std::map<std::string, std::string>&& entries);
  DictionaryRange(const DictionaryRange&) = delete;
  DictionaryRange& operator=(const DictionaryRange&) = delete;

  BundleEntry current() override;
  void advance() override;
  bool atEnd() override;
  void rewind() override;

  std::map<std::string, std::string> dictionary;
  ContainerRange<std::map<std::string, std::string>> range;
};

// Per-locale message templates for a Localizer: tables added with `AddLocale` (typically
// from `LoadIniFile`) or fetched on demand through the host's loader. Its call operator
// has the shape of the Localizer's template callback, so a bundle can be that callback.
// Thread-safe: every call holds a mutex that copies of the bundle share, the loader call
// included, so a loader must not call the same bundle or a copy of it. Copying and
// assigning take no lock and must not overlap with other use of either bundle.
// A loader, or a range given to or fetched by the bundle, may replace the bundle's loader,
// tables or mutex, or assign the whole bundle, while the bundle calls it: the call keeps the
// mutex and loader it started with and stores each pair into the tables the bundle holds
// when that pair arrives. Pairs for a locale unknown when the call began are stored once the
// range is walked to its end, into the table the bundle holds then, by the rule of a known
// locale: none is lost to a table created meanwhile. It must not destroy the bundle. Their
// exceptions pass through; a range that throws adds nothing to a locale unknown at the start.
struct KEST_API LocalizationBundle {
  using Loader = std::function<std::unique_ptr<BundleRange>(
      boost::string_view id, boost::string_view locale, std::error_code& ec)>;

  // What `AddLocale` does with an identifier the table already holds; any value but
  // ReplaceExisting keeps the stored text.
  enum DuplicatePolicy : int { ReplaceExisting = 0, KeepExisting = 1 };

  // No tables; the loader yields nothing for any locale.
  LocalizationBundle();
  // No tables; `loader` answers what the tables cannot. An empty loader throws
  // `std::bad_function_call` when it is needed. A loader that returns no range yields
  // nothing.
  explicit LocalizationBundle(const Loader& loader);
  // Copies share the source's mutex but not its tables.
  LocalizationBundle(const LocalizationBundle& other);
  LocalizationBundle& operator=(const LocalizationBundle& other);
  // The source is left without tables, loader or mutex. A bundle without a mutex knows no
  // locale: it answers every identifier with itself and LocaleNotSupported (whatever `ec`
  // held), calls no loader, and `AddLocale` adds nothing to it.
  LocalizationBundle(LocalizationBundle&& other) noexcept;
  LocalizationBundle& operator=(LocalizationBundle&& other) noexcept;
  ~LocalizationBundle();

  // The root key=value entries of INI text (sections give their name with an empty text).
  // Malformed text sets L10nErrc::BundleLoadFailed and yields the entries read so far.
  static std::unique_ptr<BundleRange> LoadIniFile(std::istream& in, std::error_code& ec);

  // Adds the pairs of `range` (walked from its position to its end) to the table of
  // `locale`. A new table keeps the first text of a repeated identifier whatever the policy.
  // An empty `range` adds as one without pairs: a new locale gets an empty table. The range
  // must stay alive until the call returns.
  void AddLocale(boost::string_view locale, const std::unique_ptr<BundleRange>& range,
                 DuplicatePolicy policy);
  void AddLocaleReplaceExisting(boost::string_view locale,
                                const std::unique_ptr<BundleRange>& range);

  // The template of `id` in `locale`, else `id` itself with `ec` set: UnknownMessageId when
  // the locale is known but not the identifier, LocaleNotSupported when the loader yields
  // nothing for an unknown locale, or the loader's own code. Whatever the loader yields is
  // stored; the identifier found there clears `ec`.
  std::string operator()(const std::string& id, boost::string_view locale, std::error_code& ec);

  std::map<std::string, std::map<std::string, std::string>> locales;
  Loader loader;
  std::shared_ptr<std::mutex> mutex;
};

}  // namespace L10n
}  // namespace Kest
