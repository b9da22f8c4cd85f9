#pragma once

#include "data/detail/unset_text.hpp"
#include "native/detail/bad_cast.hpp"
#include "native/detail/string_parsers.hpp"

#include <kest/data/data_type.hpp>
#include <kest/data/value_visitors.hpp>
#include <kest/data/values.hpp>
#include <kest/native/type_names.hpp>

#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Kest {
namespace Data {
namespace DataValueHelper {

// Reading modes: `Strict` takes only the native type's own kind, `Loose` also converts
// the text of a string value.
struct Loose {};
struct Strict {};

// The native type that each primitive value class carries; the containers, errors and
// structures carry none.
template <typename X>
struct OwnNativeType {};
template <>
struct OwnNativeType<VoidValue> { using type = Kest::Void; };
template <>
struct OwnNativeType<IntegerValue> { using type = long long; };
template <>
struct OwnNativeType<DoubleValue> { using type = double; };
template <>
struct OwnNativeType<BooleanValue> { using type = bool; };
template <>
struct OwnNativeType<BlobValue> { using type = std::vector<unsigned char>; };
template <>
struct OwnNativeType<StringValue> { using type = std::string; };
template <>
struct OwnNativeType<SecretValue> { using type = Kest::SecretString; };

template <typename X, typename = void>
struct IsPrimitive : std::false_type {};
template <typename X>
struct IsPrimitive<X, std::void_t<typename OwnNativeType<X>::type>> : std::true_type {};

// Whether X is the own kind of T, the one class that both modes read as T unchanged.
template <typename X, typename T, typename = void>
struct IsOwnKind : std::false_type {};
template <typename X, typename T>
struct IsOwnKind<X, T, std::void_t<typename OwnNativeType<X>::type>>
    : std::is_same<typename OwnNativeType<X>::type, T> {};

// How a bad-cast report names a value of class X: a primitive by the name of its native
// type, anything else by its kind name. Neither looks at the value itself.
template <typename X>
const char* SourceText() {
  if constexpr (IsPrimitive<X>::value) {
    return TypeInfo<typename OwnNativeType<X>::type>::nativeName;
  } else {
    return X::dataType().ToString();
  }
}

// One read of one value as T: every visit is a cell of the conversion matrix, decided at
// compile time from the visited class, the mode and T.
template <typename Mode, typename T>
class ValueToNativeVisitor final : public ValueVisitor {
 public:
  ValueToNativeVisitor(T& out, std::list<BaseMessage>& messages)
      : out_(&out), messages_(&messages) {}
  ValueToNativeVisitor(const ValueToNativeVisitor&) = delete;
  ValueToNativeVisitor& operator=(const ValueToNativeVisitor&) = delete;

  void Visit(const std::shared_ptr<const VoidValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const IntegerValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const DoubleValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const BooleanValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const BlobValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const StringValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const SecretValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ErrorValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const OptionalValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValue>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValueBool>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValueLong>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValueDouble>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValueBlob>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValueString>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const ListValueSecret>& value) override { Read(value); }
  void Visit(const std::shared_ptr<const StructValue>& value) override { Read(value); }

  bool result() const { return result_; }

 private:
  // A date-time has no kind of its own and travels as text, so it is parsed in both modes.
  static constexpr bool kParsesText =
      !std::is_same<T, std::string>::value &&
      (std::is_same<Mode, Loose>::value || std::is_same<T, Kest::DateTime>::value);

  template <typename X>
  void Read(const std::shared_ptr<const X>& value) {
    if constexpr (std::is_same<X, StringValue>::value && kParsesText) {
      result_ = ParseString(value->value(), *out_, *messages_);
    } else if constexpr (IsOwnKind<X, T>::value) {
      Take(*value);
      result_ = true;
    } else {
      ReportBadCast(*messages_, SourceText<X>(), TypeInfo<T>::nativeName);
      result_ = false;
    }
  }

  void Take(const VoidValue&) {}
  template <typename X>
  void Take(const X& value) {
    *out_ = value.value();
  }

  bool result_ = false;
  T* out_;
  std::list<BaseMessage>* messages_;
};

// Reads `value` as T under `Mode`; an empty pointer is reported as a bad cast from
// "<unset>" rather than dereferenced.
template <typename Mode, typename T>
bool ReadNative(const std::shared_ptr<const DataValue>& value, T& out,
                std::list<BaseMessage>& messages) {
  if (!value) {
    ReportBadCast(messages, detail::kUnsetText, TypeInfo<T>::nativeName);
    return false;
  }
  ValueToNativeVisitor<Mode, T> visitor(out, messages);
  value->AcceptVisitor(visitor);
  return visitor.result();
}

}  // namespace DataValueHelper
}  // namespace Data
}  // namespace Kest
