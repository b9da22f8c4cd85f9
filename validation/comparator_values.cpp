#include <kest/validation/comparators.hpp>

#include <kest/data/data_type.hpp>
#include <kest/data/values.hpp>

#include "validation/detail/comparator_support.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <utility>

namespace Kest {
namespace Data {

namespace comparison = detail::comparison;

namespace {

constexpr double kDoubleTolerance = 1e-6;

// Differences of NaN or of two like infinities are NaN and fail the test.
bool CompareDoubles(double a, double b) { return std::fabs(a - b) < kDoubleTolerance; }

// Payload equality shared by the scalar values and the typed-list elements.
template <typename T>
bool PayloadsEqual(const T& a, const T& b) {
  return a == b;
}
bool PayloadsEqual(double a, double b) { return CompareDoubles(a, b); }
bool PayloadsEqual(const SecretString& a, const SecretString& b) { return a.value() == b.value(); }

bool IsCompoundKind(unsigned code) {
  return code == DataType::STRUCTURE || code == DataType::ERROR;
}

}  // namespace

// Internals of `ValueComparator<Mode>`; the mode holds at every depth of one run.
template <typename Mode>
class ValueComparatorHelper : private comparison::WorkQueue<DataValue> {
 public:
  using ValuePtr = Ptr;
  using Messages = std::list<BaseMessage>;

  static bool RunComparison(const ValuePtr& first, const ValuePtr& second, Messages& messages) {
    return Run(first, second, messages, &VisitValuePair);
  }

 private:
  static constexpr bool kStrict = std::is_same<Mode, CompModeStrict>::value;

  // What a pair does, by the kind of its first value: scalars are compared at once,
  // containers are queued. Looked up by kind code rather than visited: a visit costs
  // reference-count updates that would outweigh comparing a scalar.
  struct PairEntries {
    std::array<Step, DataType::_UNKNOWN + 1> byKind;

    PairEntries() {
      // Void, and kinds without a class of their own, compare by kind alone.
      byKind.fill(&CompareKindsOnly);
      Scalars<IntegerValue, DoubleValue, BooleanValue, BlobValue, StringValue, SecretValue>();
      TypedLists<ListValueBool, ListValueLong, ListValueDouble, ListValueBlob, ListValueString,
                 ListValueSecret>();
      Set<ErrorValue>(&Enqueue<&KindTested<CompoundValue, &CompareCompoundValues>>);
      Set<StructValue>(&Enqueue<&KindTested<CompoundValue, &CompareCompoundValues>>);
      Set<OptionalValue>(&Enqueue<&KindTested<OptionalValue, &CompareOptionalValues>>);
      Set<ListValue>(&Enqueue<&KindTested<ListValue, &CompareListValues>>);
    }

    template <typename T>
    void Set(Step entry) {
      byKind[T::dataType().value()] = entry;
    }
    template <typename... T>
    void Scalars() {
      (Set<T>(&CompareScalarValues<T>), ...);
    }
    template <typename... T>
    void TypedLists() {
      (Set<T>(&Enqueue<&KindTested<T, &CompareTypedListValues<T>>>), ...);
    }
  };

  template <Step step>
  static void Enqueue(const ValuePtr& first, const ValuePtr& second, Work& work, Messages&) {
    work.push_back(ComparisonWorkItem{first, step, second});
  }

  static void VisitValuePair(const ValuePtr& first, const ValuePtr& second, Work& work,
                             Messages& messages) {
    if (!comparison::BothSet(first, second, work, messages)) {
      return;
    }
    static const PairEntries entries;
    entries.byKind[first->type().value()](first, second, work, messages);
  }

  static bool CheckValueKinds(const DataValue& first, unsigned first_kind, const DataValue& second,
                              Work& work, Messages& messages) {
    const unsigned second_kind = second.type().value();
    if (first_kind == second_kind ||
        (!kStrict && IsCompoundKind(first_kind) && IsCompoundKind(second_kind))) {
      return true;
    }
    comparison::Report(work, messages, detail::kTypeMismatchId, first.ToString(),
                       second.ToString());
    return false;
  }
  static bool CheckValueKinds(const DataValue& first, const DataValue& second, Work& work,
                              Messages& messages) {
    return CheckValueKinds(first, first.type().value(), second, work, messages);
  }

  static void CompareKindsOnly(const ValuePtr& first, const ValuePtr& second, Work& work,
                               Messages& messages) {
    CheckValueKinds(*first, *second, work, messages);
  }

  // Every step opens with the kind test; once it passes, both values are of class T
  // (`CompoundValue` for a structure or an error).
  template <typename T, void (*compare)(const T&, const T&, Work&, Messages&)>
  static void KindTested(const ValuePtr& first, const ValuePtr& second, Work& work,
                         Messages& messages) {
    if (CheckValueKinds(*first, *second, work, messages)) {
      compare(static_cast<const T&>(*first), static_cast<const T&>(*second), work, messages);
    }
  }

  static void ReportValuesNotEqual(const DataValue& first, const DataValue& second, Work& work,
                                   Messages& messages) {
    comparison::Report(work, messages, comparison::kValuesNotEqualId,
                       std::string(first.type().ToString()), first.ToString(), second.ToString());
  }

  // Once the kind test has passed, both values are of class T.
  template <typename T>
  static void CompareScalarValues(const ValuePtr& first, const ValuePtr& second, Work& work,
                                  Messages& messages) {
    if (CheckValueKinds(*first, T::dataType().value(), *second, work, messages) &&
        !PayloadsEqual(static_cast<const T&>(*first).value(),
                       static_cast<const T&>(*second).value())) {
      ReportValuesNotEqual(*first, *second, work, messages);
    }
  }

  static void CompareOptionalValues(const OptionalValue& a, const OptionalValue& b, Work& work,
                                    Messages& messages) {
    if (a.isSet() != b.isSet()) {
      ReportValuesNotEqual(a, b, work, messages);
    } else if (a.isSet()) {
      VisitValuePair(a.value(), b.value(), work, messages);
    }
  }

  static void CompareListValues(const ListValue& a, const ListValue& b, Work& work,
                                Messages& messages) {
    if (a.size() != b.size()) {
      comparison::Report(work, messages, comparison::kSizesNotEqualId, a.ToString(), b.ToString());
      return;
    }
    // Plain iterators stepped backwards: a reverse iterator steps back on every access.
    for (auto element = a.end(), other = b.end(); element != a.begin();) {
      VisitValuePair(*--element, *--other, work, messages);
    }
  }

  static void CompareCompoundValues(const CompoundValue& a, const CompoundValue& b, Work& work,
                                    Messages& messages) {
    if (kStrict && a.name() != b.name()) {
      comparison::Report(work, messages, comparison::kNamesNotEqualId, a.ToString(), b.ToString());
      return;
    }
    if (a.fields().size() != b.fields().size()) {
      comparison::Report(work, messages, comparison::kSizesNotEqualId, a.ToString(), b.ToString());
      return;
    }
    comparison::WalkFieldsDescending(
        a.fields(), b.fields(),
        [&](const ValuePtr& x, const ValuePtr& y) { VisitValuePair(x, y, work, messages); },
        [&](const std::string& name) {
          comparison::Report(work, messages, comparison::kMissingFieldId, name, a.ToString(),
                             b.ToString());
        });
  }

  // Typed lists are compared as units: at most one message for the whole list.
  template <typename T>
  static void CompareTypedListValues(const T& a, const T& b, Work& work, Messages& messages) {
    using Element = typename std::decay_t<decltype(a.value())>::value_type;
    if (!std::equal(a.value().begin(), a.value().end(), b.value().begin(), b.value().end(),
                    [](const Element& x, const Element& y) { return PayloadsEqual(x, y); })) {
      ReportValuesNotEqual(a, b, work, messages);
    }
  }
};

template <typename Mode>
bool ValueComparator<Mode>::Compare(const std::shared_ptr<const DataValue>& first,
                                    const std::shared_ptr<const DataValue>& second,
                                    std::list<BaseMessage>& messages) {
  if (!first || !second) {
    return !first && !second;
  }
  return ValueComparatorHelper<Mode>::RunComparison(first, second, messages);
}

template class ValueComparator<CompModeLoose>;
template class ValueComparator<CompModeStrict>;

}  // namespace Data
}  // namespace Kest
