// Validation of already-built values against already-built definitions, beside two JSON
// Schema validators on the equivalent documents and compiled schemas.

#include <benchmark/benchmark.h>

#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/validation/validator.hpp>

#include "fixtures.hpp"
#include "walk_floor.hpp"

#ifdef KEST_BENCH_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#include <rapidjson/schema.h>
#endif
#ifdef KEST_BENCH_HAVE_VALIJSON
#include <valijson/adapters/rapidjson_adapter.hpp>
#include <valijson/schema.hpp>
#include <valijson/schema_parser.hpp>
#include <valijson/validator.hpp>
#endif

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Data;

// Width of each record in both list workloads. Definition, values, JSON text and node count all
// read it, so they change together.
constexpr int kListFields = 8;

// Definitions, values and JSON text all take their field names from here, which keeps the Kest and
// JSON inputs equivalent.
std::string FieldName(int index) { return "f" + std::to_string(index); }

// The three workloads, each as a definition, a value and the node count of the value (one
// per JSON value in the equivalent document).
struct Workload {
  std::shared_ptr<const DataDefinition> definition;
  std::shared_ptr<const DataValue> value;
  std::int64_t nodes;
  // The JSON validators parse these two texts before their timed loops; the Kest runs do not read
  // them.
  std::string schema;
  std::string document;
};

// A structure of `fields` required integer fields, and its JSON text.
std::shared_ptr<const StructDefinition> FlatDefinition(int fields, std::string& schema) {
  // One loop builds the definition and the schema so that they cannot drift apart. For one field
  // the schema is
  // {"type":"object","properties":{"f0":{"type":"integer"}},"required":["f0"],"additionalProperties":false}.
  DefinitionFieldMap map;
  std::string properties;
  std::string required;
  for (int index = 0; index < fields; ++index) {
    map.emplace(FieldName(index), IntegerDefinition::GetInstance());
    const std::string quoted = "\"" + FieldName(index) + "\"";
    properties += (index ? "," : "") + quoted + ":{\"type\":\"integer\"}";
    required += (index ? "," : "") + quoted;
  }
  schema = "{\"type\":\"object\",\"properties\":{" + properties + "},\"required\":[" + required +
           "],\"additionalProperties\":false}";
  return StructDefinition::GetInstance("Flat", map);
}

std::shared_ptr<const DataValue> FlatValue(int fields) {
  // Carries the same structure name, "Flat", as the definition it is checked against.
  auto value = StructValue::GetInstance("Flat");
  for (int index = 0; index < fields; ++index) {
    value->SetField(FieldName(index), IntegerValue::GetInstance(index));
  }
  return value;
}

std::string FlatDocument(int fields) {
  std::string document = "{";
  for (int index = 0; index < fields; ++index) {
    // The comma comes before every field but the first: three fields give {"f0":0,"f1":1,"f2":2}.
    document += (index ? ",\"" : "\"") + FieldName(index) + "\":" + std::to_string(index);
  }
  return document + "}";
}

Workload StructWorkload(int fields) {
  Workload workload;
  workload.definition = FlatDefinition(fields, workload.schema);
  workload.value = FlatValue(fields);
  workload.document = FlatDocument(fields);
  // One node for the object and one per field, so 10 fields make 11 nodes.
  workload.nodes = fields + 1;
  return workload;
}

// A list of `elements` flat structures, all but the value.
Workload ListTexts(int elements) {
  // The value stays null here; each caller must set it before the workload is used.
  Workload workload;
  std::string element_schema;
  workload.definition = ListDefinition::GetInstance(FlatDefinition(kListFields, element_schema));
  workload.schema = "{\"type\":\"array\",\"items\":" + element_schema + "}";
  const std::string element_document = FlatDocument(kListFields);
  workload.document = "[";
  for (int index = 0; index < elements; ++index) {
    workload.document += (index ? "," : "") + element_document;
  }
  workload.document += "]";
  // One node for the list, then nine per record: 10 elements give 1 + 10 * 9 = 91. The cast makes
  // the product 64 bits wide.
  workload.nodes = 1 + static_cast<std::int64_t>(elements) * (kListFields + 1);
  return workload;
}

Workload ListWorkload(int elements) {
  Workload workload = ListTexts(elements);
  auto list = ListValue::GetInstance();
  for (int index = 0; index < elements; ++index) {
    // Each element is a structure of its own, not one shared value, so validation has to visit
    // separate memory for each record.
    list->push_back(FlatValue(kListFields));
  }
  workload.value = list;
  return workload;
}

// The list workload, its records laid out as a fragmented heap lays them out. The JSON
// documents keep their own layout: their allocator places nodes in blocks of its own.
Workload ScatteredListWorkload(int elements) {
  Workload workload = ListTexts(elements);
  // Names and values depend only on the field index, giving the same f0 to f7 with 0 to 7 as
  // FlatValue, so the definition and the JSON texts from ListTexts fit here too.
  workload.value = ScatteredRecords(elements, "Flat", kListFields, [](int, int index) {
    return std::make_pair(FieldName(index), IntegerValue::GetInstance(index));
  });
  return workload;
}

// Node {value: integer, next: optional Node}, `depth` levels deep.
Workload RecursiveWorkload(int depth) {
  Workload workload;
  // The reference must exist before the structure that contains it, and gets its target only once
  // that structure is built; this closes the cycle.
  auto reference = StructRefDefinition::GetInstance("Node");
  auto node =
      StructDefinition::GetInstance("Node", {{"value", IntegerDefinition::GetInstance()},
                                             {"next", OptionalDefinition::GetInstance(reference)}});
  reference->targetDefinition(node);
  workload.definition = node;
  // The "#" refers back to the root schema, which makes it recursive. Leaving "next" out of the
  // required names lets the innermost node end the chain.
  workload.schema =
      "{\"type\":\"object\",\"properties\":{\"value\":{\"type\":\"integer\"},\"next\":{\"$ref\":"
      "\"#\"}},\"required\":[\"value\"],\"additionalProperties\":false}";
  std::shared_ptr<const DataValue> value;
  std::string document;
  // Builds from the inside out: level 0 is the innermost node and has no next. Depth 2 gives
  // {"value":1,"next":{"value":0}}.
  for (int level = 0; level < depth; ++level) {
    auto current = StructValue::GetInstance("Node");
    current->SetField("value", IntegerValue::GetInstance(level));
    if (value) {
      current->SetField("next", OptionalValue::GetInstance(value));
      document = "{\"value\":" + std::to_string(level) + ",\"next\":" + document + "}";
    } else {
      document = "{\"value\":" + std::to_string(level) + "}";
    }
    value = current;
  }
  workload.value = value;
  workload.document = document;
  // An object and an integer per level; the optional wrapper has no JSON counterpart and is not
  // counted. Depth 2 makes 4 nodes.
  workload.nodes = 2 * static_cast<std::int64_t>(depth);
  return workload;
}

using MakeWorkload = Workload (*)(int);

void KestRun(benchmark::State& state, MakeWorkload make) {
  const Workload& workload = KeptFixture(make, static_cast<int>(state.range(0)));
  // The holder keeps the recursive definition's target alive.
  const std::shared_ptr<const DataDefinition> definition = workload.definition;
  for (auto _ : state) {
    // A new list per iteration keeps messages from piling up across the run.
    std::list<Kest::BaseMessage> messages;
    const bool valid = DataDefinition::Validate<StrictMatch, ValidatorModePermissive>(
        definition, workload.value, messages);
    if (!valid) {
      state.SkipWithError("value rejected");
      // SkipWithError does not leave the loop by itself, so the break is needed.
      break;
    }
    benchmark::DoNotOptimize(valid);
  }
  // Items are nodes, which makes time per item comparable across sizes and validators.
  state.SetItemsProcessed(state.iterations() * workload.nodes);
}

// The container floor of the list workload (see walk_floor.hpp).
void ListFloor(benchmark::State& state, MakeWorkload make) {
  const Workload& workload = KeptFixture(make, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Only the value is passed, no definition, so no checking against types takes part in this
    // figure.
    benchmark::DoNotOptimize(WalkFloor(*workload.value));
  }
  state.SetItemsProcessed(state.iterations() * workload.nodes);
}

#ifdef KEST_BENCH_HAVE_RAPIDJSON
void RapidJson(benchmark::State& state, MakeWorkload make) {
  const Workload& workload = KeptFixture(make, static_cast<int>(state.range(0)));
  rapidjson::Document schema_json;
  schema_json.Parse(workload.schema.c_str());
  // The validator refers to this compiled schema, which must therefore outlive it.
  const rapidjson::SchemaDocument schema(schema_json);
  rapidjson::Document document;
  document.Parse(workload.document.c_str());
  rapidjson::SchemaValidator validator(schema);
  for (auto _ : state) {
    // The validator keeps its state after a document, so it must be reset before it takes the next
    // one.
    validator.Reset();
    document.Accept(validator);
    if (!validator.IsValid()) {
      state.SkipWithError("document rejected");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * workload.nodes);
}
#endif

#ifdef KEST_BENCH_HAVE_VALIJSON
void Valijson(benchmark::State& state, MakeWorkload make) {
  const Workload& workload = KeptFixture(make, static_cast<int>(state.range(0)));
  rapidjson::Document schema_json;
  schema_json.Parse(workload.schema.c_str());
  valijson::Schema schema;
  valijson::SchemaParser parser;
  parser.populateSchema(valijson::adapters::RapidJsonAdapter(schema_json), schema);
  rapidjson::Document document;
  document.Parse(workload.document.c_str());
  // The adapter only wraps the parsed document, which must stay alive through the loop.
  const valijson::adapters::RapidJsonAdapter target(document);
  for (auto _ : state) {
    valijson::Validator validator;
    // With a null results pointer no error details are collected; only the verdict is returned.
    if (!validator.validate(schema, target, nullptr)) {
      state.SkipWithError("document rejected");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * workload.nodes);
}
#endif

// Registers one workload once per validator, with the same sizes.
void Register(const char* name, MakeWorkload make, std::int64_t largest) {
  std::vector<benchmark::internal::Benchmark*> runs;
  runs.push_back(
      benchmark::RegisterBenchmark((std::string(name) + "/kest").c_str(), KestRun, make));
#ifdef KEST_BENCH_HAVE_RAPIDJSON
  runs.push_back(
      benchmark::RegisterBenchmark((std::string(name) + "/rapidjson").c_str(), RapidJson, make));
#endif
#ifdef KEST_BENCH_HAVE_VALIJSON
  runs.push_back(
      benchmark::RegisterBenchmark((std::string(name) + "/valijson").c_str(), Valijson, make));
#endif
  for (auto* run : runs) {
    // Sizes grow tenfold from 10: a largest of 100000 gives five sizes, 1000 gives three.
    run->RangeMultiplier(10)->Range(10, largest);
  }
}

// The initializer runs during static initialization, so the benchmarks are registered before main
// starts running them. Only the two list workloads get a floor, with the same sizes as their
// validator runs so that the figures line up.
const bool kRegistered = [] {
  Register("ValidateStruct", &StructWorkload, 100000);
  Register("ValidateList", &ListWorkload, 100000);
  Register("ValidateScatteredList", &ScatteredListWorkload, 100000);
  benchmark::RegisterBenchmark("ValidateList/floor", ListFloor, &ListWorkload)
      ->RangeMultiplier(10)
      ->Range(10, 100000);
  benchmark::RegisterBenchmark("ValidateScatteredList/floor", ListFloor, &ScatteredListWorkload)
      ->RangeMultiplier(10)
      ->Range(10, 100000);
  Register("ValidateRecursive", &RecursiveWorkload, 1000);
  return true;
}();

}  // namespace
