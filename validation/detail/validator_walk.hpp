#pragma once

#include <kest/data/definitions.hpp>
#include <kest/data/values.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/validation/validator.hpp>

#include <boost/container/small_vector.hpp>
#include <boost/utility/string_view.hpp>

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "data/detail/cycle_guard.hpp"
#include "data/detail/unset_text.hpp"
#include "validation/detail/definition_text.hpp"
#include "validation/detail/lookahead_cursor.hpp"
#include "validation/detail/message_ids.hpp"

// The state of one validation run and the rules that do not depend on the match kind or
// the mode. The walk itself (validator.cpp) is a template over both.
namespace Kest {
namespace Data {
namespace DataValidatorHelper {

using detail::kTypeMismatchId;
using detail::CycleGuard;
using detail::DefinitionText;
using detail::LookaheadCursor;
using detail::ReverseCursor;
using Kest::detail::kCaseIsNotSetId;
using Kest::detail::kCaseIsSetId;
using Kest::detail::kCaseNoTagId;
using Kest::detail::kValueUnknownId;
constexpr const char* kFieldMissingId = Kest::detail::kCompoundFieldMissingId;
constexpr const char* kFieldExtraId = Kest::detail::kCompoundFieldExtraId;

using detail::kUnsetText;
using detail::TextOf;

using FieldValues = CompoundValue::FieldMap;
using FieldDefinitions = DefinitionFieldMap;

// What one check is about. Nothing here owns: every value is kept alive by the root value
// for the whole run, and the names point into the maps being walked, which outlive the
// at-once visit that reads them. Queued work keeps only the value (see ValidationWorkItem).
struct ValidationEntry {
  // A value that is no field: the root, a list element, an optional's content.
  explicit ValidationEntry(const DataValue* entryValue) : value(entryValue) {}
  ValidationEntry(const DataValue* entryValue, const FieldValues* fields, boost::string_view field,
                  boost::string_view structure)
      : value(entryValue), parentFields(fields), fieldName(field), structName(structure) {}

  const DataValue* value;
  // The fields of the compound value that holds `value`; empty unless `value` is a field.
  const FieldValues* parentFields = nullptr;
  boost::string_view fieldName;
  boost::string_view structName;
};

struct ValidationRun;

// Queued steps read only the value of their entry: the field context matters to at-once
// visits alone, so it is not carried through the queue.
using ValidationStep = void (*)(const std::shared_ptr<const DataDefinition>& definition,
                                const DataValue& value, ValidationRun& run);

struct ValidationWorkItem {
  std::shared_ptr<const DataDefinition> definition;
  ValidationStep step;
  const DataValue* value;
};

// Last in, first out; small runs stay off the heap.
using ValidationQueue = boost::container::small_vector<ValidationWorkItem, 16>;

struct ValidationRun {
  explicit ValidationRun(std::list<BaseMessage>& list) : messages(list), startCount(list.size()) {}

  bool NothingReported() const { return messages.size() == startCount; }
  // Also false after a problem whose report, made elsewhere, failed to append anything.
  bool Valid() const { return !problemFound && NothingReported(); }

  ValidationQueue queue;
  std::list<BaseMessage>& messages;
  const std::size_t startCount;
  bool problemFound = false;
};

// Appends one catalogue message and drops the pending work, so that nothing queued before
// a report runs after it. Message texts are built only here, once a problem is found.
template <typename... Args>
void Report(ValidationRun& run, const char* id, const Args&... args) {
  run.messages.push_back(Message<CoreTag>(id, args...));
  run.queue.clear();
  run.problemFound = true;
}

// The permissive kind rule: may a value of kind `valueCode` stand for a definition of
// kind `definitionCode`. The strict rule is equality.
bool IsDataTypeCompatible(DataType definitionCode, DataType valueCode);

// May a typed list of kind `listCode` stand for a list of `elementCode` without its
// elements being examined.
bool TypedListFits(DataType listCode, DataType elementCode);

// Both report "kest.data.type.mismatch", definition side first.
void ReportTypeMismatch(ValidationRun& run, const std::string& expected, const std::string& actual);
void ReportTypeMismatch(ValidationRun& run, const char* expected, const char* actual);

// The text of a one-of value or a tag, read as DataValue::Value<std::string> reads it; a
// string value is not copied. Null after the read has appended its bad-cast message; the
// queue is left as it is.
const std::string* ReadText(const DataValue& value, std::string& scratch, ValidationRun& run);

// The union-case rule for the case field of `entry`, which has parent fields; `set` tells
// whether the field counts as set. Calls the host predicate, which may run on many
// threads at once.
void CheckUnionCases(const UnionCaseDefinition& definition, const ValidationEntry& entry, bool set,
                     ValidationRun& run);

// Under StrictMatch: reports the smallest-named field of `value` that `fields` lacks,
// unless it holds an unset optional value. Costs one comparison when the value holds no
// more fields than the definition lists.
void CheckExtraFields(const DataDefinition& definition, const FieldDefinitions& fields,
                      const CompoundValue& value, ValidationRun& run);

}  // namespace DataValidatorHelper
}  // namespace Data
}  // namespace Kest
