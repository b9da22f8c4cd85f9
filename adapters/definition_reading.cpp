#include <kest/adapters/definition_binding.hpp>
#include <kest/adapters/report_casts.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/foundation/optional_ptr.hpp>

#include <utility>

#include "adapters/detail/definition_binding.hpp"
#include "adapters/detail/read_scalar.hpp"
#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {
namespace {

using Access = DefinitionMemberAccess;
using Helper = ValueToNativeAdapter::CompoundHelper<StructValue>;
using ValuePtr = ValueToNativeAdapter::ValuePtr;
using Messages = std::list<BaseMessage>;
using V2N_internal::StackMapCnt;

constexpr char kMissingReferenceId[] = "kest.adapt.missing.reference";

// Ends the read after a report.
void Stop(StackMapCnt& work, Messages& messages, BaseMessage message) {
  messages.push_back(std::move(message));
  work.entries.clear();
}

// Engaging an optional holder: it takes its default, and the read of `value` into the
// content is queued.
void Engage(boost::optional<std::string>& holder, const ValuePtr& value, StackMapCnt& work) {
  holder.emplace();
  PushNativeWorkEntry(value, &*holder, work);
}
void Engage(boost::optional<DefinitionFieldMap>& holder, const ValuePtr& value, StackMapCnt& work) {
  holder.emplace();
  PushNativeWorkEntry(value, &*holder, work);
}
void Engage(boost::optional<DefinitionPtr>& holder, const ValuePtr& value, StackMapCnt& work) {
  holder.emplace();
  PushNativeWorkEntry(value, &*holder, work);
}
// An element definition is optional by being empty; engaged, it is the new definition of
// the kind the value names, filled in place.
void Engage(OptionalPtr<const DataDefinition>& element, const ValuePtr& value,
            StackMapCnt& work) {
  const auto definition = TypeInfo<DataDefinition>::defaultInstance(value);
  element = definition;
  PushNativeWorkEntry(value, definition.get(), work);
}

// Reads one optional field: an optional value by its content, any other value as the
// content itself. Reports nothing; the content's read does.
template <class Holder>
class OptionalVisitor final : public detail::ValueShapeVisitor {
 public:
  OptionalVisitor(const NativePtr& dst, StackMapCnt& work) : dst_(dst), work_(work) {}

 private:
  // A set optional without content reads like an unset one: there is nothing to read.
  void Optional(const std::shared_ptr<const OptionalValue>& value) override {
    const auto content = value->value();
    if (value->isSet() && content) {
      Engage(*dst_.As<Holder>(), content, work_);
    }
  }
  void Other(const ValuePtr& value) override { Engage(*dst_.As<Holder>(), value, work_); }

  const NativePtr& dst_;
  StackMapCnt& work_;
};

// A string stands for the content itself, an empty one for none.
template <class Holder>
void ReadOptionalStep(const ValuePtr& value, const NativePtr& native, StackMapCnt& work,
                      Messages& messages) {
  if (!value) {
    detail::ReportInvalidType(messages);
    work.entries.clear();
    return;
  }
  if (const auto text = DowncastToStringValue(value)) {
    if (!text->value().empty()) {
      Engage(*native.As<Holder>(), value, work);
    }
    return;
  }
  OptionalVisitor<Holder> visitor(native, work);
  value->AcceptVisitor(visitor);
}

// The field's value when the structure has it and nothing went wrong so far; an absent
// optional field is not reported. An unset optional value is skipped here, since reading
// it would change nothing: every written value carries its unused fields that way, and
// not queueing them keeps reading within a small factor of a hand-made reader
// (ValueToDefinitionFlat and ValueToDefinitionDeep in bench/).
ValuePtr OptionalField(const Helper& helper, const char* name) {
  if (helper.HasNewMessages() || !helper.value) {
    return nullptr;
  }
  const auto& fields = helper.value->fields();
  const auto found = fields.find(name);
  if (found == fields.end()) {
    return nullptr;
  }
  const auto optional = DowncastToOptionalValue(found->second);
  return optional && !optional->isSet() ? nullptr : found->second;
}

template <class Holder>
void ReadOptionalField(Helper& helper, const char* name, Holder& holder) {
  if (const auto field = OptionalField(helper, name)) {
    helper.work.entries.push_back({field, &ReadOptionalStep<Holder>, NativePtr(&holder)});
  }
}

// A field the kind does not use is read all the same, so that a malformed one fails, into
// a holder that lives as long as the work.
template <class Holder>
void ReadIgnoredField(Helper& helper, const char* name) {
  if (const auto field = OptionalField(helper, name)) {
    auto scratch = std::make_shared<Holder>();
    helper.work.entries.push_back({field, &ReadOptionalStep<Holder>, NativePtr(scratch.get())});
    helper.work.scratch.push_back(std::move(scratch));
  }
}

void ReadIgnoredNameField(Helper& helper) {
  ReadIgnoredField<boost::optional<std::string>>(helper, detail::kNameField);
}
void ReadIgnoredElementDefinitionField(Helper& helper) {
  ReadIgnoredField<boost::optional<DefinitionPtr>>(helper, detail::kElementDefinitionField);
}
void ReadIgnoredFieldsField(Helper& helper) {
  ReadIgnoredField<boost::optional<DefinitionFieldMap>>(helper, detail::kFieldsField);
}

// The register of the structures and errors whose fields are being read, by name, for
// the references inside them. An enclosing structure keeps its entry against an inner
// one of the same name; "map-entry" never enters.
void RegisterStructDefinitionName(StackMapCnt& work, const std::string& name,
                                  DataDefinition* handle) {
  if (name != detail::kMapEntryName) {
    work.names.emplace(name, handle);
  }
}

void UnregisterStructDefinitionName(StackMapCnt& work, const std::string& name) {
  if (name != detail::kMapEntryName) {
    work.names.erase(name);
  }
}

template <class D>
void RegisterNameStep(const ValuePtr&, const NativePtr& native, StackMapCnt& work, Messages&) {
  D* definition = native.As<D>();
  RegisterStructDefinitionName(work, definition->name(), definition);
}

template <class D>
void UnregisterNameStep(const ValuePtr&, const NativePtr& native, StackMapCnt& work, Messages&) {
  UnregisterStructDefinitionName(work, native.As<D>()->name());
}

// The target is held weakly, so a structure that refers to itself owns no cycle.
void ResolveStructRefNameStep(const ValuePtr&, const NativePtr& native, StackMapCnt& work,
                              Messages& messages) {
  auto& reference = *native.As<StructRefDefinition>();
  const std::string& name = reference.targetName();
  const auto found = work.names.find(name);
  if (found == work.names.end()) {
    Stop(work, messages, Message<CoreTag>(kMissingReferenceId, name));
    return;
  }
  reference.targetDefinition(found->second->GetConstPtr());
}

// Queues a step on the structure being read itself, into the definition being filled.
void PushStructValueWorkEntry(Helper& helper, ValueToNativeAdapter::AdaptFn step,
                              DataDefinition* definition) {
  ValuePtr source = helper.value;
  if (!source) {
    source = helper.emptyString;
  }
  helper.work.entries.push_back({std::move(source), step, NativePtr(definition)});
}

// The fields each shape reads, in queueing order; the last one queued runs first. The
// visited definition is the one being filled, visited as const only to learn its class.
struct DvToNv {
  using Helper = ValueToNativeAdapter::CompoundHelper<StructValue>;

  static void Leaf(Helper& helper, const DataDefinition&) {
    ReadIgnoredNameField(helper);
    ReadIgnoredElementDefinitionField(helper);
    ReadIgnoredFieldsField(helper);
  }
  // Name first, then the register, the fields with everything nested in them, and the
  // unregister once they are all read.
  template <class D>
  static void Compound(Helper& helper, const D& visited) {
    D& definition = const_cast<D&>(visited);
    ReadIgnoredElementDefinitionField(helper);
    PushStructValueWorkEntry(helper, &UnregisterNameStep<D>, &definition);
    ReadOptionalField(helper, detail::kFieldsField, Access::Fields(definition));
    PushStructValueWorkEntry(helper, &RegisterNameStep<D>, &definition);
    ReadOptionalField(helper, detail::kNameField, Access::Name(definition));
  }
  template <class D>
  static void Container(Helper& helper, const D& visited) {
    D& definition = const_cast<D&>(visited);
    ReadIgnoredNameField(helper);
    ReadIgnoredFieldsField(helper);
    ReadOptionalField(helper, detail::kElementDefinitionField, Access::Element(definition));
  }
  static void Reference(Helper& helper, const StructRefDefinition& visited) {
    auto& definition = const_cast<StructRefDefinition&>(visited);
    ReadIgnoredElementDefinitionField(helper);
    ReadIgnoredFieldsField(helper);
    PushStructValueWorkEntry(helper, &ResolveStructRefNameStep, &definition);
    ReadOptionalField(helper, detail::kNameField, Access::Name(definition));
  }
};

// Reads a field map from a list of "map-entry" structures or from a structure's fields.
// Every entry is checked and given its slot before any field definition is read.
class MapVisitor final : public detail::ValueShapeVisitor {
 public:
  MapVisitor(const NativePtr& dst, StackMapCnt& work, Messages& msgs)
      : dst_(dst), work_(work), msgs_(msgs) {}

  bool succeeded = false;

 private:
  void List(const std::shared_ptr<const ListValue>& list) override {
    auto& map = *dst_.As<DefinitionFieldMap>();
    map.clear();
    for (const ValuePtr& element : *list) {
      if (!element || element->type() != DataType::STRUCTURE) {
        detail::ReportInvalidType(msgs_);
        work_.entries.clear();
        return;
      }
      const auto& entry = static_cast<const CompoundValue&>(*element);
      ValuePtr key;
      ValuePtr definition;
      std::string name;
      if (!entry.GetField(detail::kMapEntryKeyField, key, msgs_) ||
          !entry.GetField(detail::kMapEntryValueField, definition, msgs_) ||
          !detail::ReadScalar(key, name, msgs_)) {
        work_.entries.clear();
        return;
      }
      const auto slot = map.emplace(std::move(name), nullptr);
      if (!slot.second) {
        Stop(work_, msgs_, Message<CoreTag>(Kest::detail::kDuplicateMapElementId, key->ToString()));
        return;
      }
      PushNativeWorkEntry(definition, &slot.first->second, work_);
    }
    succeeded = true;
  }

  void Struct(const std::shared_ptr<const StructValue>& structure) override {
    succeeded = true;
    auto& map = *dst_.As<DefinitionFieldMap>();
    map.clear();
    for (const auto& field : structure->fields()) {
      PushNativeWorkEntry(field.second, &map.emplace(field.first, nullptr).first->second, work_);
    }
  }

  void Other(const ValuePtr&) override {}

  const NativePtr& dst_;
  StackMapCnt& work_;
  Messages& msgs_;
};

void ReadFieldMapStep(const ValuePtr& value, const NativePtr& native, StackMapCnt& work,
                      Messages& messages) {
  const auto before = messages.size();
  if (const auto text = DowncastToStringValue(value)) {
    if (text->value().empty()) {
      native.As<DefinitionFieldMap>()->clear();
    } else {
      Stop(work, messages, Message<CoreTag>(Kest::detail::kBadCast1Id, text->value()));
    }
    return;
  }
  MapVisitor visitor(native, work, messages);
  if (value) {
    value->AcceptVisitor(visitor);
  }
  if (!visitor.succeeded) {
    // Every stop is reported, so the read cannot count as a success after dropping work.
    if (messages.size() == before) {
      detail::ReportInvalidType(messages);
    }
    work.entries.clear();
  }
}

void ReadDefinitionPtrStep(const ValuePtr& value, const NativePtr& native, StackMapCnt& work,
                           Messages&) {
  const auto definition = TypeInfo<DataDefinition>::defaultInstance(value);
  *native.As<DefinitionPtr>() = definition;
  PushNativeWorkEntry(value, definition.get(), work);
}

}  // namespace

template <>
void ValueToNativeAdapter::CompoundHelper<StructValue>::AddFields<DataDefinition>(
    DataDefinition* definition) {
  detail::DefinitionToEntriesVisitor<DvToNv> visitor(this);
  definition->AcceptVisitor(visitor);
  if (HasNewMessages()) {
    return;
  }
  DataType* kind = &Access::Kind(*definition);
  if (value) {
    AddField(detail::kTypeField, kind);
  } else if (emptyString) {
    // Names no kind: the definition's code becomes 22.
    PushNativeWorkEntry(emptyString, kind, work);
  }
}

ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<DataDefinition>::Get(
    DataDefinition*) {
  return &StructFromValue<DataDefinition>;
}

ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<DefinitionPtr>::Get(
    DefinitionPtr*) {
  return &ReadDefinitionPtrStep;
}

ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<DefinitionFieldMap>::Get(
    DefinitionFieldMap*) {
  return &ReadFieldMapStep;
}

}  // namespace Data
}  // namespace Kest
