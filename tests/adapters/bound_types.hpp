#pragma once

// Host structures bound the way a host binds its own: a flat record, one that nests it,
// and a chain that contains itself through a host-written link step.

#include <kest/adapters/bind_fields.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/foundation/messages.hpp>

#include <gtest/gtest.h>

#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace adapters_test {

struct Inner {
  std::string label;
  long long count = 0;
};

struct Outer {
  std::string name;
  Inner inner;
  std::list<std::string> tags;
  long long id = 0;
};

// A chain link; an absent next link travels as an empty string value, which reads back
// as a structure that sets nothing. Released without one native call per link.
struct Node {
  long long depth = 0;
  std::shared_ptr<Node> next;

  Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() {
    std::shared_ptr<Node> link = std::move(next);
    while (link && link.use_count() == 1) {
      link = std::move(link->next);
    }
  }
};

using ValuePtr = std::shared_ptr<const Kest::Data::DataValue>;
using Blob = std::vector<unsigned char>;

inline constexpr char kInvalidType[] = "kest.data.invalid.type: Invalid type";

inline ValuePtr Str(const std::string& text) { return Kest::Data::StringValue::GetInstance(text); }
inline ValuePtr Int(long long number) { return Kest::Data::IntegerValue::GetInstance(number); }
inline ValuePtr TypedStrings(std::initializer_list<std::string> texts = {}) {
  auto list = Kest::Data::ListValueString::GetInstance();
  list->Store(std::list<std::string>(texts));
  return list;
}

// "id: text" per message, in order, for comparing a message list at a glance.
inline std::vector<std::string> Texts(const std::list<Kest::BaseMessage>& messages) {
  std::vector<std::string> texts;
  for (const Kest::BaseMessage& message : messages) {
    texts.push_back(message.id + ": " + message.default_message);
  }
  return texts;
}

}  // namespace adapters_test

namespace Kest {
namespace Data {

// The bindings' fresh objects are plain default objects; the value is not looked at.
template <class T>
struct DefaultInstanceOf {
  static std::shared_ptr<T> defaultInstance(const std::shared_ptr<const DataValue>&) {
    return std::make_shared<T>();
  }
};

template <>
struct TypeInfo<adapters_test::Inner> : DefaultInstanceOf<adapters_test::Inner> {
  static std::string name() { return "test.inner"; }
};
template <>
struct TypeInfo<adapters_test::Outer> : DefaultInstanceOf<adapters_test::Outer> {
  static std::string name() { return "test.outer"; }
};
template <>
struct TypeInfo<adapters_test::Node> : DefaultInstanceOf<adapters_test::Node> {
  static std::string name() { return "test.node"; }
};

using NodeLink = std::shared_ptr<adapters_test::Node>;

template <>
struct NativeToValueAdapter::AdaptMethod<NodeLink> {
  static void Step(const NativeConstPtr& src, ValueSlot* const& dst, Deque& work,
                   std::list<BaseMessage>& messages) {
    const NodeLink& link = *src.As<NodeLink>();
    if (!link) {
      *dst = StringValue::GetInstance("");
      return;
    }
    StructToValue<adapters_test::Node>(link.get(), dst, work, messages);
  }
  static AdaptFn Get(const NodeLink*) { return &Step; }
};

template <>
struct ValueToNativeAdapter::AdaptMethod<NodeLink> {
  static void Step(const ValuePtr& value, const NativePtr& native,
                   V2N_internal::StackMapCnt& work, std::list<BaseMessage>& messages) {
    const auto text = DowncastToStringValue(value);
    if (text && text->value().empty()) {
      return;
    }
    NodeLink& link = *native.As<NodeLink>();
    link = std::make_shared<adapters_test::Node>();
    StructFromValue<adapters_test::Node>(value, link.get(), work, messages);
  }
  static AdaptFn Get(NodeLink*) { return &Step; }
};

template <>
struct NativeToDefinitionAdapter::AdaptMethod<NodeLink> {
  static AdaptFn Get() { return AdaptMethod<adapters_test::Node>::Get(); }
};

}  // namespace Data
}  // namespace Kest

// Listed out of name order on purpose: values keep their fields in name order anyway.
#define ADAPTERS_TEST_INNER_FIELDS(X) X("label", label) X("count", count)
#define ADAPTERS_TEST_OUTER_FIELDS(X) \
  X("name", name) X("inner", inner) X("tags", tags) X("id", id)
#define ADAPTERS_TEST_NODE_FIELDS(X) X("depth", depth) X("next", next)
KEST_ADAPT_BIND_FIELDS(adapters_test::Inner, ADAPTERS_TEST_INNER_FIELDS)
KEST_ADAPT_BIND_FIELDS(adapters_test::Outer, ADAPTERS_TEST_OUTER_FIELDS)
KEST_ADAPT_BIND_FIELDS(adapters_test::Node, ADAPTERS_TEST_NODE_FIELDS)

namespace adapters_test {

// The host's drain loop: the library has no driver for the definition direction.
template <class T>
Kest::Data::NativeToDefinitionAdapter::DefinitionSlot DefinitionOf() {
  Kest::Data::N2D_internal::StackMapCnt work;
  const std::list<Kest::BaseMessage> messages;
  Kest::Data::NativeToDefinitionAdapter::DefinitionSlot slot;
  Kest::Data::NativeToDefinitionAdapter::AdaptMethod<T>::Get()({}, &slot, work, messages);
  while (!work.entries.empty()) {
    const auto entry = work.entries.back();
    work.entries.pop_back();
    entry(work, messages);
  }
  return slot;
}

}  // namespace adapters_test
