#include <kest/adapters/message_binding.hpp>
#include <kest/adapters/native_to_value.hpp>
#include <kest/adapters/report_casts.hpp>
#include <kest/adapters/value_to_native.hpp>
#include <kest/foundation/base64.hpp>

#include <type_traits>
#include <utility>

#include "adapters/detail/read_scalar.hpp"
#include "data/detail/message_values.hpp"
#include "foundation/detail/message_catalogue.hpp"
#include "native/detail/bad_cast.hpp"

namespace Kest {
namespace Data {
namespace {

constexpr char kBlobText[] = "<blob>";

using Blob = std::vector<unsigned char>;
using ValuePtr = ValueToNativeAdapter::ValuePtr;
using Messages = std::list<BaseMessage>;
using V2N_internal::StackMapCnt;

// What differs between the element types of the collections: the typed list copied as it
// is, how a string of a typed string list becomes an element, and how a duplicate is
// named, from a typed list (by the string, or "" for the element's own typed list) and
// from a generic list (by the element value).
template <class T>
struct Element;

template <>
struct Element<Blob> {
  using OwnList = ListValueBlob;
  static bool FromText(const std::string& text, Blob& out, Messages& messages) {
    std::string error;
    out = Base64::Decode(text, error);
    if (!error.empty()) {
      DataValueHelper::ReportBadText(messages, TypeInfo<Blob>::nativeName, error);
      return false;
    }
    return true;
  }
  static std::string TypedText(const std::string&) { return kBlobText; }
  static std::string GenericText(const DataValue& value) { return value.ToString(); }
};

template <>
struct Element<DateTime> {
  using OwnList = void;
  static bool FromText(const std::string& text, DateTime& out, Messages& messages) {
    if (!DateTime::Create(text, out)) {
      DataValueHelper::ReportBadText(messages, TypeInfo<DateTime>::nativeName, text);
      return false;
    }
    return true;
  }
  static std::string TypedText(const std::string& text) { return text; }
  static std::string GenericText(const DataValue& value) { return value.ToString(); }
};

template <>
struct Element<SecretString> {
  using OwnList = ListValueSecret;
  static bool FromText(const std::string& text, SecretString& out, Messages&) {
    out = SecretString(text);
    return true;
  }
  static std::string TypedText(const std::string&) { return SecretValue::ToStringStatic(); }
  static std::string GenericText(const DataValue&) { return SecretValue::ToStringStatic(); }
};

// Strings are the message arguments' lists: copied as they are.
template <>
struct Element<std::string> {
  using OwnList = ListValueString;
  static bool FromText(const std::string& text, std::string& out, Messages&) {
    out = text;
    return true;
  }
  static std::string TypedText(const std::string& text) { return text; }
};

// Puts one element at the end of a list, or into a set unless an equal one is there: then
// the duplicate is reported (named by `text()`) and the set keeps the earlier element.
template <class T, class Text>
bool Put(std::list<T>& list, T&& element, Text&&, Messages&) {
  list.push_back(std::move(element));
  return true;
}

template <class T, class Text>
bool Put(std::set<T>& set, T&& element, Text&& text, Messages& messages) {
  if (set.insert(std::move(element)).second) {
    return true;
  }
  messages.push_back(Message<CoreTag>(Kest::detail::kDuplicateSetElementId, text()));
  return false;
}

template <class T>
bool IsOwnList(DataType kind) {
  using OwnList = typename Element<T>::OwnList;
  if constexpr (std::is_void<OwnList>::value) {
    return false;
  } else {
    return kind == OwnList::dataType();
  }
}

// The typed lists a collection of T takes: strings, and T's own typed list.
template <class T>
bool TakesTypedList(DataType kind) {
  return kind == ListValueString::dataType() || IsOwnList<T>(kind);
}

// Fills an emptied collection from a typed list it takes; false after a report.
template <class Collection>
bool FillFromTypedList(const ValuePtr& value, Collection& collection, Messages& messages) {
  using T = typename Collection::value_type;
  if (value->type() == ListValueString::dataType()) {
    // A string list takes the texts as they are, in one copy (Record16FromValue row).
    if constexpr (std::is_same<Collection, std::list<std::string>>::value) {
      collection = static_cast<const ListValueString&>(*value).value();
      return true;
    }
    for (const std::string& text : static_cast<const ListValueString&>(*value).value()) {
      T element;
      if (!Element<T>::FromText(text, element, messages) ||
          !Put(collection, std::move(element), [&text] { return Element<T>::TypedText(text); },
               messages)) {
        return false;
      }
    }
    return true;
  }
  if constexpr (!std::is_void<typename Element<T>::OwnList>::value) {
    using OwnList = typename Element<T>::OwnList;
    for (T element : static_cast<const OwnList&>(*value).value()) {
      if (!Put(collection, std::move(element), [] { return Element<T>::TypedText({}); },
               messages)) {
        return false;
      }
    }
  }
  return true;
}

// Ends the read on a value of a shape the collection does not take.
void Refuse(StackMapCnt& work, Messages& messages) {
  detail::ReportInvalidType(messages);
  work.entries.clear();
}

// A typed list into a collection of blobs, date-times or secrets.
template <class Collection>
void TakeTypedList(const ValuePtr& value, Collection& collection, StackMapCnt& work,
                   Messages& messages) {
  if (!TakesTypedList<typename Collection::value_type>(value->type())) {
    Refuse(work, messages);
    return;
  }
  collection.clear();
  if (!FillFromTypedList(value, collection, messages)) {
    work.entries.clear();
  }
}

bool IsTypedList(DataType kind) {
  return kind.value() >= ListValueBool::dataType().value() &&
         kind.value() <= ListValueSecret::dataType().value();
}

// Appends one new value per native element of a typed list, made by the element type's
// native-to-value step; false when `value` is not a `TypedList`.
template <class TypedList>
bool MakeOpaques(const ValuePtr& value, std::list<Opaque>& list) {
  const auto typed = detail::Downcast<TypedList>(value);
  if (!typed) {
    return false;
  }
  // One container for all elements; the value-making steps read no localizer and cannot
  // report.
  Deque work;
  Messages discarded;
  for (const auto& element : typed->value()) {
    Opaque opaque;
    work.beginMethod =
        NativeToValueAdapter::AdaptMethod<std::decay_t<decltype(element)>>::Get(&element);
    work.Run(&element, &opaque.value, discarded);
    list.push_back(std::move(opaque));
  }
  return true;
}

// Any typed list into opaque values, each element a new value of its own kind.
void TakeTypedList(const ValuePtr& value, std::list<Opaque>& list, StackMapCnt& work,
                   Messages& messages) {
  if (!IsTypedList(value->type())) {
    Refuse(work, messages);
    return;
  }
  list.clear();
  MakeOpaques<ListValueBool>(value, list) || MakeOpaques<ListValueLong>(value, list) ||
      MakeOpaques<ListValueDouble>(value, list) || MakeOpaques<ListValueBlob>(value, list) ||
      MakeOpaques<ListValueString>(value, list) || MakeOpaques<ListValueSecret>(value, list);
}

// A message list takes no typed list; a list of strings is named in its refusal, since it
// is what a message's arguments look like.
void TakeTypedList(const ValuePtr& value, std::list<BaseMessage>&, StackMapCnt& work,
                   Messages& messages) {
  if (value->type() == ListValueString::dataType()) {
    DataValueHelper::ReportBadCast(messages, std::to_string(value->type().value()).c_str(),
                                   detail::kMessageStructName);
    work.entries.clear();
    return;
  }
  Refuse(work, messages);
}

// The shapes every collection reads alike: a typed list is taken whole, anything but a
// string or a generic list is refused. True when the value is a non-empty string or a
// generic list, left to the caller with the collection emptied.
template <class Collection>
bool TakeCommonShapes(const ValuePtr& value, Collection& collection, StackMapCnt& work,
                      Messages& messages) {
  if (!value) {
    Refuse(work, messages);
    return false;
  }
  const DataType kind = value->type();
  if (kind == DataType::STRING) {
    collection.clear();
    return !static_cast<const StringValue&>(*value).value().empty();
  }
  if (kind == DataType::LIST) {
    collection.clear();
    return true;
  }
  TakeTypedList(value, collection, work, messages);
  return false;
}

// A list: a single string or each element of a generic list gets a default element whose
// read is queued; the elements are node-based, so the queued entries keep their targets.
template <class T>
void ReadList(const ValuePtr& value, std::list<T>& list, StackMapCnt& work, Messages& messages) {
  if (!TakeCommonShapes(value, list, work, messages)) {
    return;
  }
  if (value->type() == DataType::STRING) {
    list.emplace_back();
    PushNativeWorkEntry(value, &list.back(), work);
    return;
  }
  for (const ValuePtr& element : static_cast<const ListValue&>(*value)) {
    list.emplace_back();
    PushNativeWorkEntry(element, &list.back(), work);
  }
}

// A set: a single string or each element of a generic list is read at once, then put in
// with the duplicate check.
template <class T>
void ReadSet(const ValuePtr& value, std::set<T>& set, StackMapCnt& work, Messages& messages) {
  if (!TakeCommonShapes(value, set, work, messages)) {
    return;
  }
  if (value->type() == DataType::STRING) {
    T element;
    if (detail::ReadScalar(value, element, messages)) {
      set.insert(std::move(element));
    } else {
      work.entries.clear();
    }
    return;
  }
  for (const ValuePtr& item : static_cast<const ListValue&>(*value)) {
    T element;
    if (!detail::ReadScalar(item, element, messages) ||
        !Put(set, std::move(element), [&item] { return Element<T>::GenericText(*item); },
             messages)) {
      work.entries.clear();
      return;
    }
  }
}

void StringListStep(const ValuePtr& value, const NativePtr& native, StackMapCnt& work,
                    Messages& messages) {
  ReadList(value, *native.As<std::list<std::string>>(), work, messages);
}

}  // namespace

void ValueToMessageList(const ValuePtr& value, const NativePtr& native, StackMapCnt& work,
                        Messages& messages) {
  ReadList(value, *native.As<std::list<BaseMessage>>(), work, messages);
}

ValueToNativeAdapter::AdaptFn ValueToNativeAdapter::AdaptMethod<std::list<std::string>>::Get(
    std::list<std::string>*) {
  return &StringListStep;
}

void ValueToNativeAdapter::ListBlobBeginMethod(const ValuePtr& value, const NativePtr& native,
                                               StackMapCnt& work, Messages& messages) {
  ReadList(value, *native.As<std::list<Blob>>(), work, messages);
}

void ValueToNativeAdapter::ListSecretStringBeginMethod(const ValuePtr& value,
                                                       const NativePtr& native,
                                                       StackMapCnt& work, Messages& messages) {
  ReadList(value, *native.As<std::list<SecretString>>(), work, messages);
}

void ValueToNativeAdapter::ListStringDateTimeBeginMethod(const ValuePtr& value,
                                                         const NativePtr& native,
                                                         StackMapCnt& work, Messages& messages) {
  ReadList(value, *native.As<std::list<DateTime>>(), work, messages);
}

void ValueToNativeAdapter::ListOpaqueBeginMethod(const ValuePtr& value, const NativePtr& native,
                                                 StackMapCnt& work, Messages& messages) {
  ReadList(value, *native.As<std::list<Opaque>>(), work, messages);
}

void ValueToNativeAdapter::SetBlobBeginMethod(const ValuePtr& value, const NativePtr& native,
                                              StackMapCnt& work, Messages& messages) {
  ReadSet(value, *native.As<std::set<Blob>>(), work, messages);
}

void ValueToNativeAdapter::SetSecretStringBeginMethod(const ValuePtr& value,
                                                      const NativePtr& native, StackMapCnt& work,
                                                      Messages& messages) {
  ReadSet(value, *native.As<std::set<SecretString>>(), work, messages);
}

void ValueToNativeAdapter::SetStringDateTimeBeginMethod(const ValuePtr& value,
                                                        const NativePtr& native,
                                                        StackMapCnt& work, Messages& messages) {
  ReadSet(value, *native.As<std::set<DateTime>>(), work, messages);
}

}  // namespace Data
}  // namespace Kest
