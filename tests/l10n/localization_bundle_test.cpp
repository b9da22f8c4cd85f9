/*
 * Exercises the message bundle: INI text becomes a range of id and text pairs, ranges are added to
 * the table of a locale, and a lookup by id and locale falls back to a loader when the table has
 * no text. A lookup that finds nothing returns the id itself, so the tests read the result
 * together with the error code. Later tests let a loader or a range alter the bundle in the middle
 * of a call, or throw from it. They then check which pairs ended up in `locales` and that the
 * mutex can be taken again.
 */
#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/localization_bundle.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kest::L10n::BundleRange;
using Kest::L10n::DictionaryRange;
using Kest::L10n::L10nErrc;
using Kest::L10n::LocalizationBundle;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Reads from the current position and leaves the range at its end, so a caller must rewind before
// a second walk, or it gets an empty list.
Entries Walk(BundleRange& range) {
  Entries entries;
  for (; !range.atEnd(); range.advance()) {
    auto entry = range.current();
    entries.emplace_back(entry.first, entry.second);
  }
  return entries;
}

// The range keeps its own copy of the entries, so callers may pass a temporary list.
std::unique_ptr<BundleRange> RangeOf(const Entries& entries) {
  // A table walked in the given order, repeats included, as a loader may hand it over.
  struct ListRange : BundleRange {
    explicit ListRange(Entries items) : items(std::move(items)) {}
    // The position is not checked here, so callers must ask atEnd() first.
    Kest::L10n::BundleEntry current() override { return items[position]; }
    void advance() override { ++position; }
    bool atEnd() override { return position == items.size(); }
    void rewind() override { position = 0; }
    Entries items;
    std::size_t position = 0;
  };
  return std::make_unique<ListRange>(entries);
}

// The stream is gone when this returns, so the range has to hold everything it will yield by then.
std::unique_ptr<BundleRange> Ini(const std::string& text, std::error_code& ec) {
  std::istringstream in(text);
  return LocalizationBundle::LoadIniFile(in, ec);
}

TEST(LoadIniFile, TakesRootEntriesAndSectionNames) {
  std::error_code ec;
  const auto range = Ini("greeting=Hello\nfarewell = Bye\n[extra]\ninner=x\n", ec);
  EXPECT_FALSE(ec);
  // A section turns into an entry with its name and an empty text, and the keys inside it are
  // dropped. The entries come in key order, not in file order, and the blanks around '=' are no
  // part of key or text.
  const Entries expected = {{"extra", ""}, {"farewell", "Bye"}, {"greeting", "Hello"}};
  EXPECT_EQ(Walk(*range), expected);
  range->rewind();
  EXPECT_EQ(Walk(*range), expected);
}

TEST(LoadIniFile, MalformedTextGivesAnEmptyRangeAndCode6) {
  // An unclosed section, a repeated key and a line without a key. Each text starts with a good
  // line, so the empty range shows that entries read before the defect are not handed out. The
  // range itself is never null.
  for (const char* text : {"a=1\n[open\n", "a=1\na=2\n", "a=1\n=novalue\n"}) {
    std::error_code ec;
    const auto range = Ini(text, ec);
    EXPECT_EQ(ec, make_error_code(L10nErrc::BundleLoadFailed)) << text;
    EXPECT_TRUE(range->atEnd()) << text;
  }
}

TEST(LocalizationBundle, DefaultBundleKnowsNoLocale) {
  LocalizationBundle bundle;
  // The second call shows that a failed lookup does not make the locale known.
  for (int call = 0; call < 2; ++call) {
    std::error_code ec;
    EXPECT_EQ(bundle("msg.id", "de_DE", ec), "msg.id");
    EXPECT_EQ(ec, make_error_code(L10nErrc::LocaleNotSupported));
  }
  EXPECT_TRUE(bundle.locales.empty());
}

TEST(LocalizationBundle, AddLocaleDuplicatePolicies) {
  // The first AddLocale creates the locale, so the policy only matters for the second. A policy
  // value that is none of the enumerators acts like KeepExisting.
  const struct {
    LocalizationBundle::DuplicatePolicy policy;
    Entries second;
    const char* expected;
  } rows[] = {
      {LocalizationBundle::ReplaceExisting, {{"id", "second"}}, "second"},
      {LocalizationBundle::KeepExisting, {{"id", "second"}}, "first"},
      {static_cast<LocalizationBundle::DuplicatePolicy>(7), {{"id", "second"}}, "first"},
      // Repeats within one range: the last text wins when replacing.
      {LocalizationBundle::ReplaceExisting, {{"id", "a"}, {"id", "b"}}, "b"},
      {LocalizationBundle::KeepExisting, {{"id", "a"}, {"id", "b"}}, "first"},
  };
  for (const auto& row : rows) {
    LocalizationBundle bundle;
    bundle.AddLocale("fr", RangeOf({{"id", "first"}}), row.policy);
    bundle.AddLocale("fr", RangeOf(row.second), row.policy);
    std::error_code ec;
    EXPECT_EQ(bundle("id", "fr", ec), row.expected) << row.policy;
    EXPECT_FALSE(ec);
  }
}

TEST(LocalizationBundle, NewLocaleKeepsTheFirstOfRepeatedIds) {
  LocalizationBundle bundle;
  const auto range = RangeOf({{"id", "a"}, {"id", "b"}});
  // Into a new locale the first of the repeated ids wins even with this call. Into a stored locale
  // the same two pairs would end with "b", as the duplicate policy rows show.
  bundle.AddLocaleReplaceExisting("fr", range);
  EXPECT_TRUE(range->atEnd());
  std::error_code ec;
  EXPECT_EQ(bundle("id", "fr", ec), "a");
  // A range without pairs still creates the locale, which makes it known to later lookups.
  bundle.AddLocaleReplaceExisting("empty", RangeOf({}));
  EXPECT_EQ(bundle.locales.count("empty"), 1u);
}

// A loader that records its calls and answers from a fixed script.
struct ScriptedLoader {
  struct Call {
    std::string id;
    std::string locale;
  };
  // The bundle's Loader holds a copy of this object, so the list is shared to let the test see the
  // calls made on that copy. The other fields are plain copies and must be set before the Loader
  // is made.
  std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
  Entries entries;
  std::error_code failure;
  bool returnsNothing = false;

  std::unique_ptr<BundleRange> operator()(boost::string_view id, boost::string_view locale,
                                          std::error_code& ec) const {
    calls->push_back({std::string(id), std::string(locale)});
    // The code is set without suppressing the range, so a failing loader can still deliver pairs.
    // That is how a row checks that such pairs are not used.
    if (failure) {
      ec = failure;
    }
    return returnsNothing ? nullptr : RangeOf(entries);
  }
};

TEST(LocalizationBundle, LoaderFillsStoredLocale) {
  ScriptedLoader script;
  script.entries = {{"other", "new other"}, {"wanted", "Found"}};
  LocalizationBundle bundle{LocalizationBundle::Loader(script)};
  bundle.AddLocale("fr", RangeOf({{"other", "old other"}}), LocalizationBundle::KeepExisting);
  std::error_code ec;
  EXPECT_EQ(bundle("wanted", "fr", ec), "Found");
  EXPECT_FALSE(ec);
  ASSERT_EQ(script.calls->size(), 1u);
  EXPECT_EQ(script.calls->front().id, "wanted");
  EXPECT_EQ(script.calls->front().locale, "fr");
  // The locale was added with KeepExisting, but loaded pairs replace stored texts all the same.
  EXPECT_EQ(bundle.locales["fr"]["other"], "new other");
  // Now answered from the table.
  EXPECT_EQ(bundle("wanted", "fr", ec), "Found");
  EXPECT_EQ(script.calls->size(), 1u);
}

// One loader outcome. The four fields after the name set up the bundle and the loader, and the
// last two give the resulting code and whether "fr" is in the tables afterwards.
struct LoaderRow {
  const char* name;
  bool localeStored;
  Entries entries;
  std::error_code failure;
  bool returnsNothing;
  std::error_code expected;
  bool storesLocale;
};

TEST(LocalizationBundle, LoaderOutcomes) {
  const std::error_code loadFailed = make_error_code(L10nErrc::BundleLoadFailed);
  const std::error_code unknownId = make_error_code(L10nErrc::UnknownMessageId);
  const std::error_code notSupported = make_error_code(L10nErrc::LocaleNotSupported);
  // For a stored locale the loader's own code is passed on. For a new one, a failure, an empty
  // range and a null range all end as LocaleNotSupported and store nothing. Once a new locale
  // yields a pair it is stored, even if the wanted id is not among them, and the code is then
  // UnknownMessageId.
  const LoaderRow rows[] = {
      {"stored, loader fails", true, {}, loadFailed, false, loadFailed, true},
      {"stored, id missing", true, {{"x", "y"}}, {}, false, unknownId, true},
      {"stored, no range", true, {}, {}, true, unknownId, true},
      {"new, loader fails", false, {{"id", "t"}}, loadFailed, false, notSupported, false},
      {"new, nothing yielded", false, {}, {}, false, notSupported, false},
      {"new, no range", false, {}, {}, true, notSupported, false},
      {"new, id missing", false, {{"x", "y"}}, {}, false, unknownId, true},
  };
  for (const LoaderRow& row : rows) {
    ScriptedLoader script;
    script.entries = row.entries;
    script.failure = row.failure;
    script.returnsNothing = row.returnsNothing;
    LocalizationBundle bundle{LocalizationBundle::Loader(script)};
    if (row.localeStored) {
      // An empty range makes the locale known without any message, so the lookup has to go to the
      // loader.
      bundle.AddLocaleReplaceExisting("fr", RangeOf({}));
    }
    std::error_code ec;
    EXPECT_EQ(bundle("id", "fr", ec), "id") << row.name;
    EXPECT_EQ(ec, row.expected) << row.name;
    EXPECT_EQ(bundle.locales.count("fr"), row.storesLocale ? 1u : 0u) << row.name;
  }
}

TEST(LocalizationBundle, CodeAlreadySetCountsAsLoaderFailure) {
  LocalizationBundle bundle;
  bundle.AddLocaleReplaceExisting("fr", RangeOf({{"id", "text"}}));
  // A lookup that hits the table leaves the held code alone. One that misses keeps it too, instead
  // of reporting UnknownMessageId.
  std::error_code ec = std::make_error_code(std::errc::io_error);
  EXPECT_EQ(bundle("id", "fr", ec), "text");
  EXPECT_EQ(bundle("missing", "fr", ec), "missing");
  EXPECT_EQ(ec, std::make_error_code(std::errc::io_error));
}

TEST(LocalizationBundle, CopiesShareTheMutexNotTheTables) {
  LocalizationBundle bundle;
  // Copies hold the same mutex object, but adding a locale to one does not show in the other.
  LocalizationBundle copy(bundle);
  copy.AddLocaleReplaceExisting("fr", RangeOf({{"id", "text"}}));
  EXPECT_EQ(copy.mutex, bundle.mutex);
  EXPECT_TRUE(bundle.locales.empty());
  // Moving takes the mutex away and leaves the source with a null one and no tables. EmptyPointers
  // builds on that state.
  LocalizationBundle moved(std::move(copy));
  EXPECT_EQ(moved.mutex, bundle.mutex);
  EXPECT_EQ(copy.mutex, nullptr);
  EXPECT_TRUE(copy.locales.empty());
  std::error_code ec;
  EXPECT_EQ(moved("id", "fr", ec), "text");
}

TEST(LocalizationBundle, EmptyLoaderThrowsAndReleasesTheMutex) {
  LocalizationBundle bundle{LocalizationBundle::Loader()};
  std::error_code ec;
  EXPECT_THROW(bundle("id", "fr", ec), std::bad_function_call);
  // The unlock below pairs with this try_lock, so that the mutex is free when the bundle is
  // destroyed.
  EXPECT_TRUE(bundle.mutex->try_lock());
  bundle.mutex->unlock();
}

// What a loader or a range may do to the bundle that is calling it.
using BundleChange = void (*)(LocalizationBundle& bundle);

// Each change pulls away something a running call may be using: the function object being
// executed, the table being filled, or the bundle's whole state. A call therefore cannot rely on
// references into the bundle across a loader or range call.
const struct {
  const char* name;
  BundleChange change;
} kBundleChanges[] = {
    {"replaces the loader",
     [](LocalizationBundle& bundle) { bundle.loader = LocalizationBundle().loader; }},
    {"clears the tables", [](LocalizationBundle& bundle) { bundle.locales.clear(); }},
    {"replaces the whole bundle", [](LocalizationBundle& bundle) { bundle = LocalizationBundle(); }},
};

TEST(LocalizationBundle, ALoaderMayChangeTheBundleWhileItRuns) {
  for (const auto& row : kBundleChanges) {
    for (const bool localeStored : {true, false}) {
      const auto token = std::make_shared<Entries>(Entries{{"id", "text"}});
      LocalizationBundle bundle;
      // The loader captures the token by value and reads it after the change, which may have
      // overwritten `bundle.loader`. This works only if the bundle keeps the running function
      // alive until it returns.
      bundle.loader = [&bundle, token, change = row.change](boost::string_view,
                                                           boost::string_view, std::error_code&) {
        change(bundle);
        return RangeOf(*token);
      };
      if (localeStored) {
        bundle.AddLocaleReplaceExisting("fr", RangeOf({{"other", "o"}}));
      }
      std::error_code ec;
      EXPECT_EQ(bundle("id", "fr", ec), "text") << row.name;
      EXPECT_FALSE(ec) << row.name;
      // The loader's pairs land in the tables the bundle holds once the loader returned.
      EXPECT_EQ(bundle.locales["fr"]["id"], "text") << row.name;
      // An assertion and not an expectation, because the next line dereferences the pointer.
      ASSERT_TRUE(bundle.mutex) << row.name;
      EXPECT_TRUE(bundle.mutex->try_lock()) << row.name;
      bundle.mutex->unlock();
    }
  }
}

TEST(LocalizationBundle, ARangeMayChangeTheBundleWhileItIsAdded) {
  // A range of two pairs whose first `current()` changes the bundle.
  struct ChangingRange : BundleRange {
    ChangingRange(LocalizationBundle& bundle, BundleChange change)
        : bundle(bundle), change(change) {}
    Kest::L10n::BundleEntry current() override {
      // The change runs before the first pair is returned, so both pairs reach the bundle after
      // it.
      if (position == 0) {
        change(bundle);
      }
      return {position == 0 ? "a" : "b", "t"};
    }
    void advance() override { ++position; }
    bool atEnd() override { return position == 2; }
    void rewind() override { position = 0; }
    LocalizationBundle& bundle;
    BundleChange change;
    int position = 0;
  };
  for (const auto& row : kBundleChanges) {
    for (const bool localeStored : {true, false}) {
      LocalizationBundle bundle;
      if (localeStored) {
        bundle.AddLocaleReplaceExisting("fr", RangeOf({{"old", "o"}}));
      }
      const std::unique_ptr<BundleRange> range = std::make_unique<ChangingRange>(bundle, row.change);
      bundle.AddLocaleReplaceExisting("fr", range);
      EXPECT_TRUE(range->atEnd()) << row.name;
      // "b" is read one step after the change, so finding it here shows that the walk went on into
      // the tables the bundle holds now.
      EXPECT_EQ(bundle.locales["fr"].count("b"), 1u) << row.name;
      ASSERT_TRUE(bundle.mutex) << row.name;
      EXPECT_TRUE(bundle.mutex->try_lock()) << row.name;
      bundle.mutex->unlock();
    }
  }
}

// What a loader or a range does to the "de" table while the bundle loads into it.
using TableChange = void (*)(LocalizationBundle& bundle);

// Walks `entries`; its first `current()` runs `change` (when set), the one at `throwAt`
// throws.
struct ChangingListRange : BundleRange {
  ChangingListRange(LocalizationBundle& bundle, Entries entries, TableChange change,
                    std::size_t throwAt)
      : bundle(bundle), entries(std::move(entries)), change(change), throwAt(throwAt) {}
  Kest::L10n::BundleEntry current() override {
    // Runs ahead of the throw check and of the first returned pair, so a table made by the change
    // exists before anything is stored from this range.
    if (position == 0 && change != nullptr) {
      change(bundle);
    }
    if (position == throwAt) {
      throw std::runtime_error("range failed");
    }
    return entries[position];
  }
  void advance() override { ++position; }
  bool atEnd() override { return position == entries.size(); }
  void rewind() override { position = 0; }
  LocalizationBundle& bundle;
  Entries entries;
  TableChange change;
  // A position past the end of the list means that no call throws.
  std::size_t throwAt;
  std::size_t position = 0;
};

// Two pairs are loaded into "de", which does not exist at the start but may be created by the
// loader or by the range on the way. The pairs must join that table and not overwrite it. If the
// range throws, the pairs read so far must not show up.
TEST(LocalizationBundle, PairsSurviveALocaleCreatedWhileTheyLoad) {
  using Table = std::map<std::string, std::string>;
  // Fetch gets its range from the loader during a lookup. The other two hand it to AddLocale with
  // the matching duplicate policy.
  enum Call { Fetch, AddReplacing, AddKeeping };
  const TableChange none = nullptr;
  const TableChange other = [](LocalizationBundle& b) { b.locales["de"]["zz"] = "q"; };
  // Collides with the loaded "m1", so the outcome depends on who wins: a fetch and a replacing add
  // end with "t1", a keeping add with "old".
  const TableChange older = [](LocalizationBundle& b) { b.locales["de"]["m1"] = "old"; };
  // operator[] alone is enough to create the empty table.
  const TableChange empty = [](LocalizationBundle& b) { b.locales["de"]; };
  // Larger than any position in the two-pair list, and also the mark for rows that do not throw.
  const std::size_t never = 99;
  // Throwing at position 1 means that "m1" was already read. With nothing created, "de" must still
  // be absent afterwards. With a table created by the loader, only its own "zz" may be left.
  const struct {
    const char* name;
    Call call;
    TableChange byLoader;
    TableChange byRange;
    std::size_t throwAt;
    bool stored;
    Table expected;
  } rows[] = {
      {"fetch, nothing created", Fetch, none, none, never, true, {{"m1", "t1"}, {"m2", "t2"}}},
      {"fetch, loader creates", Fetch, other, none, never, true,
       {{"m1", "t1"}, {"m2", "t2"}, {"zz", "q"}}},
      {"fetch, range creates", Fetch, none, other, never, true,
       {{"m1", "t1"}, {"m2", "t2"}, {"zz", "q"}}},
      {"fetch, loaded text replaces", Fetch, older, none, never, true,
       {{"m1", "t1"}, {"m2", "t2"}}},
      {"fetch, empty table created", Fetch, empty, none, never, true,
       {{"m1", "t1"}, {"m2", "t2"}}},
      {"fetch, range throws", Fetch, none, none, 1, false, {}},
      {"fetch, loader creates, range throws", Fetch, other, none, 1, true, {{"zz", "q"}}},
      {"add, nothing created", AddReplacing, none, none, never, true,
       {{"m1", "t1"}, {"m2", "t2"}}},
      {"add, range creates", AddReplacing, none, other, never, true,
       {{"m1", "t1"}, {"m2", "t2"}, {"zz", "q"}}},
      {"add replacing, older text", AddReplacing, none, older, never, true,
       {{"m1", "t1"}, {"m2", "t2"}}},
      {"add keeping, older text", AddKeeping, none, older, never, true,
       {{"m1", "old"}, {"m2", "t2"}}},
      {"add, empty table created", AddKeeping, none, empty, never, true,
       {{"m1", "t1"}, {"m2", "t2"}}},
      {"add, range throws", AddReplacing, none, none, 1, false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LocalizationBundle bundle;
    const Entries entries = {{"m1", "t1"}, {"m2", "t2"}};
    const bool throws = row.throwAt != never;
    if (row.call == Fetch) {
      bundle.loader = [&bundle, &row, &entries](boost::string_view, boost::string_view,
                                                std::error_code&) {
        // This change runs before the range exists, whereas the one given to the range runs when
        // the first pair is read.
        if (row.byLoader != nullptr) {
          row.byLoader(bundle);
        }
        return std::make_unique<ChangingListRange>(bundle, entries, row.byRange, row.throwAt);
      };
      std::error_code ec;
      if (throws) {
        EXPECT_THROW(bundle("m1", "de", ec), std::runtime_error);
      } else {
        EXPECT_EQ(bundle("m1", "de", ec), "t1");
        EXPECT_FALSE(ec);
      }
    } else {
      const std::unique_ptr<BundleRange> range =
          std::make_unique<ChangingListRange>(bundle, entries, row.byRange, row.throwAt);
      const auto policy = row.call == AddReplacing ? LocalizationBundle::ReplaceExisting
                                                   : LocalizationBundle::KeepExisting;
      if (throws) {
        EXPECT_THROW(bundle.AddLocale("de", range, policy), std::runtime_error);
      } else {
        bundle.AddLocale("de", range, policy);
      }
    }
    // count() and at() do not create the locale, as operator[] would, so an absent table stays
    // visible as absent.
    ASSERT_EQ(bundle.locales.count("de"), row.stored ? 1u : 0u);
    if (row.stored) {
      EXPECT_EQ(bundle.locales.at("de"), row.expected);
    }
    EXPECT_TRUE(bundle.mutex->try_lock());
    bundle.mutex->unlock();
  }
}

TEST(LocalizationBundle, EmptyPointers) {
  // An absent range adds like an empty one.
  LocalizationBundle bundle;
  bundle.AddLocaleReplaceExisting("fr", RangeOf({{"id", "text"}}));
  // Adding null to the stored "fr" changes nothing, while the first null for "de" creates an empty
  // locale.
  for (const auto policy : {LocalizationBundle::ReplaceExisting, LocalizationBundle::KeepExisting}) {
    bundle.AddLocale("fr", nullptr, policy);
    bundle.AddLocale("de", nullptr, policy);
  }
  EXPECT_EQ(bundle.locales["fr"], (std::map<std::string, std::string>{{"id", "text"}}));
  // at() throws for an absent locale, so this line also checks that "de" was created.
  EXPECT_TRUE(bundle.locales.at("de").empty());

  // A bundle without a mutex (moved from) knows no locale and takes none.
  LocalizationBundle moved(std::move(bundle));
  const struct {
    const char* name;
    std::error_code held;
  } rows[] = {{"clear code", {}}, {"code held", std::make_error_code(std::errc::io_error)}};
  // Without a mutex a held code is overwritten with LocaleNotSupported, whereas a bundle that has
  // one leaves it in place.
  for (const auto& row : rows) {
    std::error_code ec = row.held;
    EXPECT_EQ(bundle("id", "fr", ec), "id") << row.name;
    EXPECT_EQ(ec, make_error_code(L10nErrc::LocaleNotSupported)) << row.name;
  }
  // The add is dropped without an error.
  bundle.AddLocaleReplaceExisting("fr", RangeOf({{"id", "text"}}));
  EXPECT_TRUE(bundle.locales.empty());
  bundle.mutex = nullptr;
  // The text is written past AddLocale, so the miss below can only come from the null mutex and
  // not from an empty table.
  bundle.locales["fr"]["id"] = "text";
  std::error_code ec;
  EXPECT_EQ(bundle("id", "fr", ec), "id");
}

TEST(Ranges, DictionaryRangeWalksInKeyOrder) {
  // The pairs are given as b, a and come back as a, b.
  DictionaryRange range({{"b", "2"}, {"a", "1"}});
  EXPECT_EQ(Walk(range), (Entries{{"a", "1"}, {"b", "2"}}));
  range.rewind();
  EXPECT_EQ(Walk(range).size(), 2u);
}

}  // namespace
