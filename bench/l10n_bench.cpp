#include <kest/foundation/format.hpp>
#include <kest/l10n/locale_helpers.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localization_bundle.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/message_builders.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#if defined(KEST_BENCH_HAVE_ICU)
#include <unicode/localematcher.h>
#include <unicode/locid.h>
#include <unicode/msgfmt.h>
#include <unicode/unistr.h>
#endif

namespace {

// Twenty locales a service might carry templates for.
const std::vector<std::string> kAvailable = {"en", "en_GB", "en_US", "fr", "fr_CA", "es", "es_MX",
                                             "it", "pt",    "pt_BR", "nl", "sv",    "da", "fi",
                                             "pl", "cs",    "ja",    "zh", "ko",    "de"};

// Typical browser headers; none ends in "*", whose rule differs between the two sides.
const char* const kHeaders[] = {
    "de-CH,de;q=0.9,fr;q=0.8,en;q=0.7",
    "ru-RU,ru;q=0.95,uk;q=0.9,be;q=0.85,kk;q=0.8,pl-PL;q=0.7,pl;q=0.6,cs;q=0.5,en-US;q=0.4,"
    "en;q=0.3",
};
// What both sides pick for each header.
const char* const kPicked[] = {"de", "pl"};

// The benchmark argument is an index into kHeaders and kPicked. Header 0 asks for de-CH first,
// which kAvailable lacks, and must end at "de"; header 1 must pass ru, uk, be and kk, all absent,
// and end at "pl".
void NegotiateKest(benchmark::State& state) {
  const char* header = kHeaders[state.range(0)];
  std::error_code ec;
  if (Kest::L10n::LocaleHelpers::Lookup(
          Kest::L10n::LocaleHelpers::MakeLanguagePreference(header, ec), kAvailable) !=
      kPicked[state.range(0)]) {
    state.SkipWithError("unexpected locale");
    return;
  }
  for (auto _ : state) {
    // The header is parsed again in each iteration, so the figure covers parsing and lookup
    // together, as a request would pay for them.
    std::error_code code;
    std::string chosen = Kest::L10n::LocaleHelpers::Lookup(
        Kest::L10n::LocaleHelpers::MakeLanguagePreference(header, code), kAvailable);
    benchmark::DoNotOptimize(chosen);
  }
  state.SetItemsProcessed(state.iterations());
}
// The arguments are indexes, not sizes: a further header needs an entry in both arrays and an Arg
// here and on the ICU benchmark.
BENCHMARK(NegotiateKest)->Name("Negotiate/kest")->Arg(0)->Arg(1);

// One long range as a single header can carry it, its two-letter subtags joined by "_"
// (shape 0, no "-") or by "-" (shape 1). No prefix of it is available, so the lookup
// shortens it all the way down.
std::string LongRange(benchmark::State& state) {
  const char* const unit = state.range(0) == 0 ? "ab_" : "ab-";
  std::string range;
  while (range.size() < static_cast<std::size_t>(state.range(1))) {
    range += unit;
  }
  return range;
}

void LongRangeArgs(benchmark::internal::Benchmark* bench) {
  for (const int shape : {0, 1}) {
    for (const int size : {10 << 10, 1 << 20}) {
      bench->Args({shape, size});
    }
  }
  bench->Unit(benchmark::kMicrosecond);
}

void LongRangeKest(benchmark::State& state) {
  const std::string header = LongRange(state);
  for (auto _ : state) {
    std::error_code code;
    std::string chosen = Kest::L10n::LocaleHelpers::Lookup(
        Kest::L10n::LocaleHelpers::MakeLanguagePreference(header, code), kAvailable);
    benchmark::DoNotOptimize(chosen);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(header.size()));
}
BENCHMARK(LongRangeKest)->Name("LongRange/kest")->Apply(LongRangeArgs);

// The floor of any negotiation of that header: the range copied and lower-cased once, and
// its separators counted from the end as the shortening meets them.
void LongRangeFloor(benchmark::State& state) {
  const std::string header = LongRange(state);
  for (auto _ : state) {
    std::string range = header;
    std::size_t separators = 0;
    for (auto c = range.rbegin(); c != range.rend(); ++c) {
      *c = (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
      separators += (*c == '-' || *c == '_') ? 1 : 0;
    }
    benchmark::DoNotOptimize(range);
    benchmark::DoNotOptimize(separators);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(header.size()));
}
BENCHMARK(LongRangeFloor)->Name("LongRange/floor")->Apply(LongRangeArgs);

// A named message with an integer, a text and a date-time, its template from a bundle.
constexpr char kTemplate[] = "Benutzer {user} hat {count} neue Nachrichten seit {since}.";
// The numbers follow the order of the args array in FormatMessageBrace: user, count, since.
constexpr char kBraceTemplate[] = "Benutzer {1} hat {2} neue Nachrichten seit {3}.";
constexpr char kUser[] = "Annemarie";
constexpr long long kCount = 42;
// Kest parses this text into a date-time and must print it back unchanged, while the other two
// formatters insert it as plain text.
constexpr char kSince[] = "2024-05-06T07:08:09.010Z";
constexpr char kExpected[] =
    "Benutzer Annemarie hat 42 neue Nachrichten seit 2024-05-06T07:08:09.010Z.";

// The localizer and request locales of that message, and its arguments.
struct Inbox {
  static Kest::L10n::LocalizationBundle Bundle() {
    std::istringstream ini(std::string("inbox.summary = ") + kTemplate + "\n");
    std::error_code ec;
    Kest::L10n::LocalizationBundle bundle;
    bundle.AddLocaleReplaceExisting("de_DE",
                                    Kest::L10n::LocalizationBundle::LoadIniFile(ini, ec));
    return bundle;
  }
  static Kest::DateTime Since() {
    Kest::DateTime since;
    Kest::DateTime::Create(std::string(kSince), since);
    return since;
  }

  Kest::NamedMessageBuilder Message() const {
    Kest::NamedMessageBuilder message("inbox.summary");
    message.put("user", user).put("count", kCount).put("since", since);
    return message;
  }
  std::string Format(const Kest::NamedMessageBuilder& message) const {
    std::error_code code;
    return localizer.formatString(message, spec, code);
  }

  const Kest::L10n::Localizer localizer{
      {"en_US", "de_DE"}, Bundle(), Kest::L10n::Localizer().argumentFormatter()};
  std::error_code specError;
  const Kest::L10n::LocaleSpec spec{
      Kest::L10n::LocaleHelpers::MakeLanguagePreference("de-DE", specError), {"de-de"},
      Kest::L10n::TimezoneSpec("Europe/Berlin")};
  const std::string user = kUser;
  const Kest::DateTime since = Since();
};

// The message built once; each iteration formats it.
void FormatMessageKest(benchmark::State& state) {
  const Inbox inbox;
  const Kest::NamedMessageBuilder message = inbox.Message();
  if (inbox.Format(message) != kExpected) {
    state.SkipWithError("unexpected text");
    return;
  }
  for (auto _ : state) {
    std::string text = inbox.Format(message);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatMessageKest)->Name("FormatMessage/kest");

// Each iteration builds, formats and releases the message, as a host does per request.
void BuildFormatMessageKest(benchmark::State& state) {
  const Inbox inbox;
  if (inbox.Format(inbox.Message()) != kExpected) {
    state.SkipWithError("unexpected text");
    return;
  }
  for (auto _ : state) {
    std::string text = inbox.Format(inbox.Message());
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BuildFormatMessageKest)->Name("BuildFormatMessage/kest");

// The same text from the brace formatter with the argument texts ready.
void FormatMessageBrace(benchmark::State& state) {
  const std::string user = kUser;
  const std::string since = kSince;
  const Kest::FormatArg args[] = {Kest::MakeFormatArg(user), Kest::MakeFormatArg(kCount),
                                  Kest::MakeFormatArg(since)};
  for (auto _ : state) {
    std::error_code code;
    // The 3 is the length of args and must change with it.
    std::string text = Kest::FormatTemplateToString(kBraceTemplate, args, 3, code);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatMessageBrace)->Name("FormatMessage/brace_formatter");

#if defined(KEST_BENCH_HAVE_ICU)

void NegotiateIcu(benchmark::State& state) {
  const char* header = kHeaders[state.range(0)];
  UErrorCode status = U_ZERO_ERROR;
  icu::LocaleMatcher::Builder builder;
  for (const std::string& name : kAvailable) {
    builder.addSupportedLocale(icu::Locale(name.c_str()));
  }
  // The matcher is built once, outside the loop; only header parsing and matching are timed.
  const icu::LocaleMatcher matcher = builder.build(status);
  const icu::Locale* best = matcher.getBestMatchForListString(header, status);
  // The status and null tests come first because best may be dereferenced only after both pass.
  if (U_FAILURE(status) || best == nullptr ||
      std::string(best->getName()) != kPicked[state.range(0)]) {
    state.SkipWithError("unexpected locale");
    return;
  }
  for (auto _ : state) {
    UErrorCode code = U_ZERO_ERROR;
    const icu::Locale* chosen = matcher.getBestMatchForListString(header, code);
    benchmark::DoNotOptimize(chosen);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NegotiateIcu)->Name("Negotiate/icu_LocaleMatcher")->Arg(0)->Arg(1);

void FormatMessageIcu(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::MessageFormat format(icu::UnicodeString::fromUTF8(kTemplate), icu::Locale("de_DE"),
                                  status);
  const icu::UnicodeString names[] = {"user", "count", "since"};
  // The date goes in as text because ICU would format a date value by locale and miss kExpected.
  // The cast on the count picks one Formattable constructor where long long could be ambiguous.
  const icu::Formattable values[] = {icu::Formattable(icu::UnicodeString::fromUTF8(kUser)),
                                     icu::Formattable(static_cast<int64_t>(kCount)),
                                     icu::Formattable(icu::UnicodeString::fromUTF8(kSince))};
  icu::UnicodeString check;
  format.format(names, values, 3, check, status);
  std::string checkText;
  if (U_FAILURE(status) || check.toUTF8String(checkText) != kExpected) {
    state.SkipWithError("unexpected text");
    return;
  }
  for (auto _ : state) {
    UErrorCode code = U_ZERO_ERROR;
    // MessageFormat appends to its output, so each iteration needs an empty string.
    icu::UnicodeString out;
    format.format(names, values, 3, out, code);
    std::string text;
    // Conversion to UTF-8 is timed too, since the Kest side also delivers a std::string.
    out.toUTF8String(text);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FormatMessageIcu)->Name("FormatMessage/icu_MessageFormat");

#endif

}  // namespace
