#include <kest/adapters/native_to_definition.hpp>

namespace Kest {
namespace Data {
namespace {

using SrcType = NativeToDefinitionAdapter::SrcType;
using DefinitionSlot = NativeToDefinitionAdapter::DefinitionSlot;
using Messages = const std::list<BaseMessage>;
using N2D_internal::StackMapCnt;

template <class T>
void NativeDefinitionStep(const SrcType&, DefinitionSlot* const& dst, StackMapCnt&, Messages&) {
  *dst = DataDefinition::Create<T>();
}

void ListFinishStep(const SrcType& src, DefinitionSlot* const& dst, StackMapCnt&, Messages&) {
  *dst = ListDefinition::GetInstance(*src.element);
}

// A list of E: the element's step runs first into a shared slot, then the finish step
// wraps what it wrote.
template <class E>
void ListStep(const SrcType& src, DefinitionSlot* const& dst, StackMapCnt& work, Messages&) {
  SrcType finish;
  finish.element = std::make_shared<DefinitionSlot>();
  DefinitionSlot* element = finish.element.get();
  work.entries.push_back({std::move(finish), &ListFinishStep, dst});
  work.entries.push_back({src, NativeToDefinitionAdapter::AdaptMethod<E>::Get(), element});
}

}  // namespace

boost::optional<std::shared_ptr<const DataDefinition>> AdaptStackMapFind(const StackMapCnt& work,
                                                                         std::uint64_t key) {
  const auto found = work.built.find(key);
  if (found == work.built.end()) {
    return boost::none;
  }
  return found->second;
}

void AdaptStackMapPut(StackMapCnt& work, std::uint64_t key,
                      const std::shared_ptr<const DataDefinition>& definition) {
  work.built[key] = definition;
}

void FinishStructDefinitionStep(const SrcType& src, DefinitionSlot* const& dst, StackMapCnt& work,
                                Messages&) {
  static const DefinitionFieldMap noFields;
  const auto definition =
      StructDefinition::GetInstance(src.name, src.fields ? *src.fields : noFields);
  if (dst) {
    *dst = definition;
  }
  AdaptStackMapPut(work, src.key, definition);
}

void ResolveStructRefStep(const SrcType& src, DefinitionSlot* const&, StackMapCnt& work,
                          Messages&) {
  const auto found = AdaptStackMapFind(work, src.key);
  if (found && *found && src.refDefinition) {
    src.refDefinition->targetDefinition(*found);
  }
}

#define KEST_N2D_NATIVE_METHOD(Type)                                              \
  NativeToDefinitionAdapter::AdaptFn NativeToDefinitionAdapter::AdaptMethod<Type>::Get() { \
    return &NativeDefinitionStep<Type>;                                           \
  }
KEST_ADAPT_SCALAR_TYPES(KEST_N2D_NATIVE_METHOD)
#undef KEST_N2D_NATIVE_METHOD

NativeToDefinitionAdapter::AdaptFn
NativeToDefinitionAdapter::AdaptMethod<std::list<std::string>>::Get() {
  return &ListStep<std::string>;
}

}  // namespace Data
}  // namespace Kest
