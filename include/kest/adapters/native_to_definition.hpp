#pragma once

#include <kest/adapters/adapt_entry.hpp>
#include <kest/adapters/scalar_types.hpp>
#include <kest/data/definitions.hpp>
#include <kest/export.hpp>
#include <kest/foundation/date_time.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/native_types.hpp>
#include <kest/native/type_info.hpp>

#include <boost/optional.hpp>

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kest {
namespace Data {

namespace N2D_internal {
struct StackMapCnt;
}  // namespace N2D_internal

// Describes bound native types as definitions, one node per step on a work stack. A
// structure type met again while its own definition is being built becomes a structure
// reference, bound to the finished definition at the end of the walk; met again later it
// gives the same definition object. The library has no driver for this direction: a host
// drains an `N2D_internal::StackMapCnt` itself, last entry first. Steps report nothing.
class KEST_API NativeToDefinitionAdapter {
 public:
  using DefinitionSlot = std::shared_ptr<const DataDefinition>;

  // What a step needs beside its slot; most steps need nothing of it. Copies share the
  // pointers.
  struct SrcType {
    // List steps: the slot the element's step fills.
    std::shared_ptr<DefinitionSlot> element;
    // The finish step of a structure: its field definitions.
    std::shared_ptr<DefinitionFieldMap> fields;
    // The finish and reference steps: the structure name.
    std::string name;
    // The resolution step: the reference waiting for its target.
    std::shared_ptr<StructRefDefinition> refDefinition;
    // The finish and resolution steps: the structure's key in `built`.
    std::uint64_t key = 0;
  };

  using AdaptFn = void (*)(const SrcType& src, DefinitionSlot* const& dst,
                           N2D_internal::StackMapCnt& work,
                           const std::list<BaseMessage>& messages);
  using Entry = BasicAdaptEntry<SrcType, DefinitionSlot*, const std::list<BaseMessage>,
                                N2D_internal::StackMapCnt>;

  // The step of T; a type without one of its own is described as a bound structure.
  template <class T>
  struct AdaptMethod {
    static AdaptFn Get() { return &StructToDefinition<T>; }
  };

  template <class Compound>
  class CompoundHelper;

  NativeToDefinitionAdapter& operator=(const NativeToDefinitionAdapter&) = default;
  NativeToDefinitionAdapter& operator=(NativeToDefinitionAdapter&&) = default;

  // The step of a bound structure T, keyed by its own address.
  template <class T>
  static void StructToDefinition(const SrcType& src, DefinitionSlot* const& dst,
                                 N2D_internal::StackMapCnt& work,
                                 const std::list<BaseMessage>& messages);
};

namespace N2D_internal {

// The work of one walk: the entry stack, and per bound structure type (keyed by its step's
// address) its definition, empty while it is being built. Not shared between threads.
struct StackMapCnt {
  std::deque<NativeToDefinitionAdapter::Entry> entries;
  std::map<std::uint64_t, std::shared_ptr<const DataDefinition>> built;
};

}  // namespace N2D_internal

// The entry for `key`: unset when there is none, an empty pointer while it is being built.
KEST_API boost::optional<std::shared_ptr<const DataDefinition>> AdaptStackMapFind(
    const N2D_internal::StackMapCnt& work, std::uint64_t key);
// Inserts or replaces the entry for `key`.
KEST_API void AdaptStackMapPut(N2D_internal::StackMapCnt& work, std::uint64_t key,
                               const std::shared_ptr<const DataDefinition>& definition);

// Stores the structure definition of the source's name and fields into the slot and
// records it under the source's key. A source without fields gives a structure without
// fields; without a slot the definition is only recorded.
KEST_API void FinishStructDefinitionStep(const NativeToDefinitionAdapter::SrcType& src,
                                         NativeToDefinitionAdapter::DefinitionSlot* const& dst,
                                         N2D_internal::StackMapCnt& work,
                                         const std::list<BaseMessage>& messages);
// Points the source's reference at the definition recorded under its key, if finished;
// a source without a reference changes nothing.
KEST_API void ResolveStructRefStep(const NativeToDefinitionAdapter::SrcType& src,
                                   NativeToDefinitionAdapter::DefinitionSlot* const& dst,
                                   N2D_internal::StackMapCnt& work,
                                   const std::list<BaseMessage>& messages);

// Collects the field definitions of one bound structure: `AddField` takes each field's
// slot in the shared map and queues the field type's step into it.
template <>
class NativeToDefinitionAdapter::CompoundHelper<StructDefinition> {
 public:
  explicit CompoundHelper(N2D_internal::StackMapCnt& workState)
      : fields(std::make_shared<DefinitionFieldMap>()), work(workState) {}
  CompoundHelper(const CompoundHelper&) = delete;
  CompoundHelper& operator=(const CompoundHelper&) = delete;

  // Names T's fields in order, one `AddField` each; every bound structure specialises it.
  template <class T>
  void AddFields();

  template <class F>
  void AddField(const std::string& name) {
    work.entries.push_back({SrcType(), AdaptMethod<F>::Get(), &(*fields)[name]});
  }

  std::shared_ptr<DefinitionFieldMap> fields;
  N2D_internal::StackMapCnt& work;
};

// Queues the finish step of the structure `name` whose fields `helper` collects.
inline void PushDefinitionWorkEntry(NativeToDefinitionAdapter::CompoundHelper<StructDefinition>& helper,
                                    const std::string& name, std::uint64_t key,
                                    NativeToDefinitionAdapter::DefinitionSlot* slot) {
  NativeToDefinitionAdapter::SrcType src;
  src.fields = helper.fields;
  src.name = name;
  src.key = key;
  helper.work.entries.push_back({std::move(src), &FinishStructDefinitionStep, slot});
}

// The structure step shared by every bound structure T; `key` identifies T.
template <class T>
void AdaptStructToDefinition(const NativeToDefinitionAdapter::SrcType&,
                             NativeToDefinitionAdapter::DefinitionSlot* const& dst,
                             N2D_internal::StackMapCnt& work, const std::list<BaseMessage>&,
                             std::uint64_t key) {
  const auto found = AdaptStackMapFind(work, key);
  if (!found) {
    AdaptStackMapPut(work, key, nullptr);
    NativeToDefinitionAdapter::CompoundHelper<StructDefinition> helper(work);
    // Below the field steps, so it runs after all of them.
    PushDefinitionWorkEntry(helper, TypeInfo<T>::name(), key, dst);
    helper.template AddFields<T>();
  } else if (*found) {
    *dst = *found;
  } else {
    NativeToDefinitionAdapter::SrcType src;
    src.name = TypeInfo<T>::name();
    src.refDefinition = StructRefDefinition::GetInstance(src.name);
    src.key = key;
    *dst = src.refDefinition;
    // At the front: runs when every structure is finished.
    work.entries.push_front({std::move(src), &ResolveStructRefStep, nullptr});
  }
}

template <class T>
void NativeToDefinitionAdapter::StructToDefinition(const SrcType& src, DefinitionSlot* const& dst,
                                                   N2D_internal::StackMapCnt& work,
                                                   const std::list<BaseMessage>& messages) {
  AdaptStructToDefinition<T>(src, dst, work, messages,
                             reinterpret_cast<std::uint64_t>(&StructToDefinition<T>));
}

// The element types with steps of their own. Date-times travel as string definitions of
// their ISO 8601 text.
#define KEST_N2D_ELEMENT_METHOD(Type)                               \
  template <>                                                       \
  struct KEST_API NativeToDefinitionAdapter::AdaptMethod<Type> {    \
    static AdaptFn Get();                                           \
  };
KEST_ADAPT_SCALAR_TYPES(KEST_N2D_ELEMENT_METHOD)
KEST_N2D_ELEMENT_METHOD(std::list<std::string>)
#undef KEST_N2D_ELEMENT_METHOD

}  // namespace Data
}  // namespace Kest
