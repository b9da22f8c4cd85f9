#include <kest/foundation/date_time.hpp>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Arg 0: a UTC text; arg 1: the same instant with an offset. Boost's ISO parser takes no
// zone, so it reads the zone-less text for both.
const char* const kKestTexts[] = {"2026-12-26T08:15:30.123Z", "2026-12-26T10:15:30.123+02:00"};
const char kBoostText[] = "2026-12-26T08:15:30.123";

void DateTimeParseKest(benchmark::State& state) {
  const std::string text = kKestTexts[state.range(0)];
  Kest::DateTime parsed;
  for (auto _ : state) {
    bool ok = Kest::DateTime::Create(text, parsed);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(state.iterations());
}

void DateTimeParseBoost(benchmark::State& state) {
  const std::string text = kBoostText;
  for (auto _ : state) {
    boost::posix_time::ptime parsed = boost::posix_time::from_iso_extended_string(text);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(DateTimeParseKest)->Name("DateTimeParse/kest")->Arg(0)->Arg(1);
BENCHMARK(DateTimeParseBoost)->Name("DateTimeParse/boost")->Arg(0)->Arg(1);
