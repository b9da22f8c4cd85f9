#pragma once

#include <kest/export.hpp>

#include <memory>

namespace Kest {
namespace Data {

class VoidValue;
class IntegerValue;
class DoubleValue;
class BooleanValue;
class BlobValue;
class StringValue;
class SecretValue;
class ErrorValue;
class OptionalValue;
class ListValue;
class ListValueBool;
class ListValueLong;
class ListValueDouble;
class ListValueBlob;
class ListValueString;
class ListValueSecret;
class StructValue;

// Double dispatch over the seventeen concrete value classes, for code that reads a value
// and acts by its class. Pass one to `DataValue::AcceptVisitor`; it calls exactly one
// `Visit`. Structures and errors are visited as what they are, never as `CompoundValue`.
class KEST_API ValueVisitor {
 public:
  virtual void Visit(const std::shared_ptr<const VoidValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const IntegerValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const DoubleValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const BooleanValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const BlobValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const StringValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const SecretValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ErrorValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const OptionalValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValueBool>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValueLong>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValueDouble>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValueBlob>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValueString>& value) = 0;
  virtual void Visit(const std::shared_ptr<const ListValueSecret>& value) = 0;
  virtual void Visit(const std::shared_ptr<const StructValue>& value) = 0;
  virtual ~ValueVisitor();
};

// The visitor of the non-const `AcceptVisitor`, for hosts that edit a value they are still
// building; each `Visit` receives the value as modifiable.
class KEST_API MutableValueVisitor {
 public:
  virtual void Visit(const std::shared_ptr<VoidValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<IntegerValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<DoubleValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<BooleanValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<BlobValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<StringValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<SecretValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<ErrorValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<OptionalValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValue>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValueBool>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValueLong>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValueDouble>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValueBlob>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValueString>& value) = 0;
  virtual void Visit(const std::shared_ptr<ListValueSecret>& value) = 0;
  virtual void Visit(const std::shared_ptr<StructValue>& value) = 0;
  virtual ~MutableValueVisitor();
};

}  // namespace Data
}  // namespace Kest
