#include <kest/validation/comparators.hpp>

#include <kest/data/data_type.hpp>
#include <kest/data/values.hpp>

#include "validation/detail/comparator_support.hpp"
#include "validation/detail/lookahead_cursor.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <typeinfo>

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
bool PayloadsEqual(const std::string& a, const std::string& b) {
  return comparison::SameText(a, b);
}
bool PayloadsEqual(const SecretString& a, const SecretString& b) {
  return comparison::SameText(a.value(), b.value());
}

bool IsCompoundKind(unsigned code) {
  return code == DataType::STRUCTURE || code == DataType::ERROR;
}

// The kind of a value, read off its class when that is one of `Classes` (final classes,
// each of one kind), most frequent first: a look at the type information costs no call.
// Any other class is asked, and so is every value whose class has more than one type
// name (names are compared by address).
template <typename... Classes>
unsigned KindOf(const DataValue& value) {
  const char* const name = typeid(value).name();
  unsigned kind = DataType::_UNKNOWN;
  const bool known =
      ((name == typeid(Classes).name() && (kind = Classes::dataType().value(), true)) || ...);
  return known ? kind : value.type().value();
}

}  // namespace

// Internals of `ValueComparator<Mode>`; the mode holds at every depth of one run.
template <typename Mode>
class ValueComparatorHelper : private comparison::WorkQueue<DataValue> {
 public:
  static bool RunComparison(const DataValue& first, const DataValue& second,
                            Messages& messages) {
    return Run(first, second, messages, &VisitValuePair);
  }

 private:
  static constexpr bool kStrict = std::is_same<Mode, CompModeStrict>::value;

  // What a pair does, by the kind of its first value: scalars are compared at once,
  // containers are queued. A switch on the kind code rather than a visit: a visit costs
  // reference-count updates and calls that would outweigh comparing a scalar.
  static void VisitValuePair(const DataValue* first, const DataValue* second, Work& work,
                             Messages& messages) {
    if (!comparison::BothSet(first, second, work, messages)) {
      return;
    }
    const unsigned kind =
        KindOf<StringValue, IntegerValue, DoubleValue, BooleanValue, StructValue, ListValue,
               OptionalValue>(*first);
    switch (kind) {
      case IntegerValue::dataType().value():
        return CompareScalarValues<IntegerValue>(*first, *second, work, messages);
      case DoubleValue::dataType().value():
        return CompareScalarValues<DoubleValue>(*first, *second, work, messages);
      case BooleanValue::dataType().value():
        return CompareScalarValues<BooleanValue>(*first, *second, work, messages);
      case BlobValue::dataType().value():
        return CompareScalarValues<BlobValue>(*first, *second, work, messages);
      case StringValue::dataType().value():
        return CompareScalarValues<StringValue>(*first, *second, work, messages);
      case SecretValue::dataType().value():
        return CompareScalarValues<SecretValue>(*first, *second, work, messages);
      case StructValue::dataType().value():
        return Enqueue<CompoundValue, StructValue, &CompareCompoundValues>(first, second, work);
      case ErrorValue::dataType().value():
        return Enqueue<CompoundValue, ErrorValue, &CompareCompoundValues>(first, second, work);
      case OptionalValue::dataType().value():
        return Enqueue<OptionalValue, OptionalValue, &CompareOptionalValues>(first, second,
                                                                               work);
      case ListValue::dataType().value():
        return Enqueue<ListValue, ListValue, &CompareListValues>(first, second, work);
      case ListValueBool::dataType().value():
        return EnqueueTypedList<ListValueBool>(first, second, work);
      case ListValueLong::dataType().value():
        return EnqueueTypedList<ListValueLong>(first, second, work);
      case ListValueDouble::dataType().value():
        return EnqueueTypedList<ListValueDouble>(first, second, work);
      case ListValueBlob::dataType().value():
        return EnqueueTypedList<ListValueBlob>(first, second, work);
      case ListValueString::dataType().value():
        return EnqueueTypedList<ListValueString>(first, second, work);
      case ListValueSecret::dataType().value():
        return EnqueueTypedList<ListValueSecret>(first, second, work);
      default:
        // Void, and kinds without a class of their own, compare by kind alone.
        CheckValueKinds(*first, kind, *second, work, messages);
    }
  }

  // Every queued step opens with the kind test; once it passes, both values are of class
  // T (`CompoundValue` for a structure or an error). `Kind`, the class of the first
  // value, is known when the pair is queued.
  template <typename T, typename Kind, void (*compare)(const T&, const T&, Work&, Messages&)>
  static void KindTested(const DataValue& first, const DataValue& second, Work& work,
                         Messages& messages) {
    if (PassesKindTest<Kind>(first, second, work, messages)) {
      compare(static_cast<const T&>(first), static_cast<const T&>(second), work, messages);
    }
  }
  template <typename T, typename Kind, void (*compare)(const T&, const T&, Work&, Messages&)>
  static void Enqueue(const DataValue* first, const DataValue* second, Work& work) {
    work.push_back(ComparisonWorkItem{first, &KindTested<T, Kind, compare>, second});
  }
  template <typename T>
  static void EnqueueTypedList(const DataValue* first, const DataValue* second, Work& work) {
    Enqueue<T, T, &CompareTypedListValues<T>>(first, second, work);
  }

  // A second value of the first one's own class passes at once: that costs a look at its
  // type information where asking for its kind would cost a virtual call. (Type names
  // compared by address: where a class has more than one, the kinds are compared.)
  template <typename Kind>
  static bool PassesKindTest(const DataValue& first, const DataValue& second, Work& work,
                             Messages& messages) {
    return typeid(second).name() == typeid(Kind).name() ||
           CheckValueKinds(first, Kind::dataType().value(), second, work, messages);
  }

  static bool CheckValueKinds(const DataValue& first, unsigned first_kind, const DataValue& second,
                              Work& work, Messages& messages) {
    const unsigned second_kind = second.type().value();
    if (first_kind == second_kind ||
        (!kStrict && IsCompoundKind(first_kind) && IsCompoundKind(second_kind))) {
      return true;
    }
    comparison::ReportTexts(work, messages, detail::kTypeMismatchId, &first, &second);
    return false;
  }

  KEST_COMPARISON_REPORT static void ReportValuesNotEqual(const DataValue& first,
                                                          const DataValue& second, Work& work,
                                                          Messages& messages) {
    comparison::ReportTexts(work, messages, comparison::kValuesNotEqualId,
                            std::string(first.type().ToString()), &first, &second);
  }

  // Once the kind test has passed, both values are of class T.
  template <typename T>
  static void CompareScalarValues(const DataValue& first, const DataValue& second, Work& work,
                                  Messages& messages) {
    if (PassesKindTest<T>(first, second, work, messages) &&
        !PayloadsEqual(static_cast<const T&>(first).value(),
                       static_cast<const T&>(second).value())) {
      ReportValuesNotEqual(first, second, work, messages);
    }
  }

  static void CompareOptionalValues(const OptionalValue& a, const OptionalValue& b, Work& work,
                                    Messages& messages) {
    if (a.isSet() != b.isSet()) {
      ReportValuesNotEqual(a, b, work, messages);
    } else if (a.isSet()) {
      // The optionals own their contents: the pointers outlive the copies read here.
      VisitValuePair(a.value().get(), b.value().get(), work, messages);
    }
  }

  static void CompareListValues(const ListValue& a, const ListValue& b, Work& work,
                                Messages& messages) {
    if (a.size() != b.size()) {
      comparison::ReportTexts(work, messages, comparison::kSizesNotEqualId, &a, &b);
      return;
    }
    // Leading pairs of equal scalars or flat records need no visit: the walk would come to
    // them last, after every other pair, and find nothing in them. One forward pass over
    // them, asking for the pairs a few places ahead, spares a queued step each.
    detail::LookaheadCursor<ListValue::const_iterator> x(a.begin(), a.end());
    detail::LookaheadCursor<ListValue::const_iterator> y(b.begin(), b.end());
    while (!x.AtEnd() && (SameScalar((*x)->get(), (*y)->get()) ||
                          SameFlatRecord((*x)->get(), (*y)->get()))) {
      x.Advance();
      y.Advance();
    }
    const auto unequal = *x;
    if (unequal == a.end()) {
      return;
    }
    // Every element may be a container that is queued.
    work.reserve(work.size() + a.size());
    // Plain iterators stepped backwards: a reverse iterator steps back on every access.
    for (auto element = a.end(), other = b.end(); element != unequal;) {
      VisitValuePair((--element)->get(), (--other)->get(), work, messages);
    }
  }

  // Whether both values are set, of one class among the common scalar classes, and hold
  // equal payloads: a pair whose visit finds nothing.
  static bool SameScalar(const DataValue* x, const DataValue* y) {
    return SameScalarOf<IntegerValue, StringValue, DoubleValue, BooleanValue>(x, y);
  }
  template <typename... Classes>
  static bool SameScalarOf(const DataValue* x, const DataValue* y) {
    if (!x || !y) {
      return false;
    }
    const char* const name = typeid(*x).name();
    return name == typeid(*y).name() &&
           ((name == typeid(Classes).name() &&
             PayloadsEqual(static_cast<const Classes&>(*x).value(),
                           static_cast<const Classes&>(*y).value())) ||
            ...);
  }

  // Whether both values are optional values, both unset or both set to `SameScalar`
  // contents.
  static bool SameOptionalScalar(const DataValue* x, const DataValue* y) {
    const char* const optional = typeid(OptionalValue).name();
    if (!x || !y || typeid(*x).name() != optional || typeid(*y).name() != optional) {
      return false;
    }
    const auto& a = static_cast<const OptionalValue&>(*x);
    const auto& b = static_cast<const OptionalValue&>(*y);
    return a.isSet() == b.isSet() && (!a.isSet() || SameScalar(a.value().get(), b.value().get()));
  }

  // Whether both values are structures, or both errors, of equal names under the strict
  // mode and with the same field names, each field pair `SameScalar` or
  // `SameOptionalScalar`.
  static bool SameFlatRecord(const DataValue* x, const DataValue* y) {
    if (!x || !y) {
      return false;
    }
    const char* const name = typeid(*x).name();
    if (name != typeid(*y).name() ||
        (name != typeid(StructValue).name() && name != typeid(ErrorValue).name())) {
      return false;
    }
    const auto& a = static_cast<const CompoundValue&>(*x);
    const auto& b = static_cast<const CompoundValue&>(*y);
    if ((kStrict && !comparison::SameText(a.name(), b.name())) ||
        a.fields().size() != b.fields().size()) {
      return false;
    }
    return std::equal(a.fields().begin(), a.fields().end(), b.fields().begin(),
                      [](const auto& p, const auto& q) {
                        return comparison::SameText(p.first, q.first) &&
                               (SameScalar(p.second.get(), q.second.get()) ||
                                SameOptionalScalar(p.second.get(), q.second.get()));
                      });
  }

  static void CompareCompoundValues(const CompoundValue& a, const CompoundValue& b, Work& work,
                                    Messages& messages) {
    if (kStrict && !comparison::SameText(a.name(), b.name())) {
      comparison::ReportTexts(work, messages, comparison::kNamesNotEqualId, &a, &b);
      return;
    }
    if (a.fields().size() != b.fields().size()) {
      comparison::ReportTexts(work, messages, comparison::kSizesNotEqualId, &a, &b);
      return;
    }
    comparison::WalkFieldsDescending(
        a.fields(), b.fields(),
        [&](const DataValue* x, const DataValue* y) { VisitValuePair(x, y, work, messages); },
        [&](const std::string& name) {
          comparison::ReportTexts(work, messages, comparison::kMissingFieldId, name, &a, &b);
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
  return ValueComparatorHelper<Mode>::RunComparison(*first, *second, messages);
}

template class ValueComparator<CompModeLoose>;
template class ValueComparator<CompModeStrict>;

}  // namespace Data
}  // namespace Kest
