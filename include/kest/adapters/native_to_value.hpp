#pragma once

#include <kest/adapters/adapt_entry.hpp>
#include <kest/adapters/native_pointers.hpp>
#include <kest/adapters/report_casts.hpp>
#include <kest/adapters/scalar_types.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/native_types.hpp>
#include <kest/native/type_info.hpp>

#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Kest {
namespace L10n {
class RequestLocalizer;
}  // namespace L10n

namespace Data {

struct Deque;
class NativeError;

namespace detail {
class DefinitionTrail;
}  // namespace detail

// Turns bound native objects into values, one node per step on a work stack, so that a
// structure of any depth converts without native recursion. A native type takes part
// through `TypeInfo<T>` (its structure name), `AdaptMethod<T>` and the field list
// `CompoundHelper<StructValue>::AddFields<T>`; a type without an `AdaptMethod` of its
// own is converted as a structure. Stateless: conversions may run in any number of
// threads at once.
class KEST_API NativeToValueAdapter {
 public:
  using ValueSlot = std::shared_ptr<const DataValue>;
  // A step needs its native object and its slot: the drivers check the root's, and every
  // step queues its children with both.
  using AdaptFn = void (*)(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                           std::list<BaseMessage>& messages);
  using Entry = BasicAdaptEntry<NativeConstPtr, ValueSlot*, std::list<BaseMessage>, Deque>;

  // The step of T; the pointer only selects the overload. Bound structures use the
  // structure step; the library's element types have their own specialisations below.
  template <class T>
  struct AdaptMethod {
    static AdaptFn Get(const T*) { return &StructToValue<T>; }
  };

  template <class Compound>
  class CompoundHelper;

  NativeToValueAdapter& operator=(const NativeToValueAdapter&) = default;
  NativeToValueAdapter& operator=(NativeToValueAdapter&&) = default;

  // Runs `adaptFn` on `src` into `*dst`, then every step queued, last first; the
  // localizer travels with the work for steps that render text. True exactly when
  // `messages` did not grow. An empty `src`, `adaptFn` or `dst` converts nothing:
  // false, one "kest.data.invalid.type" message, `*dst` untouched.
  static bool Adapt(const NativeConstPtr& src, const AdaptFn& adaptFn, ValueSlot* const& dst,
                    std::list<BaseMessage>& messages, const L10n::RequestLocalizer& localizer);

  template <class T>
  static bool Adapt(const T* src, ValueSlot* const& dst, std::list<BaseMessage>& messages,
                    const L10n::RequestLocalizer& localizer) {
    return Adapt(NativeConstPtr(src), AdaptMethod<T>::Get(src), dst, messages, localizer);
  }

  // The error value of a native error, its builders rendered with `localizer` (see
  // kest/adapters/native_error.hpp). Without an error value, an empty `src` included,
  // `*dst` is emptied and the answer is false; an empty `dst` gives false.
  static bool Adapt(const NativeError* src, ValueSlot* const& dst,
                    const L10n::RequestLocalizer& localizer);
  // The same; `*dst` is written only when the conversion returns true.
  static bool Adapt(const NativeError* src, std::shared_ptr<DataValue>* dst,
                    const L10n::RequestLocalizer& localizer);

  // The step of a bound structure T: an empty structure value named `TypeInfo<T>::name`
  // goes into the slot at once, and one entry per field fills it later.
  template <class T>
  static void StructToValue(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                            std::list<BaseMessage>& messages);

 private:
  NativeToValueAdapter() = default;
};

// The work of one native-to-value conversion: the entry stack, the caller's request
// localizer (absent in a container made without one), the root step and, for the
// definition binding, the definitions being written inside (made on first use). Not
// shared between threads.
struct KEST_API Deque {
  Deque() = default;
  explicit Deque(const L10n::RequestLocalizer& requestLocalizer) : localizer(&requestLocalizer) {}
  Deque(NativeToValueAdapter::AdaptFn begin, const L10n::RequestLocalizer& requestLocalizer)
      : localizer(&requestLocalizer), beginMethod(begin) {}

  // Runs `beginMethod` on `src` and drains the entries, as the driver does. An empty
  // `src`, `beginMethod` or `dst` runs nothing and reports "kest.data.invalid.type".
  void Run(const NativeConstPtr& src, NativeToValueAdapter::ValueSlot* const& dst,
           std::list<BaseMessage>& messages) {
    if (!src || !beginMethod || !dst) {
      detail::ReportInvalidType(messages);
      return;
    }
    detail::RunAdaptWork(*this, src, dst, messages);
  }

  std::deque<NativeToValueAdapter::Entry> entries;
  const L10n::RequestLocalizer* localizer = nullptr;
  NativeToValueAdapter::AdaptFn beginMethod = nullptr;
  std::shared_ptr<detail::DefinitionTrail> definitionTrail;
};

// Queues the step of T for `object` into `slot`.
template <class T>
void PushValueWorkEntry(const T* object, NativeToValueAdapter::ValueSlot* slot, Deque& work) {
  work.entries.push_back(
      {NativeConstPtr(object), NativeToValueAdapter::AdaptMethod<T>::Get(object), slot});
}

// Builds the structure value of one bound structure: made with its name and put into the
// destination slot at once; `AddField` creates each field's slot, so the fields stand in
// name order before any of them holds a value, and queues the field's step into it.
template <>
class NativeToValueAdapter::CompoundHelper<StructValue> {
 public:
  CompoundHelper(const std::string& name, ValueSlot* const& dst, Deque& workState)
      : value(StructValue::GetInstance(name)), work(workState) {
    *dst = value;
  }
  CompoundHelper(const CompoundHelper&) = delete;
  CompoundHelper& operator=(const CompoundHelper&) = delete;

  // Names T's fields in order, one `AddField` each; every bound structure specialises it.
  template <class T>
  void AddFields(const T* object);

  template <class F>
  void AddField(const std::string& name, const F* field) {
    PushValueWorkEntry(field, &value->fields()[name], work);
  }

  std::shared_ptr<StructValue> value;
  Deque& work;
};

template <class T>
void NativeToValueAdapter::StructToValue(const NativeConstPtr& src, ValueSlot* const& dst,
                                         Deque& work, std::list<BaseMessage>&) {
  CompoundHelper<StructValue> helper(TypeInfo<T>::name(), dst, work);
  helper.AddFields(src.As<T>());
}

// Converts one date-time with the library's default request localizer: a string value of
// its ISO 8601 text, whatever the caller's locale. True exactly when `messages` did not
// grow; an empty `dateTime` or `dst` fails as in `NativeToValueAdapter::Adapt`.
KEST_API bool AdaptDateTimeWithDefaultLocalizer(const DateTime* dateTime,
                                                NativeToValueAdapter::ValueSlot* const& dst,
                                                std::list<BaseMessage>& messages);

// The element types: each step stores one new value and queues nothing. A date-time
// becomes a string value of its ISO 8601 text.
#define KEST_N2V_ELEMENT_METHOD(Type)                          \
  template <>                                                  \
  struct KEST_API NativeToValueAdapter::AdaptMethod<Type> {    \
    static AdaptFn Get(const Type*);                           \
  };
KEST_ADAPT_SCALAR_TYPES(KEST_N2V_ELEMENT_METHOD)
// One typed list of strings, no entry per element.
KEST_N2V_ELEMENT_METHOD(std::list<std::string>)
#undef KEST_N2V_ELEMENT_METHOD

}  // namespace Data
}  // namespace Kest
