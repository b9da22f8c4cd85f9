// Deep comparison of equal values and definitions, against RapidJSON's deep equality of
// the equivalent documents.
#include <benchmark/benchmark.h>

#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/validation/comparators.hpp>

#include "fixtures.hpp"
#include "walk_floor.hpp"

#ifdef KEST_BENCH_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#endif

#include <cstdio>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using Kest::Data::CompModeLoose;
using Kest::Data::CompModeStrict;
using ValuePtr = std::shared_ptr<const Kest::Data::DataValue>;
using DefinitionPtr = std::shared_ptr<const Kest::Data::DataDefinition>;

// Has to agree with the cases of RecordField and the members added in JsonRecordList: index 4
// would fall into RecordField's default and set "active" a second time, and ListNodes would count
// a field that is not there.
constexpr int kRecordFields = 4;

// Six padded digits make text order equal number order below a million ("f000009" sorts before
// "f000010"), so a sorted map of these names keeps the order of i. Even the longest int fits the
// 16 bytes with its terminator.
std::string FieldName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%06d", i);
  return name;
}

// Field i of the wide structure cycles through four scalar kinds.
ValuePtr FieldValue(int i) {
  // JsonWideStruct repeats these cases one for one, and FieldDefinition uses the same cycle of
  // four. A kind changed here has to be changed in the document too, or the two sides no longer
  // time equivalent data.
  switch (i % 4) {
    case 0:
      return Kest::Data::IntegerValue::GetInstance(i);
    case 1:
      return Kest::Data::DoubleValue::GetInstance(i * 0.25);
    case 2:
      return Kest::Data::StringValue::GetInstance("text-" + std::to_string(i));
    default:
      // Only i = 3, 7, 11, 15 and so on get here, all of them odd, so a test for even numbers
      // would give false each time. Divisibility by 3 mixes the results: 3 gives true, 7 and 11
      // false, 15 true.
      return Kest::Data::BooleanValue::GetInstance(i % 3 == 0);
  }
}

ValuePtr WideStruct(int n) {
  auto value = Kest::Data::StructValue::GetInstance("Wide");
  for (int i = 0; i < n; ++i) {
    value->SetField(FieldName(i), FieldValue(i));
  }
  return value;
}

// Field `index` of record `i`.
std::pair<std::string, ValuePtr> RecordField(int i, int index) {
  // Both list builders take their fields from here, so the compact and the scattered list have
  // equal content and differ in the order of construction alone.
  switch (index) {
    case 0:
      return {"id", Kest::Data::IntegerValue::GetInstance(i)};
    case 1:
      return {"name", Kest::Data::StringValue::GetInstance("name-" + std::to_string(i))};
    case 2:
      return {"score", Kest::Data::DoubleValue::GetInstance(i * 0.5)};
    default:
      return {"active", Kest::Data::BooleanValue::GetInstance(i % 2 == 0)};
  }
}

ValuePtr RecordList(int n) {
  auto list = Kest::Data::ListValue::GetInstance();
  for (int i = 0; i < n; ++i) {
    // Each record gets its four fields before the next record is begun, so the nodes of one record
    // are allocated close in time. ScatteredRecordList breaks up exactly this order.
    auto record = Kest::Data::StructValue::GetInstance("Record");
    for (int index = 0; index < kRecordFields; ++index) {
      const auto field = RecordField(i, index);
      record->SetField(field.first, field.second);
    }
    list->push_back(record);
  }
  return list;
}

// The same records, laid out as a fragmented heap lays them out.
ValuePtr ScatteredRecordList(int n) {
  return ScatteredRecords(n, "Record", kRecordFields, &RecordField);
}

// The typed list takes plain doubles through Append, where RecordList pushes a value object for
// each element.
ValuePtr Doubles(int n) {
  auto list = Kest::Data::ListValueDouble::GetInstance();
  for (int i = 0; i < n; ++i) {
    list->Append(i * 0.5);
  }
  return list;
}

// Remainder 3 gives an optional around a boolean, which is two nodes instead of one. With n = 10
// that happens at i = 3 and i = 7, so DefinitionNodes adds 10 / 4 = 2 and arrives at 13.
DefinitionPtr FieldDefinition(int i) {
  switch (i % 4) {
    case 0:
      return Kest::Data::IntegerDefinition::GetInstance();
    case 1:
      return Kest::Data::DoubleDefinition::GetInstance();
    case 2:
      return Kest::Data::StringDefinition::GetInstance();
    default:
      return Kest::Data::OptionalDefinition::GetInstance(
          Kest::Data::BooleanDefinition::GetInstance());
  }
}

DefinitionPtr WideDefinition(int n) {
  std::map<std::string, DefinitionPtr> fields;
  for (int i = 0; i < n; ++i) {
    fields.emplace(FieldName(i), FieldDefinition(i));
  }
  return Kest::Data::StructDefinition::GetInstance("Wide", fields);
}

long long StructNodes(int n) { return 1 + n; }
// The list, its records and their fields: n = 10 gives 1 + 10 * 5 = 51. The product is computed in
// int before it widens, which the largest registered size, 100000, fits easily with 500001.
long long ListNodes(int n) { return 1 + n * (1 + kRecordFields); }
long long DoublesNodes(int n) { return 1 + n; }
// Every fourth field is an optional with an element of its own.
long long DefinitionNodes(int n) { return 1 + n + n / 4; }

// Two equal values or definitions, built one after the other.
template <typename Ptr>
std::pair<Ptr, Ptr> BuildPair(Ptr (*build)(int), int n) {
  // Two separate calls of the builder. Returning the first result twice would hand the comparator
  // the same pointer on both sides.
  Ptr first = build(n);
  return {first, build(n)};
}
using ValuePair = std::pair<ValuePtr, ValuePtr>;

// Mode selects the comparator at compile time. The pair comes from KeptFixture, keyed by builder
// and size, so the loose run, the strict run and ListFloor all work on the same two objects for a
// given workload and n.
template <typename Mode>
void KestValues(benchmark::State& state, ValuePtr (*build)(int), long long (*nodes)(int)) {
  const int n = static_cast<int>(state.range(0));
  const ValuePair& values = KeptFixture(&BuildPair<ValuePtr>, build, n);
  // Declared outside the loop so that a message from any iteration is still there for the check
  // after it. That keeps the check itself out of the timed part.
  std::list<Kest::BaseMessage> messages;
  for (auto _ : state) {
    bool equal = Kest::Data::ValueComparator<Mode>::Compare(values.first, values.second, messages);
    benchmark::DoNotOptimize(equal);
  }
  if (!messages.empty()) {
    state.SkipWithError("the two values differ");
  }
  // A pair of equal nodes counts as one item, although both sides are visited. `nodes` must
  // therefore describe one value made by `build`.
  state.SetItemsProcessed(state.iterations() * nodes(n));
}

// The container floor of the list comparison: both lists walked side by side (see
// walk_floor.hpp).
void ListFloor(benchmark::State& state, ValuePtr (*build)(int)) {
  const int n = static_cast<int>(state.range(0));
  const ValuePair& values = KeptFixture(&BuildPair<ValuePtr>, build, n);
  for (auto _ : state) {
    benchmark::DoNotOptimize(WalkFloor(*values.first, *values.second));
  }
  // The node count is fixed to the record lists, so a builder of another shape registered with
  // this function would report a wrong rate.
  state.SetItemsProcessed(state.iterations() * ListNodes(n));
}

// Same procedure as KestValues, with the builder fixed because there is one definition workload.
void KestDefinitions(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const auto& definitions = KeptFixture(&BuildPair<DefinitionPtr>, &WideDefinition, n);
  std::list<Kest::BaseMessage> messages;
  for (auto _ : state) {
    bool equal =
        Kest::Data::DefinitionComparator::Compare(definitions.first, definitions.second, messages);
    benchmark::DoNotOptimize(equal);
  }
  if (!messages.empty()) {
    state.SkipWithError("the two definitions differ");
  }
  state.SetItemsProcessed(state.iterations() * DefinitionNodes(n));
}

#ifdef KEST_BENCH_HAVE_RAPIDJSON
using Json = rapidjson::Document;
using JsonValue = rapidjson::Value;

// The constructor that takes an allocator copies the characters into the document. Callers pass
// temporaries such as FieldName(i), which are gone once the statement ends, so a mere reference to
// the text would dangle.
JsonValue Text(const std::string& text, Json::AllocatorType& alloc) {
  return JsonValue(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), alloc);
}

void JsonWideStruct(Json& doc, int n) {
  auto& alloc = doc.GetAllocator();
  doc.SetObject();
  for (int i = 0; i < n; ++i) {
    JsonValue value;
    switch (i % 4) {
      case 0:
        value.SetInt64(i);
        break;
      case 1:
        value.SetDouble(i * 0.25);
        break;
      case 2:
        value = Text("text-" + std::to_string(i), alloc);
        break;
      default:
        value.SetBool(i % 3 == 0);
    }
    // AddMember moves from `value` and leaves it null, which is why a new one is declared in each
    // round.
    doc.AddMember(Text(FieldName(i), alloc), value, alloc);
  }
}

void JsonRecordList(Json& doc, int n) {
  auto& alloc = doc.GetAllocator();
  doc.SetArray();
  for (int i = 0; i < n; ++i) {
    // Keys are copied, as in a parsed document and as every structure value holds its own
    // names: literal keys would be shared by both documents and never compared.
    JsonValue record(rapidjson::kObjectType);
    record.AddMember(Text("id", alloc), JsonValue(static_cast<int64_t>(i)), alloc);
    record.AddMember(Text("name", alloc), Text("name-" + std::to_string(i), alloc), alloc);
    record.AddMember(Text("score", alloc), JsonValue(i * 0.5), alloc);
    record.AddMember(Text("active", alloc), JsonValue(i % 2 == 0), alloc);
    doc.PushBack(record, alloc);
  }
}

void JsonDoubles(Json& doc, int n) {
  auto& alloc = doc.GetAllocator();
  doc.SetArray();
  for (int i = 0; i < n; ++i) {
    doc.PushBack(JsonValue(i * 0.5), alloc);
  }
}

// A definition as a document: field name to the type's text, optionals as an object.
void JsonWideDefinition(Json& doc, int n) {
  auto& alloc = doc.GetAllocator();
  doc.SetObject();
  // Indexed by i % 4 for remainders 0 to 2 only; the branch for 3 is taken first and keeps the
  // index inside the array.
  static const char* const kTypes[] = {"INTEGER", "DOUBLE", "STRING"};
  for (int i = 0; i < n; ++i) {
    // Texts copied, as a parsed document holds them.
    JsonValue type;
    if (i % 4 == 3) {
      type.SetObject();
      type.AddMember(Text("optional", alloc), Text("BOOLEAN", alloc), alloc);
    } else {
      type = Text(kTypes[i % 4], alloc);
    }
    doc.AddMember(Text(FieldName(i), alloc), type, alloc);
  }
}

// Unlike KestValues, this builds both documents anew on each call, before the timed loop. Each
// document has its own allocator, so the two share no strings or members.
void RapidJson(benchmark::State& state, void (*build)(Json&, int), long long (*nodes)(int)) {
  const int n = static_cast<int>(state.range(0));
  Json first;
  Json second;
  build(first, n);
  build(second, n);
  for (auto _ : state) {
    bool equal = first == second;
    benchmark::DoNotOptimize(equal);
  }
  // `equal` is local to the loop, so the result is established once more here, outside the timing.
  if (!(first == second)) {
    state.SkipWithError("the two documents differ");
  }
  state.SetItemsProcessed(state.iterations() * nodes(n));
}

// Object equality in RapidJSON looks every member up linearly: quadratic in the number of
// fields, so the wide anchors stop at 10000.
void WideAnchorSizes(benchmark::internal::Benchmark* b) {
  b->RangeMultiplier(10)->Range(10, 10000);
}
#endif

// Gives the sizes 10, 100, 1000, 10000 and 100000.
void Sizes(benchmark::internal::Benchmark* b) { b->RangeMultiplier(10)->Range(10, 100000); }

// The lambda runs while static objects are initialised, so the benchmarks are registered before
// main looks for them. The bool exists only to give that call a place.
const bool kRegistered = [] {
  // Each row pairs a builder with the node count of its shape. A wrong pairing would still compile
  // and run, and only the items per second would be off.
  const struct {
    const char* name;
    ValuePtr (*build)(int);
    long long (*nodes)(int);
  } kest_workloads[] = {
      {"CompareStruct", &WideStruct, &StructNodes},
      {"CompareList", &RecordList, &ListNodes},
      {"CompareScatteredList", &ScatteredRecordList, &ListNodes},
      {"CompareDoubles", &Doubles, &DoublesNodes},
  };
  for (const auto& w : kest_workloads) {
    const std::string name = w.name;
    // The joined name is a temporary and the table is local to the lambda. Both may go away
    // afterwards, since the library keeps its own copy of the name and of the two function
    // pointers.
    benchmark::RegisterBenchmark((name + "/kest_loose").c_str(), &KestValues<CompModeLoose>,
                                 w.build, w.nodes)
        ->Apply(Sizes);
    benchmark::RegisterBenchmark((name + "/kest_strict").c_str(), &KestValues<CompModeStrict>,
                                 w.build, w.nodes)
        ->Apply(Sizes);
  }
  benchmark::RegisterBenchmark("CompareDefinitions/kest", &KestDefinitions)->Apply(Sizes);
  benchmark::RegisterBenchmark("CompareList/floor", &ListFloor, &RecordList)->Apply(Sizes);
  benchmark::RegisterBenchmark("CompareScatteredList/floor", &ListFloor, &ScatteredRecordList)
      ->Apply(Sizes);
#ifdef KEST_BENCH_HAVE_RAPIDJSON
  // The row for the scattered list uses the ordinary JsonRecordList documents, so it repeats the
  // CompareList anchor under the other name. The last column lets the two wide objects stop at a
  // smaller size than the arrays.
  const struct {
    const char* name;
    void (*build)(Json&, int);
    long long (*nodes)(int);
    void (*sizes)(benchmark::internal::Benchmark*);
  } json_workloads[] = {
      {"CompareStruct/rapidjson", &JsonWideStruct, &StructNodes, &WideAnchorSizes},
      {"CompareList/rapidjson", &JsonRecordList, &ListNodes, &Sizes},
      {"CompareScatteredList/rapidjson", &JsonRecordList, &ListNodes, &Sizes},
      {"CompareDoubles/rapidjson", &JsonDoubles, &DoublesNodes, &Sizes},
      {"CompareDefinitions/rapidjson", &JsonWideDefinition, &DefinitionNodes, &WideAnchorSizes},
  };
  for (const auto& w : json_workloads) {
    benchmark::RegisterBenchmark(w.name, &RapidJson, w.build, w.nodes)->Apply(w.sizes);
  }
#endif
  return true;
}();

}  // namespace
