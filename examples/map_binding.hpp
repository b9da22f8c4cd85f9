#pragma once

// A host's binding of its string-keyed maps, `std::map<std::string, T>` for any bound T, in
// all three directions. A map travels as a list of "map-entry" structures, one per element
// in key order, each with the fields "key" and "value". The library converts the element
// types it knows; a host adds a container type such as this one through `AdaptMethod`.

#include <kest/adapters/bind_fields.hpp>
#include <kest/adapters/report_casts.hpp>
#include <kest/data/map_entry.hpp>
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>

namespace Kest {
namespace Data {

template <class T>
struct NativeToValueAdapter::AdaptMethod<std::map<std::string, T>> {
  // The list goes into the slot at once; each entry's key and value are queued into it.
  static void Step(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                   std::list<BaseMessage>&) {
    auto list = ListValue::GetInstance(ListValue::Kind::NativeMap);
    for (const auto& element : *src.As<std::map<std::string, T>>()) {
      auto entry = StructValue::GetInstance(kMapEntryName);
      PushValueWorkEntry(&element.first, &entry->fields()[kMapEntryKeyField], work);
      PushValueWorkEntry(&element.second, &entry->fields()[kMapEntryValueField], work);
      list->push_back(std::move(entry));
    }
    *dst = std::move(list);
  }
  static AdaptFn Get(const std::map<std::string, T>*) { return &Step; }
};

template <class T>
struct ValueToNativeAdapter::AdaptMethod<std::map<std::string, T>> {
  // Each key names its element, so the library's string step reads it at once, on the
  // same work; the element's value is queued. The first fault clears the pending work,
  // as every read step does.
  static void Step(const ValuePtr& value, const NativePtr& native,
                   V2N_internal::StackMapCnt& work, std::list<BaseMessage>& messages) {
    const auto list = DowncastToListValueOrReport(value, messages);
    if (!list) {
      work.entries.clear();
      return;
    }
    auto& map = *native.As<std::map<std::string, T>>();
    const std::size_t before = messages.size();
    std::string name;
    const auto readKey = AdaptMethod<std::string>::Get(&name);
    for (const auto& element : *list) {
      const auto entry = DowncastToStructValueOrReport(element, messages);
      ValuePtr key;
      ValuePtr mapped;
      if (entry && entry->GetField(kMapEntryKeyField, key, messages) &&
          entry->GetField(kMapEntryValueField, mapped, messages)) {
        readKey(key, NativePtr(&name), work, messages);
      }
      if (messages.size() > before) {
        work.entries.clear();
        return;
      }
      PushNativeWorkEntry(std::move(mapped), &map[name], work);
    }
  }
  static AdaptFn Get(std::map<std::string, T>*) { return &Step; }
};

template <class T>
struct NativeToDefinitionAdapter::AdaptMethod<std::map<std::string, T>> {
  // The element's definition is built first into a shared slot; the finish step below it
  // wraps that into the list of entries.
  static void Step(const SrcType&, DefinitionSlot* const& dst, N2D_internal::StackMapCnt& work,
                   const std::list<BaseMessage>&) {
    SrcType finish;
    finish.element = std::make_shared<DefinitionSlot>();
    DefinitionSlot* element = finish.element.get();
    work.entries.push_back({std::move(finish), &Finish, dst});
    work.entries.push_back({SrcType(), AdaptMethod<T>::Get(), element});
  }
  static void Finish(const SrcType& src, DefinitionSlot* const& dst, N2D_internal::StackMapCnt&,
                     const std::list<BaseMessage>&) {
    *dst = ListDefinition::GetInstance(StructDefinition::GetInstance(
        kMapEntryName, {{kMapEntryKeyField, StringDefinition::GetInstance()},
                        {kMapEntryValueField, *src.element}}));
  }
  static AdaptFn Get() { return &Step; }
};

}  // namespace Data
}  // namespace Kest
