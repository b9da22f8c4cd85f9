#pragma once

#include <kest/adapters/adapt_entry.hpp>
#include <kest/adapters/native_pointers.hpp>
#include <kest/adapters/opaque.hpp>
#include <kest/adapters/report_casts.hpp>
#include <kest/adapters/scalar_types.hpp>
#include <kest/data/values.hpp>
#include <kest/export.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/native_types.hpp>

#include <cstddef>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Kest {
namespace Data {

class DataDefinition;

namespace V2N_internal {
struct StackMapCnt;
}  // namespace V2N_internal

// Reads values into bound native objects, one node per step on a work stack, so that a
// value of any depth is read without native recursion. The first problem appends one
// message and drops all pending work: a read reports its first problem alone, and what
// was written before it stays written. A type without an `AdaptMethod` of its own is read
// as a bound structure (see `NativeToValueAdapter`). Stateless: reads may run in any
// number of threads at once on distinct native objects.
class KEST_API ValueToNativeAdapter {
 public:
  using ValuePtr = std::shared_ptr<const DataValue>;
  // A step needs its native object (the value may be empty): the drivers check the
  // root's, and every step queues its children with one.
  using AdaptFn = void (*)(const ValuePtr& value, const NativePtr& native,
                           V2N_internal::StackMapCnt& work, std::list<BaseMessage>& messages);
  using Entry =
      BasicAdaptEntry<ValuePtr, NativePtr, std::list<BaseMessage>, V2N_internal::StackMapCnt>;

  // The read step of T; the pointer only selects the overload.
  template <class T>
  struct AdaptMethod {
    static AdaptFn Get(T*) { return &StructFromValue<T>; }
  };

  template <class Compound>
  class CompoundHelper;

  ValueToNativeAdapter& operator=(const ValueToNativeAdapter&) = default;
  ValueToNativeAdapter& operator=(ValueToNativeAdapter&&) = default;

  // Runs `beginMethod` on `value` into the object at `native` (of the type the step
  // expects), then every step queued, last first. True exactly when `messages` did not
  // grow. An empty `beginMethod` or `native` reads nothing: false, one
  // "kest.data.invalid.type" message.
  static bool Adapt(const ValuePtr& value, const AdaptFn& beginMethod, const NativePtr& native,
                    std::list<BaseMessage>& messages);

  template <class T>
  static bool Adapt(const ValuePtr& value, T* native, std::list<BaseMessage>& messages) {
    return Adapt(value, AdaptMethod<T>::Get(native), NativePtr(native), messages);
  }

  // The read step of a bound structure T: its fields are looked up by name and queued.
  template <class T>
  static void StructFromValue(const ValuePtr& value, const NativePtr& native,
                              V2N_internal::StackMapCnt& work, std::list<BaseMessage>& messages);

 private:
  // Collections; handed out by their `AdaptMethod`s.
#define KEST_V2N_COLLECTION_STEP(Name)                                                   \
  static void Name(const ValuePtr& value, const NativePtr& native,                      \
                   V2N_internal::StackMapCnt& work, std::list<BaseMessage>& messages);
  KEST_V2N_COLLECTION_STEP(ListBlobBeginMethod)
  KEST_V2N_COLLECTION_STEP(ListSecretStringBeginMethod)
  KEST_V2N_COLLECTION_STEP(ListStringDateTimeBeginMethod)
  KEST_V2N_COLLECTION_STEP(ListOpaqueBeginMethod)
  KEST_V2N_COLLECTION_STEP(SetBlobBeginMethod)
  KEST_V2N_COLLECTION_STEP(SetSecretStringBeginMethod)
  KEST_V2N_COLLECTION_STEP(SetStringDateTimeBeginMethod)
#undef KEST_V2N_COLLECTION_STEP
};

namespace V2N_internal {

// The work of one value-to-native read: the entry stack, the structure definitions under
// construction by name (used by the definition binding only) and the root step. Not
// shared between threads.
struct StackMapCnt {
  // Runs `beginMethod` on `value` and drains the entries, as the driver does; the caller
  // compares its message count itself. An empty `beginMethod` or `native` runs nothing
  // and reports "kest.data.invalid.type".
  void Run(const ValueToNativeAdapter::ValuePtr& value, const NativePtr& native,
           std::list<BaseMessage>& messages) {
    if (!beginMethod || !native) {
      detail::ReportInvalidType(messages);
      return;
    }
    detail::RunAdaptWork(*this, value, native, messages);
  }

  std::deque<ValueToNativeAdapter::Entry> entries;
  std::map<std::string, DataDefinition*> names;
  ValueToNativeAdapter::AdaptFn beginMethod = nullptr;
  // Holders of fields that are read only to be discarded: queued steps still write into
  // them, so they live as long as the work.
  std::vector<std::shared_ptr<void>> scratch;
};

}  // namespace V2N_internal

// Queues the read step of T for `value` into `object`; the entry shares the value.
template <class T>
void PushNativeWorkEntry(std::shared_ptr<const DataValue> value, T* object,
                         V2N_internal::StackMapCnt& work) {
  work.entries.push_back(
      {std::move(value), ValueToNativeAdapter::AdaptMethod<T>::Get(object), NativePtr(object)});
}

// Reads one bound structure. A structure, an error or a compound value is read field by
// field; an empty string value stands for a structure that sets nothing; anything else
// is reported. Once a message was added no further field is queued, and on destruction
// the pending work is dropped.
template <>
class KEST_API ValueToNativeAdapter::CompoundHelper<StructValue> {
 public:
  CompoundHelper(const ValuePtr& source, V2N_internal::StackMapCnt& workState,
                 std::list<BaseMessage>& messageList);
  ~CompoundHelper();
  CompoundHelper(const CompoundHelper&) = delete;
  CompoundHelper& operator=(const CompoundHelper&) = delete;

  // Names T's fields in order, one `AddField` each; every bound structure specialises it.
  template <class T>
  void AddFields(T* object);

  // Queues the read of the named field into `field`; an absent field is reported.
  template <class F>
  void AddField(const std::string& name, F* field) {
    ValuePtr fieldValue;
    if (!HasNewMessages() && value && value->GetField(name, fieldValue, messages)) {
      PushNativeWorkEntry(std::move(fieldValue), field, work);
    }
  }

  bool HasNewMessages() const noexcept { return messages.size() > messageCountAtStart; }

  std::shared_ptr<const CompoundValue> value;
  std::shared_ptr<const StringValue> emptyString;
  V2N_internal::StackMapCnt& work;
  std::list<BaseMessage>& messages;
  std::size_t messageCountAtStart;
};

template <class T>
void ValueToNativeAdapter::StructFromValue(const ValuePtr& value, const NativePtr& native,
                                           V2N_internal::StackMapCnt& work,
                                           std::list<BaseMessage>& messages) {
  CompoundHelper<StructValue> helper(value, work, messages);
  if (!helper.HasNewMessages()) {
    helper.AddFields(native.As<T>());
  }
}

// The scalar and collection types with read steps of their own. A string value is read
// loosely (parsed), every other kind strictly; a collection also takes a single string
// value, empty for no element.
#define KEST_V2N_ELEMENT_METHOD(Type)                        \
  template <>                                                \
  struct KEST_API ValueToNativeAdapter::AdaptMethod<Type> {  \
    static AdaptFn Get(Type*);                               \
  };
KEST_ADAPT_SCALAR_TYPES(KEST_V2N_ELEMENT_METHOD)
KEST_V2N_ELEMENT_METHOD(std::list<std::string>)
// Takes the value itself, of any kind; never fails.
KEST_V2N_ELEMENT_METHOD(Opaque)
KEST_V2N_ELEMENT_METHOD(std::list<std::vector<unsigned char>>)
KEST_V2N_ELEMENT_METHOD(std::list<SecretString>)
KEST_V2N_ELEMENT_METHOD(std::list<DateTime>)
KEST_V2N_ELEMENT_METHOD(std::list<Opaque>)
KEST_V2N_ELEMENT_METHOD(std::set<std::vector<unsigned char>>)
KEST_V2N_ELEMENT_METHOD(std::set<SecretString>)
KEST_V2N_ELEMENT_METHOD(std::set<DateTime>)
#undef KEST_V2N_ELEMENT_METHOD

}  // namespace Data
}  // namespace Kest
