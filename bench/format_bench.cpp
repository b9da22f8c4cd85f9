/*
 * Compares FormatString with a std::ostringstream on the same message, once with a plain integer
 * and once with a zero-padded hexadecimal one. Each iteration builds the complete string anew, and
 * for the stream versions that includes constructing the stream.
 */
#include <kest/foundation/format.hpp>

#include <benchmark/benchmark.h>

#include <iomanip>
#include <sstream>
#include <string>

namespace {

// The arguments of a typical validation message.
const std::string kCompound = "com.example.inventory.Warehouse";
const std::string kField = "shelf_location";
constexpr int kCode = 48879;

void FormatKest(benchmark::State& state) {
  for (auto _ : state) {
    std::string text =
        Kest::FormatString("Missing field in compound: [{1}] {2}: {3}", kCompound, kCode, kField);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

void FormatOstringstream(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream os;
    os << "Missing field in compound: [" << kCompound << "] " << kCode << ": " << kField;
    std::string text = os.str();
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

void FormatHexKest(benchmark::State& state) {
  for (auto _ : state) {
    // Placeholders count from 1 and follow the argument order, so the code comes first in this
    // pair. Format 08x turns 48879 into "0000beef".
    std::string text = Kest::FormatString("Missing field in compound: [{1:08x}] {2}: {3}", kCode,
                                          kCompound, kField);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

void FormatHexOstringstream(benchmark::State& state) {
  for (auto _ : state) {
    std::ostringstream os;
    // setw applies to the next output only, so the eight columns affect kCode and not the texts
    // after it. hex and setfill persist, but no other number or width follows.
    os << "Missing field in compound: [" << std::hex << std::setw(8) << std::setfill('0') << kCode
       << "] " << kCompound << ": " << kField;
    std::string text = os.str();
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(FormatKest)->Name("Format/kest");
BENCHMARK(FormatOstringstream)->Name("Format/ostringstream");
BENCHMARK(FormatHexKest)->Name("FormatHex/kest");
BENCHMARK(FormatHexOstringstream)->Name("FormatHex/ostringstream");

}  // namespace
