#include <kest/data/definition_visitors.hpp>
#include <kest/native/value_readers.hpp>

#include "validation/detail/validator_walk.hpp"

#include <boost/logic/tribool.hpp>

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kest {
namespace Data {
namespace DataValidatorHelper {

namespace {

// Collects the parts of a definition that its text form prints.
class PrintedParts final : public DefinitionVisitor {
 public:
  explicit PrintedParts(std::vector<const DataDefinition*>& parts) : parts_(parts) {}

  void Visit(const std::shared_ptr<const OptionalDefinition>& definition) override {
    parts_.push_back(definition->elementDefinition().get());
  }
  void Visit(const std::shared_ptr<const ListDefinition>& definition) override {
    parts_.push_back(definition->elementDefinition().get());
  }
  void Visit(const std::shared_ptr<const StructDefinition>& definition) override {
    AddFields(definition->fields());
  }
  void Visit(const std::shared_ptr<const ErrorDefinition>& definition) override {
    AddFields(definition->fields());
  }
  // The other kinds print fixed words.
  void Visit(const std::shared_ptr<const VoidDefinition>&) override {}
  void Visit(const std::shared_ptr<const OpaqueDefinition>&) override {}
  void Visit(const std::shared_ptr<const DynamicStructureDefinition>&) override {}
  void Visit(const std::shared_ptr<const DynamicErrorDefinition>&) override {}
  void Visit(const std::shared_ptr<const IntegerDefinition>&) override {}
  void Visit(const std::shared_ptr<const DoubleDefinition>&) override {}
  void Visit(const std::shared_ptr<const BooleanDefinition>&) override {}
  void Visit(const std::shared_ptr<const BlobDefinition>&) override {}
  void Visit(const std::shared_ptr<const StringDefinition>&) override {}
  void Visit(const std::shared_ptr<const SecretDefinition>&) override {}
  void Visit(const std::shared_ptr<const StructRefDefinition>&) override {}
  void Visit(const std::shared_ptr<const IsOneOfDefinition>&) override {}
  void Visit(const std::shared_ptr<const UnionCaseDefinition>&) override {}

 private:
  // The parts stay owned by their definition, which outlives the check.
  void AddFields(const FieldDefinitions& fields) {
    for (const auto& field : fields) {
      // A null field definition is stored too; PrintsFinitely skips null parts when it reaches
      // them.
      parts_.push_back(field.second.get());
    }
  }

  std::vector<const DataDefinition*>& parts_;
};

// Whether `root` is free of cycles: false when a part leads back to a definition that is
// still being walked. A depth-first walk on an explicit stack.
bool IsAcyclic(const DataDefinition& root) {
  struct Frame {
    std::vector<const DataDefinition*> parts;
    std::size_t next;
    const DataDefinition* definition;
  };
  std::unordered_map<const DataDefinition*, bool> finished;
  std::vector<Frame> path;
  // False when `definition` is on the path: a cycle.
  const auto enter = [&](const DataDefinition* definition) {
    const auto seen = finished.emplace(definition, false);
    if (!seen.second) {
      return seen.first->second;
    }
    Frame frame{{}, 0, definition};
    PrintedParts parts(frame.parts);
    definition->AcceptVisitor(parts);
    path.push_back(std::move(frame));
    return true;
  };
  enter(&root);
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == top.parts.size()) {
      finished[top.definition] = true;
      path.pop_back();
      continue;
    }
    const DataDefinition* part = top.parts[top.next++];
    if (part && !enter(part)) {
      return false;
    }
  }
  return true;
}

}  // namespace
}  // namespace DataValidatorHelper

std::string detail::DefinitionText(const DataDefinition& definition) {
  return DataValidatorHelper::IsAcyclic(definition)
             ? definition.ToString()
             : std::string(definition.type().ToString());
}

namespace DataValidatorHelper {

// The relation is one-way: a BINARY definition takes a STRING value, but a STRING definition
// refuses a BINARY one.
bool IsDataTypeCompatible(DataType definitionCode, DataType valueCode) {
  const auto value = valueCode.value();
  if (definitionCode.value() == value) {
    return true;
  }
  switch (definitionCode.value()) {
    case DataType::BINARY:
    case DataType::SECRET:
      return value == DataType::STRING;
    case DataType::ERROR:
      return value == DataType::STRUCTURE;
    case DataType::OPTIONAL:
      // An optional also takes a bare, unwrapped value of any known type; the inner type is not
      // compared here.
      return value != DataType::_UNKNOWN;
    case DataType::LIST:
      // The range test relies on the typed list codes being contiguous from ListValueBool to
      // ListValueSecret. It ignores the element type, which TypedListFits decides.
      return value == DataType::STRUCTURE || (value >= ListValueBool::dataType().value() &&
                                              value <= ListValueSecret::dataType().value());
    default:
      return false;
  }
}

// Only the six typed list codes can fit; any other code, plain LIST included, gives false. Element
// matching is exact except for string lists, so a long list does not fit an OPTIONAL element.
bool TypedListFits(DataType listCode, DataType elementCode) {
  const auto element = elementCode.value();
  if (listCode == ListValueBool::dataType()) {
    return element == DataType::BOOLEAN;
  }
  if (listCode == ListValueLong::dataType()) {
    return element == DataType::LONG;
  }
  if (listCode == ListValueDouble::dataType()) {
    return element == DataType::DOUBLE;
  }
  if (listCode == ListValueBlob::dataType()) {
    return element == DataType::BINARY;
  }
  if (listCode == ListValueString::dataType()) {
    // Mirrors the scalar rule above, where a string also serves for BINARY and SECRET.
    return element == DataType::BINARY || element == DataType::STRING ||
           element == DataType::SECRET;
  }
  return listCode == ListValueSecret::dataType() && element == DataType::SECRET;
}

// Expected comes first, then actual; both have the same type, so a swap would compile unnoticed.
void ReportTypeMismatch(ValidationRun& run, const std::string& expected,
                        const std::string& actual) {
  Report(run, kTypeMismatchId, expected, actual);
}

void ReportTypeMismatch(ValidationRun& run, const char* expected, const char* actual) {
  Report(run, kTypeMismatchId, expected, actual);
}

// Returns a pointer into `value` when it is already a string, otherwise into `scratch`, so both
// must outlive the use of the result. Null means the conversion failed and the run is already
// marked as having a problem.
const std::string* ReadText(const DataValue& value, std::string& scratch, ValidationRun& run) {
  if (value.type().value() == DataType::STRING) {
    return &static_cast<const StringValue&>(value).value();
  }
  if (DataValue::Value<std::string>(value.shared_from_this(), scratch, run.messages)) {
    return &scratch;
  }
  run.problemFound = true;
  return nullptr;
}

// `set` tells whether the case field holds a value. The tag is looked up among its sibling fields,
// so entry.parentFields must not be null.
void CheckUnionCases(const UnionCaseDefinition& definition, const ValidationEntry& entry, bool set,
                     ValidationRun& run) {
  const std::string& tagName = definition.tagName();
  const auto tagField = entry.parentFields->find(tagName);
  if (tagField == entry.parentFields->end()) {
    Report(run, kFieldMissingId, tagName, DefinitionText(definition), TextOf(entry.value));
    return;
  }
  const DataValue* tag = tagField->second.get();
  if (tag && tag->type().value() == DataType::OPTIONAL) {
    const auto& optionalTag = static_cast<const OptionalValue&>(*tag);
    if (!optionalTag.isSet()) {
      // An unset tag selects no case: a case field that is set is then an error, an unset one is
      // fine.
      if (set) {
        Report(run, kCaseNoTagId, entry.structName.to_string(), tagName,
               entry.fieldName.to_string());
      }
      return;
    }
    // The optional value owns its content for the whole run; the copy only reads it.
    tag = optionalTag.value().get();
  }
  if (!tag) {
    ReportTypeMismatch(run, DataType(DataType::STRING).ToString(), kUnsetText);
    return;
  }
  std::string scratch;
  const std::string* text = ReadText(*tag, scratch, run);
  if (!text) {
    // Without a readable tag the case cannot be judged, so the entries still queued are dropped as
    // well.
    run.queue.clear();
    return;
  }
  // An indeterminate answer passes both tests below.
  const boost::logic::tribool mustBeSet = definition.Check(*text);
  // If Check answers false for the tag text, a set field is reported here and an unset one passes;
  // if it answers true, the reverse holds.
  if (set && !mustBeSet) {
    Report(run, kCaseIsSetId, entry.structName.to_string(), tagName, *text,
           entry.fieldName.to_string());
  } else if (!set && mustBeSet) {
    Report(run, kCaseIsNotSetId, entry.structName.to_string(), tagName, *text,
           entry.fieldName.to_string());
  }
}

void CheckExtraFields(const DataDefinition& definition, const FieldDefinitions& fields,
                      const CompoundValue& value, ValidationRun& run) {
  const FieldValues& present = value.fields();
  if (fields.size() >= present.size()) {
    return;
  }
  // Merges two name-ordered maps in one pass, which needs both to sort by the same `<`. With
  // listed a, c and present a, b, c, the cursor moves from a to c at b, finds no match, and b is
  // extra.
  auto listed = fields.begin();
  for (const auto& field : present) {
    while (listed != fields.end() && listed->first < field.first) {
      ++listed;
    }
    if (listed != fields.end() && listed->first == field.first) {
      continue;
    }
    const DataValue* held = field.second.get();
    // An unlisted field that is an unset optional carries no data and is tolerated.
    if (held && held->type().value() == DataType::OPTIONAL &&
        !static_cast<const OptionalValue&>(*held).isSet()) {
      continue;
    }
    Report(run, kFieldExtraId, field.first, DefinitionText(definition), value.ToString());
    // Stops at the first extra field, so one structure yields at most one such message.
    return;
  }
}

}  // namespace DataValidatorHelper
}  // namespace Data
}  // namespace Kest
