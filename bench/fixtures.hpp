#pragma once

// Benchmark data that every repetition of a run shares, and records laid out the way a
// fragmented heap lays them out.

#include <kest/data/values.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Builds the data of one benchmark once and keeps it for the whole run. Data built afresh
// for each repetition lands wherever the frees of earlier repetitions, of any benchmark,
// left room, and a walk over it would time the heap's history rather than the walk. Kept
// data was built into a heap that only grows, node after node, as a host builds a value
// it has just parsed.
template <typename Fixture, typename... Args>
const Fixture& KeptFixture(Fixture (*build)(Args...), Args... args) {
  static std::map<std::tuple<Fixture (*)(Args...), Args...>, std::unique_ptr<const Fixture>>
      kept;
  auto& slot = kept[std::make_tuple(build, args...)];
  if (!slot) {
    slot = std::make_unique<const Fixture>(build(args...));
  }
  return *slot;
}

// `count` structures named `name`, each with the fields that `field(record, index)` gives
// for index 0 to `fields` - 1, in a list in record order. The fields are added in rounds,
// one to every record per round and the records in a new random order each round, so a
// record's field nodes and values lie far apart: the layout that a heap fragmented by
// earlier frees gives a value built into it.
template <typename Field>
std::shared_ptr<Kest::Data::ListValue> ScatteredRecords(int count, const std::string& name,
                                                        int fields, Field field) {
  std::vector<std::shared_ptr<Kest::Data::StructValue>> records;
  for (int record = 0; record < count; ++record) {
    records.push_back(Kest::Data::StructValue::GetInstance(name));
  }
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 shuffle(20261226);
  for (int index = 0; index < fields; ++index) {
    std::shuffle(order.begin(), order.end(), shuffle);
    for (int record : order) {
      std::pair<std::string, std::shared_ptr<const Kest::Data::DataValue>> entry =
          field(record, index);
      records[static_cast<std::size_t>(record)]->SetField(entry.first, entry.second);
    }
  }
  auto list = Kest::Data::ListValue::GetInstance();
  list->assign(records.begin(), records.end());
  return list;
}
