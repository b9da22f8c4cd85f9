/*
 * These tests drive Localizer from both ends: the call operators that turn single numbers and
 * dates into text, and formatString, which picks a template for a message, substitutes its
 * arguments and reports through an error_code. RecordingLogger stands in for the log, and
 * TemplateLocalizer and a LocalizationBundle take turns as template source. Most cases are table
 * rows that pair the expected text with the expected code, because a failed call still returns
 * usable text. The code is passed by reference and a successful call leaves an old value in place,
 * so the row loops declare a fresh one for each row.
 */
#include <kest/foundation/format.hpp>
#include <kest/l10n/l10n_category.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localization_bundle.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/message_builders.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Kest::L10n::ArgumentFormatter;
using Kest::L10n::DateTimeFormat;
using Kest::L10n::LocaleSpec;
using Kest::L10n::Localizer;

// A text that does not parse is recorded as a failure but does not stop the test, so the caller
// then goes on with whatever Create left in the value.
Kest::DateTime At(const std::string& text) {
  Kest::DateTime value;
  EXPECT_TRUE(Kest::DateTime::Create(text, value)) << text;
  return value;
}

TEST(Localizer, DefaultFormatters) {
  const Localizer localizer;
  const LocaleSpec spec;
  std::error_code ec;
  EXPECT_EQ(localizer(-42LL, spec, ec), "-42");
  EXPECT_EQ(localizer(LLONG_MIN, spec, ec), "-9223372036854775808");
  EXPECT_EQ(localizer(LLONG_MAX, spec, ec), "9223372036854775807");
  // The default double formatter writes six decimals whatever precision is asked for: 1 here and 9
  // in the next call.
  EXPECT_EQ(localizer(2.5, 1, spec, ec), "2.500000");
  // The value rounds to zero at six decimals, but the sign stays.
  EXPECT_EQ(localizer(-0.0000004, 9, spec, ec), "-0.000000");
  // 1e300 has 301 digits before the point; the point and six decimals add the other 7. The text is
  // far longer than for everyday numbers, so a small fixed buffer would not hold it.
  EXPECT_EQ(localizer(1e300, 2, spec, ec).size(), 301u + 7u);
  const Kest::DateTime when = At("2024-02-29T23:59:58.123Z");
  // A predefined format and a custom pattern give the same text, since the default date formatter
  // returns the date's own ISO form and ignores the format.
  for (const DateTimeFormat& format :
       {DateTimeFormat(DateTimeFormat::SHORT_DATE), DateTimeFormat(std::string("yyyy"))}) {
    EXPECT_EQ(localizer(when, format, spec, ec), "2024-02-29T23:59:58.123Z");
  }
  EXPECT_FALSE(ec);
}

// Each replacement formatter returns something built from the parameters it received, so the
// results show what the Localizer passed on and not how a value is rendered.
TEST(Localizer, ValueOperatorsHandTheFormatLocalesAndZoneOn) {
  std::vector<std::string> seen;
  ArgumentFormatter formatter;
  formatter.integerFormatter = [&](long long value, const Kest::L10n::LanguagePreference& locales,
                                   std::error_code& ec) {
    seen.push_back(locales.front());
    // The formatter sets a code and still returns text; the caller has to receive both.
    ec = make_error_code(Kest::L10n::L10nErrc::FormatLocaleNotSupported);
    return std::to_string(value) + "!";
  };
  formatter.doubleFormatter = [&](double, long long precision,
                                  const Kest::L10n::LanguagePreference&,
                                  std::error_code&) { return std::to_string(precision); };
  formatter.dateTimeFormatter = [&](const Kest::DateTime&, DateTimeFormat format,
                                    const Kest::L10n::TimezoneSpec& zone,
                                    const Kest::L10n::LanguagePreference&, std::error_code&) {
    return format.name() + "@" + zone.timeZone();
  };
  const Localizer localizer({"de_DE"}, &Kest::L10n::DefaultMessageTemplateCb, formatter);
  const LocaleSpec spec({"de"}, {"fr-ch"}, Kest::L10n::TimezoneSpec("Europe/Zurich"));
  std::error_code ec;
  EXPECT_EQ(localizer(7LL, spec, ec), "7!");
  // The spec names "de" as language and "fr-ch" as format locale. Formatters get the second list,
  // so number style can differ from the language of the message.
  EXPECT_EQ(seen, std::vector<std::string>{"fr-ch"});
  EXPECT_EQ(ec, make_error_code(Kest::L10n::L10nErrc::FormatLocaleNotSupported));
  // The code still holds the integer formatter's error here, and the remaining two formatters run
  // all the same.
  EXPECT_EQ(localizer(1.0, 4, spec, ec), "4");
  EXPECT_EQ(localizer(Kest::DateTime(), DateTimeFormat(DateTimeFormat::LONG_TIME), spec, ec),
            "LONG_TIME@Europe/Zurich");
}

// A Localizer counts as empty as soon as one part is lacking: the locale list, the template source
// or, as tried here, the double formatter. The default constructed one has them all.
TEST(Localizer, Empty) {
  const ArgumentFormatter full{&Kest::L10n::DefaultIntegerFormatter,
                               &Kest::L10n::DefaultDoubleFormatter,
                               &Kest::L10n::DefaultDateTimeFormatter};
  const Kest::L10n::MessageTemplateCb source = &Kest::L10n::DefaultMessageTemplateCb;
  ArgumentFormatter noDouble = full;
  noDouble.doubleFormatter = nullptr;
  EXPECT_FALSE(Localizer().empty());
  EXPECT_FALSE(Localizer({"en_US"}, source, full).empty());
  EXPECT_TRUE(Localizer({}, source, full).empty());
  EXPECT_TRUE(Localizer({"en_US"}, nullptr, full).empty());
  EXPECT_TRUE(Localizer({"en_US"}, source, noDouble).empty());
  Localizer source2;
  const Localizer target(std::move(source2));
  // Reading the source after the move is intended: moving must leave it empty, not half filled.
  EXPECT_TRUE(source2.empty());
  EXPECT_FALSE(target.empty());
}

}  // namespace

namespace {

using Kest::MsgArgument;
using Kest::NamedMessageBuilder;
using Kest::PositionalMessageBuilder;
using Kest::L10n::L10nErrc;

// A logger that keeps every entry it is given.
class RecordingLogger : public Kest::Log::Logger {
 public:
  // With false, CreateRecord declines records of every level, not just debug ones.
  explicit RecordingLogger(bool debugLogged = true) : debugLogged_(debugLogged) {}

  // The level is noted before the decision, so a declined record still counts in levels while
  // entries stays untouched. Tests use this to tell "never asked" from "asked and declined".
  std::unique_ptr<Kest::Log::LogRecord> CreateRecord(Kest::Log::SeverityLevel level) override {
    levels.push_back(level);
    if (!debugLogged_) {
      return nullptr;
    }
    entries.emplace_back();
    // The record writes into the slot just added, so entries must not be cleared while a record is
    // alive, and the logger must outlive its records.
    return std::make_unique<Record>(entries.back());
  }

  std::vector<Kest::Log::SeverityLevel> levels;
  // A list, because each Record keeps a reference to its string; a vector would move the strings
  // when it grows and leave that reference dangling.
  std::list<std::string> entries;

 private:
  class Record : public Kest::Log::LogRecord {
   public:
    explicit Record(std::string& target) : target_(target) {}
    std::ostream& stream() override { return out_; }
    // The text reaches entries only here. Until the record is destroyed its entry is an empty
    // string.
    ~Record() override { target_ = out_.str(); }

   private:
    std::string& target_;
    std::ostringstream out_;
  };

  bool debugLogged_;
};

using Templates = std::map<std::string, std::map<std::string, std::string>>;

// A Localizer over fixed templates: unknown locales answer code 1, unknown ids code 5.
Localizer TemplateLocalizer(const std::vector<std::string>& locales, const Templates& templates,
                            std::shared_ptr<Kest::Log::Logger> logger = nullptr) {
  // The lambda owns a copy of the templates, so the Localizer can outlive the map it was built
  // from. Both failures return the id as text, and a hit leaves the code alone.
  const Kest::L10n::MessageTemplateCb source =
      [templates](const std::string& id, boost::string_view locale, std::error_code& ec) {
        const auto table = templates.find(std::string(locale));
        if (table == templates.end()) {
          ec = L10nErrc::LocaleNotSupported;
          return id;
        }
        const auto text = table->second.find(id);
        if (text == table->second.end()) {
          ec = L10nErrc::UnknownMessageId;
          return id;
        }
        return text->second;
      };
  const ArgumentFormatter formatter{&Kest::L10n::DefaultIntegerFormatter,
                                    &Kest::L10n::DefaultDoubleFormatter,
                                    &Kest::L10n::DefaultDateTimeFormatter};
  return Localizer(locales, source, formatter, Kest::L10n::LocalizerSpec{std::move(logger)});
}

// Takes a comma separated list such as "ja,ko". Format locale and time zone are fixed, so rows
// differ in language only.
LocaleSpec SpecFor(const std::string& languages) {
  std::error_code ec;
  LocaleSpec spec(Kest::L10n::LocaleHelpers::MakeLanguagePreference(languages, ec), {"c"},
                  Kest::L10n::TimezoneSpec("Etc/UTC"));
  EXPECT_FALSE(ec) << languages;
  return spec;
}

// Lets the expected codes in a table mix format errors with L10nErrc values, which convert by
// themselves.
std::error_code FormatCode(Kest::FormatError code) { return make_error_code(code); }

struct NamedRow {
  const char* tmpl;
  std::vector<std::pair<const char*, const char*>> args;
  const char* expected;
  std::error_code code;
};

TEST(FormatString, NamedSubstitution) {
  // Doubled braces give one literal brace. A name runs to the next closing brace or to the end of
  // the template, so "{sum" still finds "sum", and a lone closing brace opens a name too: "}tail"
  // becomes "T". Names are matched exactly, with blanks, colons and inner braces. An unknown name
  // leaves its placeholder in the text. In the row with three "{}" and two arguments, the text
  // ends after "ab" and the code for too many specifiers is reported instead of the one for an
  // empty name.
  const NamedRow rows[] = {
      {"Hello {user}!", {{"user", "Ann"}}, "Hello Ann!", {}},
      {"{{user}}", {{"user", "Ann"}}, "{user}", {}},
      {"{a}{b}{a}", {{"a", "1"}, {"b", "2"}}, "121", {}},
      {"Total: {sum", {{"sum", "5"}}, "Total: 5", {}},
      {"lone }tail", {{"tail", "T"}}, "lone T", {}},
      {"{a:b} {x{y}", {{"a:b", "colon"}, {"x{y", "brace"}}, "colon brace", {}},
      {"{ user}",
       {{"user", "Ann"}},
       "{ user}",
       FormatCode(Kest::FormatError::NamedArgumentNotFound)},
      {"Hi {nobody}",
       {{"user", "Ann"}},
       "Hi {nobody}",
       FormatCode(Kest::FormatError::NamedArgumentNotFound)},
      // An empty placeholder switches to positional formatting in numeric name order.
      {"{} then {}",
       {{"2", "two"}, {"10", "ten"}},
       "two then ten",
       FormatCode(Kest::FormatError::EmptyNamedSpecifier)},
      {"{} {} {}",
       {{"2", "two"}, {"x", "ex"}, {"-1", "minus"}},
       "minus two ex",
       FormatCode(Kest::FormatError::EmptyNamedSpecifier)},
      {"{}{}{}",
       {{"1", "a"}, {"2", "b"}},
       "ab",
       FormatCode(Kest::FormatError::MoreSpecifiersThanExpected)},
      // Argument texts are never expanded again.
      {"{a}", {{"a", "{b}"}, {"b", "no"}}, "{b}", {}},
      {"", {{"a", "1"}}, "", L10nErrc::NoTemplateSource},
  };
  const Localizer localizer;
  const LocaleSpec spec;
  for (const NamedRow& row : rows) {
    NamedMessageBuilder message("msg.id", row.tmpl);
    for (const auto& arg : row.args) {
      message.put(arg.first, std::string(arg.second));
    }
    std::error_code ec;
    EXPECT_EQ(localizer.formatString(message, spec, ec), row.expected) << row.tmpl;
    EXPECT_EQ(ec, row.code) << row.tmpl;
  }
}

TEST(FormatString, PositionalSubstitution) {
  const Localizer localizer;
  const LocaleSpec spec;
  const std::error_code moreSpecifiers = FormatCode(Kest::FormatError::MoreSpecifiersThanExpected);
  // The arguments are 7, 2.5 and the text "{}", which is inserted as it is and not read as a
  // placeholder. An index past the last argument ends the output at that point: "a {1} b {5} c"
  // gives "a 7 b " and drops the rest, unlike an unknown name, which stays visible. Width 5 pads
  // on the left and -3 on the right, while "{1:05d}" yields a bare 7 without zeros.
  const struct {
    const char* tmpl;
    const char* expected;
    std::error_code code;
  } rows[] = {
      {"{2} before {1}", "2.500000 before 7", {}},
      {"{}, {}, {}", "7, 2.500000, {}", {}},
      {"{4}", "", moreSpecifiers},
      {"a {1} b {5} c", "a 7 b ", moreSpecifiers},
      {"{1:5s}|{1:-3s}|{1:05d}", "    7|7  |7", {}},
  };
  for (const auto& row : rows) {
    const PositionalMessageBuilder message(
        "msg.id", row.tmpl, {MsgArgument(7LL), MsgArgument(2.5), MsgArgument(std::string("{}"))});
    std::error_code ec;
    EXPECT_EQ(localizer.formatString(message, spec, ec), row.expected) << row.tmpl;
    EXPECT_EQ(ec, row.code) << row.tmpl;
  }
}

TEST(FormatString, ManyPositionalArguments) {
  std::vector<MsgArgument> arguments;
  std::string tmpl;
  std::string expected;
  // Arguments are added in ascending order while the template names them in descending order. The
  // first pass adds 10 and "{40}," and expects "400,"; the last adds 400 and "{1}," and expects
  // "10,". Swapped or misread two-digit indexes would show up at once.
  for (long long i = 1; i <= 40; ++i) {
    arguments.emplace_back(i * 10);
    tmpl += "{" + std::to_string(41 - i) + "},";
    expected += std::to_string((41 - i) * 10) + ",";
  }
  std::error_code ec;
  EXPECT_EQ(
      Localizer().formatString(PositionalMessageBuilder("id", tmpl, arguments), LocaleSpec(), ec),
      expected);
  EXPECT_FALSE(ec);
}

TEST(FormatString, TemplateChoice) {
  const Templates templates = {{"fr_FR", {{"greet", "Bonjour {1}"}}},
                               {"en_US", {{"greet", "Hello from source {1}"}}}};
  const Localizer localizer = TemplateLocalizer({"fr_FR", "en_US"}, templates);
  const PositionalMessageBuilder own("greet", "Hi {1}", {MsgArgument(std::string("Ann"))});
  const PositionalMessageBuilder bare("greet", "", {MsgArgument(std::string("Ann"))});
  const PositionalMessageBuilder unknown("nope", "", {});
  const std::error_code notSupported = L10nErrc::LocaleNotSupported;
  // A supported language takes its template from the source, except that for English the message's
  // own template wins and the source is used only when that is empty. With no matching locale the
  // same English choice is made, but the code still says LocaleNotSupported, so callers get
  // readable text together with the error. An id without a template comes back as the text.
  const struct {
    const char* name;
    // A reference, so the messages must outlive the table.
    const PositionalMessageBuilder& message;
    const char* languages;
    const char* expected;
    std::error_code code;
  } rows[] = {
      {"source language", own, "fr-fr", "Bonjour Ann", {}},
      {"own English template", own, "en-us", "Hi Ann", {}},
      {"English from the source", bare, "en-US", "Hello from source Ann", {}},
      {"no locale: own template", own, "ja", "Hi Ann", notSupported},
      {"no locale: source's English", bare, "ja", "Hello from source Ann", notSupported},
      {"unknown id", unknown, "fr", "nope", L10nErrc::UnknownMessageId},
  };
  for (const auto& row : rows) {
    std::error_code ec;
    EXPECT_EQ(localizer.formatString(row.message, SpecFor(row.languages), ec), row.expected)
        << row.name;
    EXPECT_EQ(ec, row.code) << row.name;
  }
}

TEST(FormatString, DefaultLocalizerUsesTheMessagesOwnTemplate) {
  const auto logger = std::make_shared<RecordingLogger>();
  const Localizer localizer({"en_US"}, &Kest::L10n::DefaultMessageTemplateCb,
                            Localizer().argumentFormatter(), Kest::L10n::LocalizerSpec{logger});
  NamedMessageBuilder own("id", "Count: {n}");
  own.put("n", 3LL);
  std::error_code ec;
  EXPECT_EQ(localizer.formatString(own, LocaleSpec(), ec), "Count: 3");
  EXPECT_FALSE(ec);
  // Neither the message nor the default source has a template here, which gives empty text and a
  // code, not the id.
  EXPECT_EQ(localizer.formatString(NamedMessageBuilder("id"), LocaleSpec(), ec), "");
  EXPECT_EQ(ec, L10nErrc::NoTemplateSource);
  // A code left by an earlier message does not end this one early.
  EXPECT_EQ(localizer.formatString(own, LocaleSpec(), ec), "Count: 3");
  // The successful call did not reset the code. A caller who wants to judge one message alone must
  // clear it first.
  EXPECT_EQ(ec, L10nErrc::NoTemplateSource);
  // The logger accepts records, so an empty list means that nothing was logged, not even for the
  // message without a template.
  EXPECT_TRUE(logger->entries.empty());
}

TEST(FormatString, LogsFailuresOnce) {
  const auto logger = std::make_shared<RecordingLogger>();
  const Templates templates = {{"de_DE", {{"known", "{missing}"}}}, {"en_US", {{"known", "fine"}}}};
  // The source holds en_US templates although en_US is not among the available locales, and fr_FR
  // is available without templates. So "ja" matches no locale, yet "known" can still fall back to
  // English.
  const Localizer localizer = TemplateLocalizer({"de_DE", "fr_FR"}, templates, logger);
  // Each row must leave exactly one entry. In the second row both the locale lookup and the id
  // lookup fail, and only the later failure is written, with an empty locale. The newline in its
  // id appears as \x0a, which keeps the entry on one line.
  const struct {
    const char* name;
    const char* id;
    const char* languages;
    const char* entry;
  } rows[] = {
      {"no locale", "known", "ja",
       "(L10n)LocaleNotSupported: id=known;requested=ja;available=de_DE,fr_FR"},
      {"no locale, then unknown id", "x\ny", "ja,ko",
       "(L10n)MsgExtractor failed for id:x\\x0ay,locale:,error:Kest Localization Error:5(Unknown "
       "message ID)"},
      {"named argument missing", "known", "de-de",
       "(L10n)MsgExtractor failed for id:known,locale:de_DE,error:Kest Format Error:1(Named "
       "argument not found.)"},
  };
  for (const auto& row : rows) {
    logger->entries.clear();
    std::error_code ec;
    localizer.formatString(NamedMessageBuilder(row.id), SpecFor(row.languages), ec);
    // An assertion that stops the test, because front() on an empty list is undefined.
    ASSERT_EQ(logger->entries.size(), 1u) << row.name;
    EXPECT_EQ(logger->entries.front(), row.entry) << row.name;
  }
  // levels is not cleared between rows, so this is the level of the first record of the first row.
  EXPECT_EQ(logger->levels.front(), Kest::Log::Debug);

  // This logger returns no record. It must be asked once, the null must be coped with, and the
  // text must come out as usual.
  const auto silent = std::make_shared<RecordingLogger>(false);
  const Localizer quiet = TemplateLocalizer({"de_DE"}, templates, silent);
  std::error_code ec;
  EXPECT_EQ(quiet.formatString(NamedMessageBuilder("known"), SpecFor("de-DE"), ec), "{missing}");
  EXPECT_EQ(silent->levels.size(), 1u);
  EXPECT_TRUE(silent->entries.empty());
}

TEST(FormatString, NestedMessagesRenderInTheSameLanguage) {
  const Templates templates = {{"fr_FR", {{"outer", "[{1}]"}, {"inner", "dedans {n}"}}}};
  const Localizer localizer = TemplateLocalizer({"fr_FR"}, templates);
  // The inner message has only an id, so its text can come only from a lookup in the source made
  // while the outer message is being formatted.
  auto inner = NamedMessageBuilder::GetInstance("inner");
  inner->put("n", 4LL);
  const PositionalMessageBuilder outer(
      "outer", "", {MsgArgument(std::shared_ptr<const NamedMessageBuilder>(inner))});
  std::error_code ec;
  EXPECT_EQ(localizer.formatString(outer, SpecFor("fr-FR"), ec), "[dedans 4]");
  EXPECT_FALSE(ec);
}

// A bundle as the template source: stored templates, the loader for what the tables lack,
// and nested messages whose templates come from the same bundle while the outer one is
// being formatted.
TEST(FormatString, BundleAsTemplateSource) {
  std::vector<std::string> asked;
  // Notes each request as id@locale, and answers an unknown id with an empty range, not with null
  // or an error code.
  const Kest::L10n::LocalizationBundle::Loader loader =
      [&asked](boost::string_view id, boost::string_view locale, std::error_code&) {
        asked.push_back(std::string(id) + "@" + std::string(locale));
        std::map<std::string, std::string> entries;
        if (id == "loaded") {
          entries.emplace("loaded", "geladen {n}");
        }
        return std::make_unique<Kest::L10n::DictionaryRange>(std::move(entries));
      };
  Kest::L10n::LocalizationBundle bundle(loader);
  const std::string longTemplate = std::string(300, 'x') + "{user}" + std::string(300, 'y');
  // In "inner" the doubled braces stand for literal ones, so with n = 7 it renders as "7{}".
  std::map<std::string, std::string> stored = {{"greet", "Hallo {user}, {n} seit {since}!"},
                                               {"long", longTemplate},
                                               {"outer", "<{1}|{2}>"},
                                               {"inner", "{n}{{}}"}};
  bundle.AddLocaleReplaceExisting("de_DE",
                                  std::make_unique<Kest::L10n::DictionaryRange>(std::move(stored)));

  // Starts from the default formatters and replaces only the one for dates, so the numbers in both
  // localizers look alike.
  ArgumentFormatter custom = Localizer().argumentFormatter();
  custom.dateTimeFormatter = [](const Kest::DateTime& value, DateTimeFormat, const auto&,
                                const auto&,
                                std::error_code&) { return "<" + value.value() + ">"; };
  const Localizer plain({"de_DE"}, bundle, Localizer().argumentFormatter());
  const Localizer customDates({"de_DE"}, bundle, custom);

  // The message carries all three arguments whichever template is used; arguments that a template
  // does not mention cause no error.
  const auto message = [](const char* id) {
    NamedMessageBuilder built(id);
    built.put("user", std::string("Ann"))
        .put("n", -3LL)
        .put("since", At("2024-05-06T07:08:09.010Z"));
    return built;
  };
  // The order of the rows matters, because the second "loaded" row relies on the first. The stored
  // templates must be found without the loader, so their rows expect an empty list of requests.
  const struct {
    const Localizer& localizer;
    const char* id;
    std::string expected;
    std::error_code code;
    std::vector<std::string> asked;
  } rows[] = {
      {plain, "greet", "Hallo Ann, -3 seit 2024-05-06T07:08:09.010Z!", {}, {}},
      {customDates, "greet", "Hallo Ann, -3 seit <2024-05-06T07:08:09.010Z>!", {}, {}},
      {plain, "long", std::string(300, 'x') + "Ann" + std::string(300, 'y'), {}, {}},
      {plain, "loaded", "geladen -3", {}, {"loaded@de_DE"}},
      // Stored by the call before: the loader is not asked again.
      {plain, "loaded", "geladen -3", {}, {}},
      {plain, "missing", "missing", L10nErrc::UnknownMessageId, {"missing@de_DE"}},
  };
  for (const auto& row : rows) {
    asked.clear();
    std::error_code ec;
    EXPECT_EQ(row.localizer.formatString(message(row.id), SpecFor("de-DE"), ec), row.expected)
        << row.id;
    EXPECT_EQ(ec, row.code) << row.id;
    EXPECT_EQ(asked, row.asked) << row.id;
  }

  auto inner = NamedMessageBuilder::GetInstance("inner");
  inner->put("n", 7LL);
  const PositionalMessageBuilder outer(
      "outer", "",
      {MsgArgument(std::shared_ptr<const NamedMessageBuilder>(inner)),
       MsgArgument(std::string("Ann"))});
  std::error_code ec;
  // The inner result "7{}" goes into "<{1}|{2}>" as finished text. If it were scanned again, its
  // braces would act as a placeholder.
  EXPECT_EQ(plain.formatString(outer, SpecFor("de-DE"), ec), "<7{}|Ann>");
  EXPECT_FALSE(ec);
}

// The message is its own first argument, so formatting would never end without a depth limit. The
// last assignment drops that argument; otherwise the shared pointer would keep the message alive
// for good.
TEST(FormatString, NestingIsBoundedAndCyclesEnd) {
  // A message that holds itself, built through assignment.
  auto cyclic = std::make_shared<PositionalMessageBuilder>("id", "");
  *cyclic = PositionalMessageBuilder(
      "id", "<{1}>", {MsgArgument(std::shared_ptr<const PositionalMessageBuilder>(cyclic))});
  std::error_code ec;
  const std::string text = Localizer().formatString(*cyclic, LocaleSpec(), ec);
  // The outermost message and 32 nested levels each add a pair of brackets, 33 in all; the level
  // after that is replaced by "_Error_".
  EXPECT_EQ(text, std::string(33, '<') + "_Error_" + std::string(33, '>'));
  // Reaching the limit shows only in the text, not in the code.
  EXPECT_FALSE(ec);
  *cyclic = PositionalMessageBuilder("id", "");
}

}  // namespace
