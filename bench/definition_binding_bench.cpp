// Definitions to their introspection values and back, flat (one structure of N fields)
// and deep (N optional definitions nested in one another), beside a hand-made recursive
// converter that builds and reads the same values directly. Items are definition nodes,
// so a per-item time that stays flat from N = 100 to N = 1000 shows linear cost.

#include <kest/adapters/definition_binding.hpp>
#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/l10n/request_localizer.hpp>

#include <benchmark/benchmark.h>

#include <list>
#include <memory>
#include <string>

namespace {

using namespace Kest::Data;

using Val = std::shared_ptr<const DataValue>;

// Names are not padded, so the map's text order differs from the order of creation: "f10" comes
// before "f2".
DefinitionPtr Flat(int fields) {
  DefinitionFieldMap map;
  for (int i = 0; i < fields; ++i) {
    map.emplace("f" + std::to_string(i), IntegerDefinition::GetInstance());
  }
  return StructDefinition::GetInstance("flat", map);
}

// The string at the core is the first level, hence the loop from 1: three levels give an optional
// of an optional of a string. For 1 or less the result is the plain string definition.
DefinitionPtr Deep(int levels) {
  DefinitionPtr definition = StringDefinition::GetInstance();
  for (int i = 1; i < levels; ++i) {
    definition = OptionalDefinition::GetInstance(definition);
  }
  return definition;
}

// The anchor: the same values, built and read by plain recursion over the kinds the
// workloads use.
Val Unset() { return OptionalValue::GetInstance(); }
Val Set(const Val& content) { return OptionalValue::GetInstance(content); }

// Starts with the three optional parts unset and then sets those that the kind has: the element
// for an optional, name and fields for a structure. An integer or string definition keeps them
// unset and ends the recursion.
Val HandToValue(const DataDefinition& definition) {
  auto value = StructValue::GetInstance(TypeInfo<DataDefinition>::name());
  value->SetField("type", StringValue::GetInstance(definition.type().ToString()));
  value->SetField("name", Unset());
  value->SetField("fields", Unset());
  value->SetField("element_definition", Unset());
  if (const auto* optional = dynamic_cast<const OptionalDefinition*>(&definition)) {
    // One call per nesting level, so Deep(1000) takes the recursion 1000 calls deep.
    value->SetField("element_definition", Set(HandToValue(*optional->elementDefinition())));
  } else if (const auto* structure = dynamic_cast<const StructDefinition*>(&definition)) {
    value->SetField("name", Set(StringValue::GetInstance(structure->name())));
    // The field map is written as a list of "map-entry" structures with a "key" and a "value", the
    // form that HandFromValue walks.
    auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
    for (const auto& field : structure->fields()) {
      auto entry = StructValue::GetInstance("map-entry");
      entry->SetField("key", StringValue::GetInstance(field.first));
      entry->SetField("value", HandToValue(*field.second));
      list->push_back(entry);
    }
    value->SetField("fields", Set(list));
  }
  return value;
}

// The casts are unchecked, so the caller must know that `field` holds an optional and that it is
// set for this kind of definition. A name that is absent makes at() throw.
Val Content(const CompoundValue& value, const char* field) {
  return static_cast<const OptionalValue&>(*value.fields().at(field)).value();
}

DefinitionPtr HandFromValue(const Val& value) {
  const auto& compound = static_cast<const CompoundValue&>(*value);
  // Reverses the type text that HandToValue writes; the kind found here decides which of the other
  // fields may be read.
  const auto type = DataType::FromString(compound.fields().at("type")->ToString());
  if (type == DataType::OPTIONAL) {
    return OptionalDefinition::GetInstance(HandFromValue(Content(compound, "element_definition")));
  }
  if (type == DataType::STRUCTURE) {
    DefinitionFieldMap fields;
    // The pointer returned by Content is a temporary that does not outlast the setup of the loop.
    // The list itself stays alive because the tree under `value` still owns it.
    for (const auto& entry : static_cast<const ListValue&>(*Content(compound, "fields"))) {
      const auto& map_entry = static_cast<const CompoundValue&>(*entry);
      fields.emplace(map_entry.fields().at("key")->ToString(),
                     HandFromValue(map_entry.fields().at("value")));
    }
    return StructDefinition::GetInstance(Content(compound, "name")->ToString(), fields);
  }
  // Every kind other than a string becomes an integer definition. That is enough for the leaves in
  // use: integers in Flat, a string in Deep.
  return type == DataType::STRING ? DataDefinition::Create<std::string>()
                                  : DataDefinition::Create<long long>();
}

Val KestToValue(const DefinitionPtr& definition) {
  Val value;
  std::list<Kest::BaseMessage> messages;
  // Obtained on the first call and reused, so later iterations do not pay for it.
  static const auto localizer = Kest::L10n::RequestLocalizerHelper::GetDefaultRequestLocalizer();
  NativeToValueAdapter::Adapt(&definition, &value, messages, localizer);
  return value;
}

DefinitionPtr KestFromValue(const Val& value) {
  DefinitionPtr definition;
  // A new list per call, so its cost belongs to the measured conversion. Its content is not
  // examined.
  std::list<Kest::BaseMessage> messages;
  ValueToNativeAdapter::Adapt(value, &definition, messages);
  return definition;
}

using Make = DefinitionPtr (*)(int);

// Lets Convert run without a preparation step when the input is the definition itself.
DefinitionPtr AsDefinition(const DefinitionPtr& definition) { return definition; }
Val HandToValueOf(const DefinitionPtr& definition) { return HandToValue(*definition); }

// Converts what `prepare` makes of the workload's definition, timing `convert` alone.
template <Make make, auto prepare, auto convert>
void Convert(benchmark::State& state) {
  // Runs once, ahead of the timing. `input` keeps the prepared tree alive for all iterations.
  const auto input = prepare(make(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    benchmark::DoNotOptimize(convert(input));
  }
  // The argument equals the node count for Deep: 100 levels are 99 optionals and one string. For
  // Flat it counts the fields.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Convert<Flat, AsDefinition, KestToValue>)
    ->Name("DefinitionToValueFlat/kest")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(Convert<Flat, AsDefinition, HandToValueOf>)
    ->Name("DefinitionToValueFlat/handmade")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(Convert<Deep, AsDefinition, KestToValue>)
    ->Name("DefinitionToValueDeep/kest")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(Convert<Deep, AsDefinition, HandToValueOf>)
    ->Name("DefinitionToValueDeep/handmade")
    ->Arg(100)
    ->Arg(1000);
// Both readers get their input from KestToValue, so the library and the handmade converter decode
// the same form of value.
BENCHMARK(Convert<Flat, KestToValue, KestFromValue>)
    ->Name("ValueToDefinitionFlat/kest")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(Convert<Flat, KestToValue, HandFromValue>)
    ->Name("ValueToDefinitionFlat/handmade")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(Convert<Deep, KestToValue, KestFromValue>)
    ->Name("ValueToDefinitionDeep/kest")
    ->Arg(100)
    ->Arg(1000);
BENCHMARK(Convert<Deep, KestToValue, HandFromValue>)
    ->Name("ValueToDefinitionDeep/handmade")
    ->Arg(100)
    ->Arg(1000);

}  // namespace
