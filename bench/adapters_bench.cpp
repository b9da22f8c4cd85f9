// A bound native record of 16 fields (integers, doubles, strings, a list of 100 strings, a
// map of 10 entries and a nested structure) converted to a value and back, beside
// nlohmann::json's to_json and from_json of the same record; and both directions over a
// record whose list grows from 10 to 100,000 strings, where the cost per element should
// stay flat.

#include <benchmark/benchmark.h>

#include <kest/adapters/bind_fields.hpp>
#include <kest/l10n/request_localizer.hpp>

#include "../examples/map_binding.hpp"

#ifdef KEST_BENCH_HAVE_NLOHMANN_JSON
#include <nlohmann/json.hpp>
#endif

#include <list>
#include <map>
#include <memory>
#include <string>

namespace adapters_bench {

struct Nested {
  std::string label;
  long long count = 0;
  double weight = 0;
};

struct Record {
  long long i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0;
  double d1 = 0, d2 = 0, d3 = 0, d4 = 0;
  std::string s1, s2, s3, s4;
  std::list<std::string> tags;
  std::map<std::string, long long> counters;
  Nested nested;
};

#ifdef KEST_BENCH_HAVE_NLOHMANN_JSON
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Nested, label, count, weight)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, i1, i2, i3, i4, i5, d1, d2, d3, d4, s1, s2, s3, s4, tags,
                                   counters, nested)
#endif

}  // namespace adapters_bench

namespace Kest {
namespace Data {
template <>
struct TypeInfo<adapters_bench::Nested> {
  static std::string name() { return "bench.nested"; }
};
template <>
struct TypeInfo<adapters_bench::Record> {
  static std::string name() { return "bench.record"; }
};
}  // namespace Data
}  // namespace Kest

#define BENCH_NESTED_FIELDS(X) X("label", label) X("count", count) X("weight", weight)
#define BENCH_RECORD_FIELDS(X)                                                                    \
  X("i1", i1)                                                                                     \
  X("i2", i2) X("i3", i3) X("i4", i4) X("i5", i5) X("d1", d1) X("d2", d2) X("d3", d3) X("d4", d4) \
      X("s1", s1) X("s2", s2) X("s3", s3) X("s4", s4) X("tags", tags) X("counters", counters)     \
          X("nested", nested)
KEST_ADAPT_BIND_FIELDS(adapters_bench::Nested, BENCH_NESTED_FIELDS)
KEST_ADAPT_BIND_FIELDS(adapters_bench::Record, BENCH_RECORD_FIELDS)

namespace {

using adapters_bench::Record;
using Kest::Data::NativeToValueAdapter;
using Kest::Data::ValueToNativeAdapter;

Record MakeRecord(int tags) {
  Record record;
  record.i1 = 1;
  record.i2 = -22;
  record.i3 = 333;
  record.i4 = 4444444444LL;
  record.i5 = 5;
  record.d1 = 0.5;
  record.d2 = 2.25;
  record.d3 = -3.125;
  record.d4 = 1e9;
  record.s1 = "alpha";
  record.s2 = "a string long enough not to fit a small buffer";
  record.s3 = "gamma";
  record.s4 = "";
  for (int i = 0; i < tags; ++i) {
    record.tags.push_back("tag-" + std::to_string(i));
  }
  for (int i = 0; i < 10; ++i) {
    record.counters["counter-" + std::to_string(i)] = i * 7;
  }
  record.nested = {"inner", 42, 0.75};
  return record;
}

const Kest::L10n::RequestLocalizer& Localizer() {
  static const auto localizer = Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer();
  return localizer;
}

// Each side converts a record to its own document and reads one back into a record.
struct KestSide {
  static NativeToValueAdapter::ValueSlot To(const Record& record) {
    std::list<Kest::BaseMessage> messages;
    NativeToValueAdapter::ValueSlot value;
    NativeToValueAdapter::Adapt(&record, &value, messages, Localizer());
    return value;
  }
  static void From(const NativeToValueAdapter::ValueSlot& value, Record& record) {
    std::list<Kest::BaseMessage> messages;
    ValueToNativeAdapter::Adapt(value, &record, messages);
  }
};

#ifdef KEST_BENCH_HAVE_NLOHMANN_JSON
struct NlohmannSide {
  static nlohmann::json To(const Record& record) { return record; }
  static void From(const nlohmann::json& json, Record& record) { json.get_to(record); }
};
#endif

template <class Side>
void ToValue(benchmark::State& state, int tags) {
  const Record record = MakeRecord(tags);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Side::To(record));
  }
  state.SetItemsProcessed(state.iterations() * tags);
}

template <class Side>
void FromValue(benchmark::State& state, int tags) {
  const auto document = Side::To(MakeRecord(tags));
  for (auto _ : state) {
    Record record;
    Side::From(document, record);
    benchmark::DoNotOptimize(record);
  }
  state.SetItemsProcessed(state.iterations() * tags);
}

constexpr int kTags = 100;

template <class Side>
void Record16ToValue(benchmark::State& state) {
  ToValue<Side>(state, kTags);
}
template <class Side>
void Record16FromValue(benchmark::State& state) {
  FromValue<Side>(state, kTags);
}
template <class Side>
void ListToValue(benchmark::State& state) {
  ToValue<Side>(state, static_cast<int>(state.range(0)));
  state.SetComplexityN(state.range(0));
}
template <class Side>
void ListFromValue(benchmark::State& state) {
  FromValue<Side>(state, static_cast<int>(state.range(0)));
  state.SetComplexityN(state.range(0));
}

#define ADAPTERS_BENCH(Side, Label)                                     \
  BENCHMARK(Record16ToValue<Side>)->Name("Record16ToValue/" Label);     \
  BENCHMARK(Record16FromValue<Side>)->Name("Record16FromValue/" Label); \
  BENCHMARK(ListToValue<Side>)                                          \
      ->Name("ListToValue/" Label)                                      \
      ->RangeMultiplier(10)                                             \
      ->Range(10, 100000)                                               \
      ->Complexity(benchmark::oN);                                      \
  BENCHMARK(ListFromValue<Side>)                                        \
      ->Name("ListFromValue/" Label)                                    \
      ->RangeMultiplier(10)                                             \
      ->Range(10, 100000)                                               \
      ->Complexity(benchmark::oN);

ADAPTERS_BENCH(KestSide, "kest")
#ifdef KEST_BENCH_HAVE_NLOHMANN_JSON
ADAPTERS_BENCH(NlohmannSide, "nlohmann")
#endif

}  // namespace
