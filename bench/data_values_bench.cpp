/*
 * Times the construction of data values and their rendering through ToString. The build benchmarks
 * call a builder inside the timed loop, while the text benchmarks call it once beforehand and time
 * the rendering alone. Items are counted by the size argument, which stands for fields, records or
 * nesting levels depending on the workload, so rates compare within one workload rather than
 * between them.
 */
#include <kest/data/values.hpp>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Data;

// BM_BuildStruct calls this before its loop, which keeps the formatting of the names out of the
// construction time.
std::vector<std::string> FieldNames(std::size_t count) {
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    names.push_back("field_" + std::to_string(i));
  }
  return names;
}

// A structure of `names.size()` scalar fields of mixed kinds.
std::shared_ptr<StructValue> MakeFlatStruct(const std::vector<std::string>& names) {
  auto structure = StructValue::GetInstance("com.example.Flat");
  for (std::size_t i = 0; i < names.size(); ++i) {
    switch (i % 3) {
      case 0:
        structure->SetField(names[i], IntegerValue::GetInstance(static_cast<long long>(i)));
        break;
      case 1:
        structure->SetField(names[i], StringValue::GetInstance(names[i]));
        break;
      default:
        // Here i is 2, 5, 8, 11 and so on, alternately even and odd, so the booleans alternate
        // between true and false.
        structure->SetField(names[i], BooleanValue::GetInstance(i % 2 == 0));
        break;
    }
  }
  return structure;
}

// A list of `count` small structures, the shape of a typical result page.
std::shared_ptr<ListValue> MakeStructList(std::size_t count) {
  auto list = ListValue::GetInstance();
  for (std::size_t i = 0; i < count; ++i) {
    auto item = StructValue::GetInstance("com.example.Item");
    item->SetField("id", IntegerValue::GetInstance(static_cast<long long>(i)));
    item->SetField("name", StringValue::GetInstance("item"));
    item->SetField("price", DoubleValue::GetInstance(1.25));
    // The record is complete and not used again, so its pointer is moved into the list instead of
    // being copied with a reference count update.
    list->push_back(std::move(item));
  }
  return list;
}

// Structure, list and optional in turn, `depth` levels deep.
std::shared_ptr<const DataValue> MakeNested(std::size_t depth) {
  // Works from the inside out: depth 3 gives an optional holding a list holding a structure
  // holding the integer 1. Depth 0 returns the bare integer.
  std::shared_ptr<const DataValue> value = IntegerValue::GetInstance(1);
  for (std::size_t i = 0; i < depth; ++i) {
    switch (i % 3) {
      case 0: {
        auto structure = StructValue::GetInstance("com.example.Node");
        structure->SetField("child", value);
        // `value` may be replaced only after the old one has been stored as the child; the other
        // way round the inner levels would be lost.
        value = structure;
        break;
      }
      case 1: {
        auto list = ListValue::GetInstance();
        list->push_back(value);
        value = list;
        break;
      }
      default:
        value = OptionalValue::GetInstance(value);
        break;
    }
  }
  return value;
}

void BM_BuildStruct(benchmark::State& state) {
  const auto names = FieldNames(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    // The result is a temporary released at the end of this statement, so letting go of the
    // structure is part of the measured time. The same holds for BM_BuildStructList.
    benchmark::DoNotOptimize(MakeFlatStruct(names));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BuildStructList(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeStructList(static_cast<std::size_t>(state.range(0))));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StructText(benchmark::State& state) {
  const auto value = MakeFlatStruct(FieldNames(static_cast<std::size_t>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(value->ToString());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_StructListText(benchmark::State& state) {
  const auto value = MakeStructList(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(value->ToString());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_NestedText(benchmark::State& state) {
  const auto value = MakeNested(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(value->ToString());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_BuildStruct)->Name("BuildStruct/kest")->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_BuildStructList)
    ->Name("BuildStructList/kest")
    ->RangeMultiplier(10)
    ->Range(10, 100000);
BENCHMARK(BM_StructText)->Name("StructText/kest")->RangeMultiplier(10)->Range(10, 100000);
BENCHMARK(BM_StructListText)
    ->Name("StructListText/kest")
    ->RangeMultiplier(10)
    ->Range(10, 100000);
// The argument is a nesting depth here, and its range ends at 10000 instead of 100000.
BENCHMARK(BM_NestedText)->Name("NestedText/kest")->RangeMultiplier(10)->Range(10, 10000);
