#pragma once

#include <kest/data/data_type.hpp>
#include <kest/data/value_visitors.hpp>
#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/native_types.hpp>
#include <kest/foundation/passkey.hpp>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kest {

class DateTime;

namespace Data {

class DataValue;

namespace detail {
struct ValueFactory;
// The text form of any value, written by one walker with an explicit work stack, so that
// nesting depth costs heap, not native stack.
KEST_API std::string ValueText(const DataValue& value);
}  // namespace detail

// The abstract base of all values of the data model. Values are made by the factories of
// the concrete classes (or `Create` from a native type), owned by `std::shared_ptr` and
// shared as pointers to const once built; branch on a value with `type` and the down-casts
// of value_casts.hpp, or with a visitor.
class KEST_API DataValue : public std::enable_shared_from_this<DataValue> {
 public:
  // The first argument of every public payload constructor; only the library's factories
  // can make one, so values outside the library come from factories only.
  using PrivConstructor = Passkey<detail::ValueFactory>;

  // A copy starts without an owner: its self-reference is empty until a shared pointer
  // takes it, and an assignment keeps the target's own.
  DataValue(const DataValue& other) = default;
  DataValue& operator=(const DataValue& other) = default;

  virtual DataType type() const = 0;
  // Both throw `std::bad_weak_ptr` when no `std::shared_ptr` owns the value. The visit
  // holds the value, so the visitor may release its other owners.
  virtual void AcceptVisitor(MutableValueVisitor& visitor) = 0;
  virtual void AcceptVisitor(ValueVisitor& visitor) const = 0;
  // For people and messages; never parsed back.
  virtual std::string ToString() const = 0;
  virtual ~DataValue();

  // The value of the kind that carries the native type T: long long, double, bool,
  // std::vector<unsigned char>, std::string, Kest::SecretString, Kest::Void, or
  // Kest::DateTime (a string value with its ISO 8601 text).
  template <typename T>
  static std::shared_ptr<const DataValue> Create(const T& value);
  // A void value, for T = void or Kest::Void.
  template <typename T>
  static std::shared_ptr<const DataValue> Create();

  // Reads `value` as the native type T, loosely (a string value is parsed as well).
  template <typename T>
  static bool ToPrimitive(const std::shared_ptr<const DataValue>& value, T& out,
                          std::list<BaseMessage>& messages);
  // Reads `value` as the native type T, strictly (only T's own kind).
  template <typename T>
  static bool Value(const std::shared_ptr<const DataValue>& value, T& out,
                    std::list<BaseMessage>& messages);

 protected:
  DataValue() = default;
};

namespace detail {

// The one place that makes `PrivConstructor` tags: every factory goes through here.
struct ValueFactory {
  template <class T, class... Args>
  static std::shared_ptr<T> Make(Args&&... args) {
    return std::make_shared<T>(DataValue::PrivConstructor(), std::forward<Args>(args)...);
  }
};

// What every concrete value class has in common: its kind code and the dispatch to the
// visitors and to the text walker. `Derived` is the concrete class.
template <class Derived, class Base, std::uint32_t Code>
class ValueKind : public Base {
 public:
  static constexpr DataType dataType() noexcept { return DataType(Code); }

  DataType type() const override { return DataType(Code); }
  void AcceptVisitor(MutableValueVisitor& visitor) override {
    visitor.Visit(std::static_pointer_cast<Derived>(this->shared_from_this()));
  }
  void AcceptVisitor(ValueVisitor& visitor) const override {
    visitor.Visit(std::static_pointer_cast<const Derived>(this->shared_from_this()));
  }
  std::string ToString() const override { return ValueText(*this); }

 protected:
  using Base::Base;
};

// A value of one native payload. Numbers and flags read back by value, texts and bytes by
// reference; a moved-from value keeps an empty payload. `WithDefault` adds the
// argument-free factory that gives the payload's zero.
template <class Derived, class T, std::uint32_t Code, bool WithDefault>
class ScalarValue : public ValueKind<Derived, DataValue, Code> {
 public:
  using ConstValue = std::conditional_t<std::is_scalar<T>::value, T, const T&>;

  ScalarValue(DataValue::PrivConstructor, const T& payload) : payload_(payload) {}
  ScalarValue(const ScalarValue& other) = default;
  ScalarValue(ScalarValue&& other) noexcept
      : ValueKind<Derived, DataValue, Code>(other), payload_(std::move(other.payload_)) {
    ResetMovedFrom(other.payload_);
  }
  ScalarValue& operator=(const ScalarValue& other) = default;
  ScalarValue& operator=(ScalarValue&& other) noexcept {
    if (this != &other) {
      payload_ = std::move(other.payload_);
      ResetMovedFrom(other.payload_);
    }
    return *this;
  }
  ~ScalarValue() override = default;

  static std::shared_ptr<Derived> GetInstance(const T& payload) {
    return ValueFactory::Make<Derived>(payload);
  }
  template <bool D = WithDefault, std::enable_if_t<D, int> = 0>
  static std::shared_ptr<Derived> GetInstance() {
    return ValueFactory::Make<Derived>(T());
  }

  ConstValue value() const noexcept { return payload_; }
  T value() { return payload_; }
  void value(const T& payload) { payload_ = payload; }

 protected:
  T payload_;

 private:
  static void ResetMovedFrom(T& payload) noexcept {
    if constexpr (!std::is_scalar<T>::value) {
      payload = T();
    }
  }
};

}  // namespace detail

// The value of the void kind: carries nothing, for results and fields that hold no data.
// Reach its visits and text form through `DataValue`.
class KEST_API VoidValue final
    : public detail::ValueKind<VoidValue, DataValue, DataType::VOID> {
 public:
  explicit VoidValue(PrivConstructor) noexcept {}

  static std::shared_ptr<VoidValue> GetInstance();

 private:
  using ValueKind::AcceptVisitor;
  using ValueKind::ToString;
};

// A signed 64-bit integer value (the LONG kind), for every whole number the data model
// carries.
class KEST_API IntegerValue final
    : public detail::ScalarValue<IntegerValue, long long, DataType::LONG, true> {
 public:
  using ScalarValue::ScalarValue;
};

// A double value, for floating-point data; its text form is fixed notation with six
// decimals.
class KEST_API DoubleValue final
    : public detail::ScalarValue<DoubleValue, double, DataType::DOUBLE, true> {
 public:
  using ScalarValue::ScalarValue;
};

// A boolean value, for flags; its text form is "1" or "0".
class KEST_API BooleanValue final
    : public detail::ScalarValue<BooleanValue, bool, DataType::BOOLEAN, true> {
 public:
  using ScalarValue::ScalarValue;
};

// A byte-buffer value (the BINARY kind), for binary data; its text form lists the bytes
// in hexadecimal.
class KEST_API BlobValue final
    : public detail::ScalarValue<BlobValue, std::vector<unsigned char>, DataType::BINARY, true> {
 public:
  using ScalarValue::ScalarValue;
};

// A text value, for strings and for date-times, which travel as string values of their
// ISO 8601 text.
class KEST_API StringValue final
    : public detail::ScalarValue<StringValue, std::string, DataType::STRING, false> {
 public:
  using ScalarValue::ScalarValue;
};

// A secret (password, token), for data that must stay out of logs and messages: its text
// form never shows the secret.
class KEST_API SecretValue final
    : public detail::ScalarValue<SecretValue, SecretString, DataType::SECRET, false> {
 public:
  using ScalarValue::ScalarValue;

  // Drops the secret: its characters are overwritten and the storage of its text is
  // released.
  void clear() noexcept { payload_.clear(); }
  // "<secret>", the text form of every secret value.
  static std::string ToStringStatic();
};

// A value that may be absent. The is-set flag is the truth about being set: a set optional
// may still hold an empty pointer.
class KEST_API OptionalValue final
    : public detail::ValueKind<OptionalValue, DataValue, DataType::OPTIONAL> {
 public:
  explicit OptionalValue(PrivConstructor) noexcept {}
  OptionalValue(PrivConstructor, std::shared_ptr<const DataValue> value) noexcept
      : isSet_(true), value_(std::move(value)) {}
  OptionalValue(const OptionalValue& other) = default;
  OptionalValue(OptionalValue&& other) = default;
  OptionalValue& operator=(const OptionalValue& other) = default;
  OptionalValue& operator=(OptionalValue&& other) = default;
  ~OptionalValue() override;

  // Unset.
  static std::shared_ptr<OptionalValue> GetInstance();
  // Set, also when `value` is empty.
  static std::shared_ptr<OptionalValue> GetInstance(const std::shared_ptr<const DataValue>& value);

  bool isSet() const noexcept { return isSet_; }
  std::shared_ptr<const DataValue> value() const { return value_; }
  // Stores `value` and marks the optional set, also when `value` is empty.
  const std::shared_ptr<const DataValue>& value(const std::shared_ptr<const DataValue>& value);

 private:
  bool isSet_ = false;
  std::shared_ptr<const DataValue> value_;
};

// The generic list: elements of any kind, in order, each possibly an empty pointer. Use the
// standard-list base to build and read it; `kind` records how the list came about and
// changes nothing else.
class KEST_API ListValue final
    : public detail::ValueKind<ListValue, DataValue, DataType::LIST>,
      public std::list<std::shared_ptr<const DataValue>> {
 public:
  enum class Kind : std::uint32_t {
    Default = 0,
    // Made from a native sequence, such as the messages of an error value.
    NativeSequence = 1,
    // "map-entry" structures (fields "key" and "value") standing for a native map.
    NativeMap = 3,
  };

  explicit ListValue(PrivConstructor) noexcept {}
  ListValue(PrivConstructor, Kind kind) noexcept : kind_(kind) {}
  ListValue(const ListValue& other) = default;
  ListValue(ListValue&& other) = default;
  ListValue& operator=(const ListValue& other) = default;
  ListValue& operator=(ListValue&& other) = default;
  ~ListValue() override;

  static std::shared_ptr<ListValue> GetInstance();
  static std::shared_ptr<ListValue> GetInstance(Kind kind);

  Kind kind() const noexcept { return kind_; }

 private:
  Kind kind_ = Kind::Default;
};

// The element list of a typed list value: native elements held directly, without a value
// object per element. Build it with `Append` or `Store`, read it with `value`.
template <class T>
class ListValueMixin {
 public:
  void Append(const T& element) { list_.push_back(element); }
  void Append(T&& element) { list_.push_back(std::move(element)); }
  void Store(const std::list<T>& elements) { list_ = elements; }
  // Takes the elements and leaves `elements` empty; the old content is destroyed.
  void Store(std::list<T>&& elements) {
    list_.clear();
    list_.swap(elements);
  }
  const std::list<T>& value() const noexcept { return list_; }

 private:
  std::list<T> list_;
};

namespace detail {

// A list of native elements, a kind of its own (codes 16 to 21), never a `ListValue`.
template <class Derived, class T, std::uint32_t Code>
class TypedListValue : public ValueKind<Derived, DataValue, Code>, public ListValueMixin<T> {
 public:
  explicit TypedListValue(DataValue::PrivConstructor) noexcept {}

  static std::shared_ptr<Derived> GetInstance() { return ValueFactory::Make<Derived>(); }
};

}  // namespace detail

// A typed list of booleans, for sequences of flags without a value object per element.
class KEST_API ListValueBool final : public detail::TypedListValue<ListValueBool, bool, 16> {
 public:
  using TypedListValue::TypedListValue;
};

// A typed list of 64-bit integers, for number sequences without a value object per
// element.
class KEST_API ListValueLong final
    : public detail::TypedListValue<ListValueLong, long long, 17> {
 public:
  using TypedListValue::TypedListValue;
};

// A typed list of doubles, for number sequences without a value object per element.
class KEST_API ListValueDouble final
    : public detail::TypedListValue<ListValueDouble, double, 18> {
 public:
  using TypedListValue::TypedListValue;
};

// A typed list of byte buffers, for sequences of binary data.
class KEST_API ListValueBlob final
    : public detail::TypedListValue<ListValueBlob, std::vector<unsigned char>, 19> {
 public:
  using TypedListValue::TypedListValue;
};

// A typed list of texts, for sequences of strings such as the argument texts of a
// message value.
class KEST_API ListValueString final
    : public detail::TypedListValue<ListValueString, std::string, 20> {
 public:
  using TypedListValue::TypedListValue;
};

// A typed list of secrets; each element prints as "<secret>".
class KEST_API ListValueSecret final
    : public detail::TypedListValue<ListValueSecret, SecretString, 21> {
 public:
  using TypedListValue::TypedListValue;
};

// The named values made of named fields: the common base of structures and errors. Fields
// are kept in byte order of their names; a field may hold an empty pointer and still exist.
class KEST_API CompoundValue : public DataValue {
 public:
  using FieldMap = std::map<std::string, std::shared_ptr<const DataValue>>;

  CompoundValue(const CompoundValue& other) = default;
  CompoundValue(CompoundValue&& other) = default;
  CompoundValue& operator=(const CompoundValue& other) = default;
  CompoundValue& operator=(CompoundValue&& other) = default;
  ~CompoundValue() override;

  // INTERNALC here; structures and errors report their own kinds.
  DataType type() const override;

  const std::string& name() const noexcept { return name_; }
  std::string name() { return name_; }
  const FieldMap& fields() const noexcept { return fields_; }
  FieldMap& fields() noexcept { return fields_; }
  // The number of fields, empty ones included.
  std::size_t size() const noexcept { return fields_.size(); }
  // The slot of the named field, for a builder to fill; an absent name gets an empty slot,
  // which counts as a field from then on.
  std::shared_ptr<const DataValue>& operator[](const std::string& name) { return fields_[name]; }

  // True and `out` set to the field's pointer when the field exists; otherwise false, one
  // "kest.data.error.getfield.unknown" message appended and `out` untouched.
  bool GetField(const std::string& name, std::shared_ptr<const DataValue>& out,
                std::list<BaseMessage>& messages) const;
  // Inserts or replaces; an empty pointer is stored as well.
  void SetField(const std::string& name, const std::shared_ptr<const DataValue>& value);
  bool HasField(const std::string& name) const;
  // True when the field existed.
  bool DeleteField(const std::string& name);

 protected:
  explicit CompoundValue(const std::string& name) : name_(name) {}

 private:
  std::string name_;
  FieldMap fields_;
};

// An instance of a structure type: a structure name and its fields, for every record the
// data model carries (inputs, outputs, message structures).
class KEST_API StructValue final
    : public detail::ValueKind<StructValue, CompoundValue, DataType::STRUCTURE> {
 public:
  StructValue(PrivConstructor, const std::string& name) : ValueKind(name) {}

  static std::shared_ptr<StructValue> GetInstance(const std::string& name);
};

// An error that an operation reports. By convention its field "messages" holds a list of
// "com.brenik.kest.std.localizable_message" structures; build one from `BaseMessage`s with
// `Create`.
class KEST_API ErrorValue final
    : public detail::ValueKind<ErrorValue, CompoundValue, DataType::ERROR> {
 public:
  ErrorValue(PrivConstructor, const std::string& name) : ValueKind(name) {}
  // The field "messages" is created even when `messages` is empty.
  ErrorValue(PrivConstructor, const std::string& name,
             const std::shared_ptr<const ListValue>& messages);

  static std::shared_ptr<ErrorValue> GetInstance(const std::string& name);
  static std::shared_ptr<ErrorValue> GetInstance(const std::string& name,
                                                 const std::shared_ptr<const ListValue>& messages);
  // Same as `Create`.
  static std::shared_ptr<ErrorValue> GetInstance(const std::string& name,
                                                 const std::list<BaseMessage>& messages);
  // An error whose "messages" field holds `messages` as message structures, in order.
  static std::shared_ptr<ErrorValue> Create(const std::string& name,
                                            const std::list<BaseMessage>& messages);

  // "messages".
  static const std::string& messageFieldName();

  // The "messages" field when it holds a generic list value; empty otherwise.
  std::shared_ptr<const ListValue> messages() const;
};

namespace detail {

// Maps a native type to the value that carries it, for `DataValue::Create`.
template <class T>
struct NativeValue;

template <class Class, class T>
struct NativeValueOf {
  static std::shared_ptr<const DataValue> Make(const T& native) {
    return Class::GetInstance(native);
  }
};

template <>
struct NativeValue<long long> : NativeValueOf<IntegerValue, long long> {};
template <>
struct NativeValue<double> : NativeValueOf<DoubleValue, double> {};
template <>
struct NativeValue<bool> : NativeValueOf<BooleanValue, bool> {};
template <>
struct NativeValue<std::vector<unsigned char>>
    : NativeValueOf<BlobValue, std::vector<unsigned char>> {};
template <>
struct NativeValue<std::string> : NativeValueOf<StringValue, std::string> {};
template <>
struct NativeValue<SecretString> : NativeValueOf<SecretValue, SecretString> {};
template <>
struct NativeValue<Void> {
  static std::shared_ptr<const DataValue> Make(const Void&) { return VoidValue::GetInstance(); }
};
template <>
struct NativeValue<DateTime> {
  KEST_API static std::shared_ptr<const DataValue> Make(const DateTime& native);
};

}  // namespace detail

template <typename T>
std::shared_ptr<const DataValue> DataValue::Create(const T& value) {
  return detail::NativeValue<T>::Make(value);
}

template <typename T>
std::shared_ptr<const DataValue> DataValue::Create() {
  static_assert(std::is_void<T>::value || std::is_same<T, Void>::value,
                "only void values are made without an argument");
  return VoidValue::GetInstance();
}

}  // namespace Data
}  // namespace Kest
