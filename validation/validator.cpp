#include <kest/validation/validator.hpp>

#include <kest/data/definition_visitors.hpp>

#include <boost/container/small_vector.hpp>

#include "validation/detail/validator_walk.hpp"

#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Kest {
namespace Data {
namespace DataValidatorHelper {

namespace {

template <typename Mode>
constexpr bool kPermissive = std::is_same<Mode, ValidatorModePermissive>::value;

template <typename Match, typename Mode>
void VisitEntry(const std::shared_ptr<const DataDefinition>& definition,
                const ValidationEntry& entry, ValidationRun& run);

template <typename Match, typename Mode>
void CheckListElements(const std::shared_ptr<const DataDefinition>& definition,
                       const DataValue& value, ValidationRun& run);

template <typename Match, typename Mode, typename Definition>
void CheckOptionalContent(const std::shared_ptr<const DataDefinition>& definition,
                          const DataValue& value, ValidationRun& run);

template <typename Match, typename Mode, typename Definition>
void CheckCompound(const std::shared_ptr<const DataDefinition>& definition, const DataValue& value,
                   ValidationRun& run);

// Whether a value of kind `actual` may stand where `expected` is defined, in the mode.
template <typename Mode>
bool KindFits(DataType expected, DataType actual) {
  return kPermissive<Mode> ? IsDataTypeCompatible(expected, actual)
                           : expected.value() == actual.value();
}

// The kind test of the mode, on the definition's code and the value's.
template <typename Mode>
bool CheckKindOf(const DataDefinition& definition, const DataValue& value, ValidationRun& run) {
  const bool fits = KindFits<Mode>(definition.type(), value.type());
  if (!fits) {
    ReportTypeMismatch(run, DefinitionText(definition), value.ToString());
  }
  return fits;
}

// The structure and error visits: the kind test, then the field walk is queued.
template <typename Match, typename Mode, typename Definition>
void QueueCompoundWalk(std::shared_ptr<const DataDefinition> definition, const DataValue& value,
                       ValidationRun& run) {
  if (CheckKindOf<Mode>(*definition, value, run)) {
    run.queue.push_back(
        ValidationWorkItem{std::move(definition), &CheckCompound<Match, Mode, Definition>, &value});
  }
}

// Kinds whose one definition class does nothing but the kind test: fields and list
// elements of these kinds are checked without a visit. (STRING and OPTIONAL are shared
// with the one-of and union-case classes, which do more.)
bool IsKindTestOnly(DataType code) {
  switch (code.value()) {
    case DataType::VOID:
    case DataType::LONG:
    case DataType::DOUBLE:
    case DataType::BOOLEAN:
    case DataType::BINARY:
    case DataType::SECRET:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Turns one definition into checks made at once and work queued for later. Hand-overs
// that test the same value against another definition (an optional's or union case's
// element, a list's element for a value taken as a whole, a reference's target) are not
// recursive: a visit names the next definition and `VisitChain` loops, so a cyclic
// definition costs a bounded loop and a report instead of the stack.
template <typename Match, typename Mode>
class DefinitionToEntriesVisitor final : public DefinitionVisitor {
 public:
  DefinitionToEntriesVisitor(const ValidationEntry& entry, ValidationRun& run)
      : entry_(entry), run_(&run) {}

  void VisitChain(const DataDefinition& first) {
    first.AcceptVisitor(*this);
    if (next_) {
      FollowHandOvers(&first);
    }
  }

  void Visit(const std::shared_ptr<const VoidDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const OpaqueDefinition>&) override {}
  void Visit(const std::shared_ptr<const DynamicStructureDefinition>& definition) override {
    VisitDynamic(definition, DataType::STRUCTURE);
  }
  void Visit(const std::shared_ptr<const DynamicErrorDefinition>& definition) override {
    VisitDynamic(definition, DataType::ERROR);
  }
  void Visit(const std::shared_ptr<const IntegerDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const DoubleDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const BooleanDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const BlobDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const StringDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const SecretDefinition>& definition) override {
    CheckKind(*definition);
  }
  void Visit(const std::shared_ptr<const ErrorDefinition>& definition) override {
    VisitCompound(definition);
  }
  void Visit(const std::shared_ptr<const StructDefinition>& definition) override {
    VisitCompound(definition);
  }

  void Visit(const std::shared_ptr<const OptionalDefinition>& definition) override {
    if (!CheckKind(*definition)) {
      return;
    }
    if (kPermissive<Mode> && ValueCode() != DataType::OPTIONAL) {
      // The value stands for the optional's content.
      HandOver(definition->elementDefinition());
      return;
    }
    Enqueue(definition, &CheckOptionalContent<Match, Mode, OptionalDefinition>);
  }

  void Visit(const std::shared_ptr<const ListDefinition>& definition) override {
    if (!CheckKind(*definition)) {
      return;
    }
    const auto code = ValueCode();
    if (code == DataType::LIST) {
      Enqueue(definition, &CheckListElements<Match, Mode>);
      return;
    }
    // Only the permissive rule lets anything but a generic list get here.
    std::shared_ptr<const DataDefinition> element = definition->elementDefinition();
    if (element &&
        (TypedListFits(code, element->type()) ||
         (code == DataType::STRUCTURE && element->type().value() == DataType::STRUCTURE))) {
      return;
    }
    // The whole value is tested against the element definition, as no field.
    entry_ = ValidationEntry{entry_.value};
    HandOver(std::move(element));
  }

  void Visit(const std::shared_ptr<const StructRefDefinition>& definition) override {
    std::shared_ptr<const DataDefinition> target = definition->targetDefinition();
    if (!target || target->type().value() != DataType::STRUCTURE) {
      // Unresolved, expired or not a structure: the value cannot be shown to fit.
      ReportTypeMismatch(*run_, definition->ToString(), entry_.value->ToString());
      return;
    }
    HandOver(std::move(target));
  }

  void Visit(const std::shared_ptr<const IsOneOfDefinition>& definition) override {
    std::string scratch;
    const std::string* text = ReadText(*entry_.value, scratch, *run_);
    // A value that is no string leaves its bad-cast message and the queue as it is.
    // The host predicate may be running on other threads at the same time.
    if (text && !definition->Check(*text)) {
      Report(*run_, kValueUnknownId, *text);
    }
  }

  void Visit(const std::shared_ptr<const UnionCaseDefinition>& definition) override {
    if (!CheckKind(*definition)) {
      return;
    }
    if (kPermissive<Mode> && ValueCode() != DataType::OPTIONAL) {
      // A plain value counts as a set case field; its union-case rule waits until the
      // element definition has had its say.
      if (entry_.parentFields) {
        pendingCases_.push_back(PendingCase{definition, entry_});
      }
      HandOver(definition->elementDefinition());
      return;
    }
    Enqueue(definition, &CheckOptionalContent<Match, Mode, UnionCaseDefinition>);
    if (entry_.parentFields) {
      CheckUnionCases(*definition, entry_, static_cast<const OptionalValue&>(*entry_.value).isSet(),
                      *run_);
    }
  }

 private:
  struct PendingCase {
    std::shared_ptr<const UnionCaseDefinition> definition;
    ValidationEntry entry;
  };

  DataType::Code ValueCode() const { return entry_.value->type().value(); }

  bool CheckKind(const DataDefinition& definition) {
    return CheckKindOf<Mode>(definition, *entry_.value, *run_);
  }

  bool CheckKindCode(DataType::Code expected) {
    const DataType valueCode = entry_.value->type();
    const bool fits = KindFits<Mode>(DataType(expected), valueCode);
    if (!fits) {
      ReportTypeMismatch(*run_, DataType(expected).ToString(), valueCode.ToString());
    }
    return fits;
  }

  template <typename Definition>
  void VisitCompound(const std::shared_ptr<const Definition>& definition) {
    QueueCompoundWalk<Match, Mode, Definition>(definition, *entry_.value, *run_);
  }

  template <typename Definition>
  void VisitDynamic(const std::shared_ptr<const Definition>& definition, DataType::Code expected) {
    if (!CheckKindCode(expected)) {
      return;
    }
    const auto& fields = definition->optFields();
    if (fields && !fields->empty()) {
      Enqueue(definition, &CheckCompound<DynamicMatch, Mode, Definition>);
    }
  }

  void Enqueue(std::shared_ptr<const DataDefinition> definition, ValidationStep step) {
    run_->queue.push_back(ValidationWorkItem{std::move(definition), step, entry_.value});
  }

  void HandOver(std::shared_ptr<const DataDefinition> next) {
    if (!next) {
      ReportTypeMismatch(*run_, kUnsetText, entry_.value->ToString());
      return;
    }
    next_ = std::move(next);
  }

  // The successor of a definition in the chain of hand-overs depends only on it and on
  // the value, so the cycle guard sees every chain that never ends.
  void FollowHandOvers(const DataDefinition* start) {
    CycleGuard<const DataDefinition*> guard(start);
    while (next_) {
      const std::shared_ptr<const DataDefinition> current = std::move(next_);
      if (guard.Repeats(current.get())) {
        ReportTypeMismatch(*run_, current->type().ToString(), entry_.value->ToString());
        break;
      }
      current->AcceptVisitor(*this);
    }
    // Innermost first, as if each union case had waited for its element's visit.
    for (auto pending = pendingCases_.rbegin(); pending != pendingCases_.rend(); ++pending) {
      if (run_->NothingReported()) {
        CheckUnionCases(*pending->definition, pending->entry, true, *run_);
      }
    }
  }

  ValidationEntry entry_;
  ValidationRun* run_;
  std::shared_ptr<const DataDefinition> next_;
  boost::container::small_vector<PendingCase, 1> pendingCases_;
};

namespace {

// One fresh visit. Empty pointers below the root fail closed, except that an opaque
// definition takes anything.
template <typename Match, typename Mode>
void VisitEntry(const std::shared_ptr<const DataDefinition>& definition,
                const ValidationEntry& entry, ValidationRun& run) {
  if (!definition) {
    ReportTypeMismatch(run, kUnsetText, TextOf(entry.value));
    return;
  }
  if (!entry.value) {
    if (definition->type().value() != DataType::OPAQUE) {
      ReportTypeMismatch(run, DefinitionText(*definition), kUnsetText);
    }
    return;
  }
  const DataType code = definition->type();
  if (IsKindTestOnly(code)) {
    CheckKindOf<Mode>(*definition, *entry.value, run);
    return;
  }
  // The structure kind has one class too; skipping its visit spares two reference-count
  // updates per list element.
  if (code.value() == DataType::STRUCTURE) {
    QueueCompoundWalk<Match, Mode, StructDefinition>(definition, *entry.value, run);
    return;
  }
  DefinitionToEntriesVisitor<Match, Mode> visitor(entry, run);
  visitor.VisitChain(*definition);
}

// What one field of a record must hold for the walk to find nothing in it: a value of a
// kind that fits `kind`, or, for an optional field, also nothing, an unset optional value
// or an optional value set to such a value.
struct PlainFieldRule {
  const std::string* name;
  DataType kind;
  bool optional;
};
using PlainFieldRules = boost::container::small_vector<PlainFieldRule, 16>;

// Whether every field definition is of a class that tests the kind alone, directly or as
// the content of an optional; if so, `rules` receives their rules in field order.
bool MakePlainFieldRules(const FieldDefinitions& fields, PlainFieldRules& rules) {
  for (const auto& field : fields) {
    const DataDefinition* definition = field.second.get();
    const bool optional = definition && typeid(*definition) == typeid(OptionalDefinition);
    // Owned by the optional definition, which the list definition holds.
    std::shared_ptr<const DataDefinition> content;
    if (optional) {
      content = static_cast<const OptionalDefinition&>(*definition).elementDefinition();
      definition = content.get();
    }
    if (!definition || !(IsKindTestOnly(definition->type()) ||
                         typeid(*definition) == typeid(StringDefinition))) {
      return false;
    }
    rules.push_back(PlainFieldRule{&field.first, definition->type(), optional});
  }
  return true;
}

template <typename Mode>
bool FitsPlainField(const PlainFieldRule& rule, const DataValue* value) {
  if (!value) {
    return false;
  }
  const DataType code = value->type();
  if (!rule.optional) {
    return KindFits<Mode>(rule.kind, code);
  }
  if (code.value() != DataType::OPTIONAL) {
    // The permissive mode lets a plain value stand for the optional's content.
    return kPermissive<Mode> && KindFits<Mode>(rule.kind, code);
  }
  const auto& optional = static_cast<const OptionalValue&>(*value);
  if (!optional.isSet()) {
    return true;
  }
  const std::shared_ptr<const DataValue> content = optional.value();
  return content && KindFits<Mode>(rule.kind, content->type());
}

// Whether `value` is a structure whose fields all fit `rules`, with every field that is
// not optional present and, under StrictMatch, no field the rules do not name: one in
// which the walk would find nothing.
template <typename Match, typename Mode>
bool IsFittingRecord(const PlainFieldRules& rules, const DataValue* value) {
  if (!value || value->type().value() != DataType::STRUCTURE) {
    return false;
  }
  constexpr bool kStrictMatch = std::is_same<Match, StrictMatch>::value;
  const FieldValues& present = static_cast<const CompoundValue&>(*value).fields();
  auto held = present.begin();
  for (const PlainFieldRule& rule : rules) {
    int order = 1;
    while (held != present.end() && (order = held->first.compare(*rule.name)) < 0) {
      // A field the definition does not list: passed over, unless it would be checked.
      if (kStrictMatch) {
        return false;
      }
      ++held;
    }
    if (held == present.end() || order != 0) {
      if (!rule.optional) {
        return false;
      }
      continue;
    }
    if (!FitsPlainField<Mode>(rule, held->second.get())) {
      return false;
    }
    ++held;
  }
  return !kStrictMatch || held == present.end();
}

// Lists of flat records are the common case. The leading elements that are fitting
// records need no visit: the walk would come to them last, after every other element,
// and find nothing in them. One forward pass over them spares a queued walk each, and
// steps through memory in the order in which records are usually built, asking for the
// records a few places ahead.
template <typename Match, typename Mode>
ListValue::const_iterator SkipFittingRecords(const DataDefinition* element,
                                             const ListValue& list) {
  PlainFieldRules rules;
  if (!element || element->type().value() != DataType::STRUCTURE ||
      !MakePlainFieldRules(static_cast<const StructDefinition&>(*element).fields(), rules)) {
    return list.begin();
  }
  LookaheadCursor<ListValue::const_iterator> record(list.begin(), list.end());
  while (!record.AtEnd() && IsFittingRecord<Match, Mode>(rules, (*record)->get())) {
    record.Advance();
  }
  return *record;
}

template <typename Match, typename Mode>
void CheckListElements(const std::shared_ptr<const DataDefinition>& definition,
                       const DataValue& value, ValidationRun& run) {
  const auto& list = static_cast<const ListValue&>(value);
  const std::shared_ptr<const DataDefinition> element =
      static_cast<const ListDefinition&>(*definition).elementDefinition();
  const auto unchecked = SkipFittingRecords<Match, Mode>(element.get(), list);
  for (auto item = ReverseCursor(unchecked, list.end()); !item.AtEnd(); item.Advance()) {
    VisitEntry<Match, Mode>(element, ValidationEntry{(*item)->get()}, run);
  }
}

template <typename Match, typename Mode, typename Definition>
void CheckOptionalContent(const std::shared_ptr<const DataDefinition>& definition,
                          const DataValue& value, ValidationRun& run) {
  const auto& optional = static_cast<const OptionalValue&>(value);
  if (!optional.isSet()) {
    return;
  }
  const std::shared_ptr<const DataValue> content = optional.value();
  VisitEntry<Match, Mode>(static_cast<const Definition&>(*definition).elementDefinition(),
                          ValidationEntry{content.get()}, run);
}

// Visits the present fields from the greatest name down, each at once with a fresh
// visitor; the first absent required field ends the walk. Both maps share one order, so
// they are walked side by side instead of looking each name up.
template <typename Match, typename Mode>
void CheckCompoundFields(const DataDefinition& definition, const FieldDefinitions& fields,
                         boost::string_view structName, const CompoundValue& value,
                         ValidationRun& run) {
  const FieldValues& present = value.fields();
  auto candidate = ReverseCursor(present);
  for (auto listed = ReverseCursor(fields); !listed.AtEnd(); listed.Advance()) {
    const auto& field = *listed;
    int order = 1;
    while (!candidate.AtEnd() && (order = (*candidate)->first.compare(field->first)) > 0) {
      candidate.Advance();
    }
    if (!candidate.AtEnd() && order == 0) {
      const auto& held = **candidate;
      VisitEntry<Match, Mode>(
          field->second, ValidationEntry{held.second.get(), &present, held.first, structName}, run);
      continue;
    }
    const std::shared_ptr<const DataDefinition>& fieldDefinition = field->second;
    if (!fieldDefinition || fieldDefinition->type().value() != DataType::OPTIONAL) {
      Report(run, kFieldMissingId, field->first, DefinitionText(definition), value.ToString());
      return;
    }
  }
}

template <typename Match, typename Mode, typename Definition>
void CheckCompound(const std::shared_ptr<const DataDefinition>& definition, const DataValue& value,
                   ValidationRun& run) {
  const auto& compoundDefinition = static_cast<const Definition&>(*definition);
  const auto& compoundValue = static_cast<const CompoundValue&>(value);
  // An unset field map reads as empty.
  const FieldDefinitions& fields = compoundDefinition.fields();
  // A dynamic definition hands out its name by value; keep it for the walk.
  const auto& structName = compoundDefinition.name();
  CheckCompoundFields<Match, Mode>(compoundDefinition, fields, structName, compoundValue, run);
  if (std::is_same<Match, StrictMatch>::value) {
    CheckExtraFields(compoundDefinition, fields, compoundValue, run);
  }
}

template <typename Match, typename Mode>
bool RunValidation(const std::shared_ptr<const DataDefinition>& definition,
                   const std::shared_ptr<const DataValue>& value,
                   std::list<BaseMessage>& messages) {
  // The walk points into the value tree without owning it, and a host predicate may
  // release the caller's pointer. Definitions need no such hold: every definition being
  // visited or queued is held by its visit or its work item.
  const std::shared_ptr<const DataValue> root = value;
  ValidationRun run(messages);
  VisitEntry<Match, Mode>(definition, ValidationEntry{root.get()}, run);
  while (!run.queue.empty()) {
    // Off the queue before its step runs: the step may queue more or empty the queue.
    const ValidationWorkItem item = std::move(run.queue.back());
    run.queue.pop_back();
    item.step(item.definition, *item.value, run);
  }
  return run.Valid();
}

}  // namespace
}  // namespace DataValidatorHelper

template <typename Match, typename Mode>
bool DataValidator::Validate(const std::shared_ptr<const DataDefinition>& definition,
                             const std::shared_ptr<const DataValue>& value,
                             std::list<Kest::BaseMessage>& messages) {
  if (!definition || !value) {
    return !definition && !value;
  }
  return DataValidatorHelper::RunValidation<Match, Mode>(definition, value, messages);
}

template <typename Match, typename Mode>
bool DataDefinition::Validate(const std::shared_ptr<const DataDefinition>& definition,
                              const std::shared_ptr<const DataValue>& value,
                              std::list<Kest::BaseMessage>& messages) {
  return DataValidator::Validate<Match, Mode>(definition, value, messages);
}

#define KEST_VALIDATION_ENTRY(Match, Mode)                                                         \
  template bool DataValidator::Validate<Match, Mode>(const std::shared_ptr<const DataDefinition>&, \
                                                     const std::shared_ptr<const DataValue>&,      \
                                                     std::list<Kest::BaseMessage>&);               \
  template KEST_API bool DataDefinition::Validate<Match, Mode>(                                    \
      const std::shared_ptr<const DataDefinition>&, const std::shared_ptr<const DataValue>&,       \
      std::list<Kest::BaseMessage>&);

KEST_VALIDATION_ENTRY(LooseMatch, ValidatorModePermissive)
KEST_VALIDATION_ENTRY(LooseMatch, ValidatorModeStrict)
KEST_VALIDATION_ENTRY(StrictMatch, ValidatorModePermissive)
KEST_VALIDATION_ENTRY(StrictMatch, ValidatorModeStrict)
#undef KEST_VALIDATION_ENTRY

}  // namespace Data
}  // namespace Kest
