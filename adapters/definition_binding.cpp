#include <kest/adapters/definition_binding.hpp>
#include <kest/data/value_casts.hpp>

#include <iterator>
#include <utility>

#include "adapters/detail/definition_binding.hpp"
#include "data/detail/cycle_guard.hpp"
#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Data {
namespace {

using Access = DefinitionMemberAccess;
using ValueSlot = NativeToValueAdapter::ValueSlot;
using Messages = std::list<BaseMessage>;
using SrcType = NativeToDefinitionAdapter::SrcType;
using DefinitionSlot = NativeToDefinitionAdapter::DefinitionSlot;
using N2DWork = N2D_internal::StackMapCnt;

// The name of the structures, errors and references that a value has not named yet.
constexpr char kUninitializedName[] = "_uninitialized";

// The empty instance of each kind that a value may name, indexed by kind code.
using EmptyInstance = std::shared_ptr<DataDefinition> (*)();
template <class D>
std::shared_ptr<DataDefinition> MakeEmpty() {
  return D::GetInstance();
}
template <class D>
std::shared_ptr<DataDefinition> MakeNamed() {
  return D::GetInstance(kUninitializedName);
}
template <class D>
std::shared_ptr<DataDefinition> MakeContainer() {
  return D::GetInstance(nullptr);
}
// The order of the rows is the lookup: code 6 gives an error and code 9 a structure, both named
// "_uninitialized", and codes 7 and 8 give containers without an element. A row moved or inserted
// here must still sit at its kind's code.
constexpr EmptyInstance kEmptyInstances[] = {
    &MakeEmpty<VoidDefinition>,         &MakeEmpty<IntegerDefinition>,
    &MakeEmpty<DoubleDefinition>,       &MakeEmpty<BooleanDefinition>,
    &MakeEmpty<BlobDefinition>,         &MakeEmpty<StringDefinition>,
    &MakeNamed<ErrorDefinition>,        &MakeContainer<OptionalDefinition>,
    &MakeContainer<ListDefinition>,     &MakeNamed<StructDefinition>,
    &MakeEmpty<OpaqueDefinition>,       &MakeEmpty<SecretDefinition>,
    &MakeNamed<StructRefDefinition>,    &MakeEmpty<DynamicStructureDefinition>,
    &MakeEmpty<DynamicErrorDefinition>,
};

// Native to value.

// An optional value, set and filled by the content's step when the holder is engaged.
template <class Holder>
void OptionalToValueStep(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work, Messages&) {
  auto optional = OptionalValue::GetInstance();
  const Holder& holder = *src.As<Holder>();
  if (holder) {
    // The new optional value is not shared yet, so its content slot may still be filled.
    auto* content = const_cast<ValueSlot*>(&optional->value(nullptr));
    // `content` points into the new optional value, which stays put when the pointer to it is
    // moved into `dst` below, so the queued step can fill it after the optional value is in place.
    PushValueWorkEntry(&*holder, content, work);
  }
  *dst = std::move(optional);
}

// The field is created at once and filled when its step runs. The step keeps the address of
// `holder`, so a temporary must not be passed.
template <class Holder>
void AddOptionalField(NativeToValueAdapter::CompoundHelper<StructValue>& helper, const char* name,
                      const Holder& holder) {
  helper.work.entries.push_back(
      {NativeConstPtr(&holder), &OptionalToValueStep<Holder>, &helper.value->fields()[name]});
}

// Never engaged; shared by every conversion and never written.
template <class Holder>
const Holder& Unset() {
  // Static because queued steps keep its address after this call has returned.
  static const Holder unset;
  return unset;
}

void AddUnsetNameField(NativeToValueAdapter::CompoundHelper<StructValue>& helper) {
  AddOptionalField(helper, detail::kNameField, Unset<boost::optional<std::string>>());
}
void AddUnsetElementDefinitionField(NativeToValueAdapter::CompoundHelper<StructValue>& helper) {
  AddOptionalField(helper, detail::kElementDefinitionField,
                   Unset<boost::optional<DefinitionPtr>>());
}
void AddUnsetFieldsField(NativeToValueAdapter::CompoundHelper<StructValue>& helper) {
  AddOptionalField(helper, detail::kFieldsField, Unset<boost::optional<DefinitionFieldMap>>());
}

using detail::DefinitionTrail;

void LeaveDefinitionStep(const NativeConstPtr&, ValueSlot* const&, Deque& work, Messages&) {
  DefinitionTrail::Of(work.definitionTrail).Leave();
}

// A definition met again inside itself is written as a reference to its name.
void DefinitionToValueStep(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                           Messages& messages) {
  const auto reference =
      DefinitionTrail::Of(work.definitionTrail).ReferenceInPlaceOf(*src.As<DataDefinition>());
  NativeToValueAdapter::StructToValue<DataDefinition>(
      reference ? NativeConstPtr(reference.get()) : src, dst, work, messages);
}

// The fields each shape writes, in queueing order; the last one queued runs first.
struct NvToDv {
  using Helper = NativeToValueAdapter::CompoundHelper<StructValue>;

  // The fields queued after this call write what lies inside `definition`.
  static void Enter(Helper& helper, const DataDefinition& definition) {
    DefinitionTrail::Of(helper.work.definitionTrail).Enter(definition);
    helper.work.entries.push_back({NativeConstPtr(), &LeaveDefinitionStep, nullptr});
  }

  static void Leaf(Helper& helper, const DataDefinition&) {
    AddUnsetNameField(helper);
    AddUnsetElementDefinitionField(helper);
    AddUnsetFieldsField(helper);
  }
  template <class D>
  static void Compound(Helper& helper, const D& definition) {
    Enter(helper, definition);
    AddUnsetElementDefinitionField(helper);
    AddOptionalField(helper, detail::kFieldsField, Access::Fields(definition));
    AddOptionalField(helper, detail::kNameField, Access::Name(definition));
  }
  template <class D>
  static void Container(Helper& helper, const D& definition) {
    Enter(helper, definition);
    AddUnsetNameField(helper);
    AddUnsetFieldsField(helper);
    AddOptionalField(helper, detail::kElementDefinitionField, Access::Element(definition));
  }
  static void Reference(Helper& helper, const StructRefDefinition& definition) {
    AddUnsetElementDefinitionField(helper);
    AddUnsetFieldsField(helper);
    AddOptionalField(helper, detail::kNameField, Access::Name(definition));
  }
};

void DefinitionPtrToValueStep(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                              Messages& messages) {
  const DefinitionPtr& definition = *src.As<DefinitionPtr>();
  if (!definition) {
    messages.push_back(
        Message<CoreTag>(Kest::detail::kUnsetNonOptionalFieldId, detail::kDefinitionStructName));
    // Dropping the whole stack, not just this step, ends the conversion at the first empty
    // pointer.
    work.entries.clear();
    return;
  }
  PushValueWorkEntry(definition.get(), dst, work);
}

// Each "map-entry" joins the list before its fields are filled through their slots.
void FieldMapToValueStep(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work, Messages&) {
  auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
  for (const auto& field : *src.As<DefinitionFieldMap>()) {
    auto entry = StructValue::GetInstance(detail::kMapEntryName);
    // Joining now keeps the list in the map's order, although the steps run backwards: for fields
    // a and b, b's value and key are filled before a's.
    list->push_back(entry);
    PushValueWorkEntry(&field.first, &entry->fields()[detail::kMapEntryKeyField], work);
    PushValueWorkEntry(&field.second, &entry->fields()[detail::kMapEntryValueField], work);
  }
  *dst = std::move(list);
}

// Native to definition.

void OptionalFinishStep(const SrcType& src, DefinitionSlot* const& dst, N2DWork&, const Messages&) {
  *dst = OptionalDefinition::GetInstance(*src.element);
}

// The content's definition is built first into a slot of its own, then wrapped.
template <class Content>
void OptionalDefinitionStep(const SrcType& src, DefinitionSlot* const& dst, N2DWork& work,
                            const Messages&) {
  SrcType finish;
  finish.element = std::make_shared<DefinitionSlot>();
  // Taken before `finish` is moved from. The slot is owned by the finish entry and lives until
  // that step has read it.
  DefinitionSlot* content = finish.element.get();
  work.entries.push_back({std::move(finish), &OptionalFinishStep, dst});
  work.entries.push_back({src, NativeToDefinitionAdapter::AdaptMethod<Content>::Get(), content});
}

// Runs when both slots hold their definitions, and describes what FieldMapToValueStep writes: a
// list of "map-entry" structures.
void FieldMapFinishStep(const SrcType& src, DefinitionSlot* const& dst, N2DWork&, const Messages&) {
  *dst = ListDefinition::GetInstance(
      StructDefinition::GetInstance(detail::kMapEntryName, *src.fields));
}

void FieldMapDefinitionStep(const SrcType&, DefinitionSlot* const& dst, N2DWork& work,
                            const Messages&) {
  SrcType finish;
  finish.fields = std::make_shared<DefinitionFieldMap>();
  DefinitionSlot* key = &(*finish.fields)[detail::kMapEntryKeyField];
  DefinitionSlot* value = &(*finish.fields)[detail::kMapEntryValueField];
  work.entries.push_back({std::move(finish), &FieldMapFinishStep, dst});
  work.entries.push_back(
      {SrcType(), NativeToDefinitionAdapter::AdaptMethod<std::string>::Get(), key});
  work.entries.push_back(
      {SrcType(), NativeToDefinitionAdapter::AdaptMethod<DataDefinition>::Get(), value});
}

}  // namespace

std::string TypeInfo<DataDefinition>::name() { return detail::kDefinitionStructName; }

// Looks ahead at the "type" field only to choose a class, since the class decides which fields the
// reader fills. The kind member is set later, when that field is read in full.
std::shared_ptr<DataDefinition> TypeInfo<DataDefinition>::defaultInstance(
    const std::shared_ptr<const DataValue>& value) {
  std::string text;
  if (const auto compound = DowncastToCompoundValue(value)) {
    std::shared_ptr<const DataValue> type;
    // Problems met while looking ahead are not reported here; the later read of the same field
    // makes its own reports.
    Messages dropped;
    if (compound->GetField(detail::kTypeField, type, dropped) && type) {
      DataValue::Value(type, text, dropped);
    }
  }
  const auto code = DataType::FromString(text).value();
  // The table has 15 rows, so codes 0 to 14 index it. A code such as 22 falls through to the
  // definition of long long.
  if (code < std::size(kEmptyInstances)) {
    return kEmptyInstances[code]();
  }
  return DataDefinition::Create<long long>();
}

template <>
void NativeToValueAdapter::CompoundHelper<StructValue>::AddFields<DataDefinition>(
    const DataDefinition* definition) {
  detail::DefinitionToEntriesVisitor<NvToDv> visitor(this);
  definition->AcceptVisitor(visitor);
  // Taken from the definition's member, not from its class: a definition read with a kind outside
  // the table is a long long one, yet still carries the kind it was read with.
  AddField(detail::kTypeField, &Access::Kind(*definition));
}

template <>
void NativeToDefinitionAdapter::CompoundHelper<StructDefinition>::AddFields<DataDefinition>() {
  // A string, because the kind is written as text. These four fields must stay in step with "type"
  // and the three that the NvToDv shapes write.
  AddField<std::string>(detail::kTypeField);
  AddField<boost::optional<DefinitionPtr>>(detail::kElementDefinitionField);
  AddField<boost::optional<std::string>>(detail::kNameField);
  AddField<boost::optional<DefinitionFieldMap>>(detail::kFieldsField);
}

NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<DataDefinition>::Get(
    const DataDefinition*) {
  return &DefinitionToValueStep;
}

NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<DefinitionPtr>::Get(
    const DefinitionPtr*) {
  return &DefinitionPtrToValueStep;
}

NativeToValueAdapter::AdaptFn NativeToValueAdapter::AdaptMethod<DefinitionFieldMap>::Get(
    const DefinitionFieldMap*) {
  return &FieldMapToValueStep;
}

NativeToDefinitionAdapter::AdaptFn NativeToDefinitionAdapter::AdaptMethod<DataDefinition>::Get() {
  return &StructToDefinition<DataDefinition>;
}

NativeToDefinitionAdapter::AdaptFn
NativeToDefinitionAdapter::AdaptMethod<DefinitionFieldMap>::Get() {
  return &FieldMapDefinitionStep;
}

NativeToDefinitionAdapter::AdaptFn
NativeToDefinitionAdapter::AdaptMethod<boost::optional<std::string>>::Get() {
  return &OptionalDefinitionStep<std::string>;
}

NativeToDefinitionAdapter::AdaptFn
NativeToDefinitionAdapter::AdaptMethod<boost::optional<DefinitionFieldMap>>::Get() {
  return &OptionalDefinitionStep<DefinitionFieldMap>;
}

NativeToDefinitionAdapter::AdaptFn
NativeToDefinitionAdapter::AdaptMethod<boost::optional<DefinitionPtr>>::Get() {
  // Described by the definition pointed to, not by the pointer, just as DefinitionPtrToValueStep
  // adds no layer of its own.
  return &OptionalDefinitionStep<DataDefinition>;
}

}  // namespace Data
}  // namespace Kest
