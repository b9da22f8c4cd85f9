#pragma once

#include <kest/data/definitions.hpp>
#include <kest/export.hpp>
#include <kest/foundation/passkey.hpp>

#include <memory>
#include <string>

namespace Kest {
namespace Core {

// Names an interface by its full dotted name (for instance inventory.hosts). Identifiers
// are ordered and compared by that name, byte-wise. Immutable once shared; readable from
// any thread.
class KEST_API InterfaceIdentifier {
 public:
  explicit InterfaceIdentifier(const std::string& interfaceName) : name(interfaceName) {}

  std::string name;
};

// Names the target of a call: an interface identifier and a method name. Providers key
// their method tables by it and the JSON-RPC helpers match it against request headers.
// Made by `GetInstance`, immutable once shared and readable from any thread. An identifier
// built over an empty interface pointer behaves as one with an empty interface name.
class KEST_API MethodIdentifier {
  using Key = Passkey<MethodIdentifier>;

 public:
  // Reachable only through `GetInstance`, which alone can make a `Key`.
  MethodIdentifier(Key, const std::shared_ptr<const InterfaceIdentifier>& interfaceId,
                   const std::string& methodName);
  MethodIdentifier(Key, const std::string& fullName);
  MethodIdentifier(const MethodIdentifier& other) = default;
  MethodIdentifier(MethodIdentifier&& other) = default;
  MethodIdentifier& operator=(const MethodIdentifier& other) = default;
  MethodIdentifier& operator=(MethodIdentifier&& other) = default;
  ~MethodIdentifier();

  static std::shared_ptr<MethodIdentifier> GetInstance(const std::string& interfaceName,
                                                       const std::string& methodName);
  // Splits at the last '.': "a.b.c" names the method c of the interface a.b; a name
  // without a dot is a method of the interface with the empty name.
  static std::shared_ptr<MethodIdentifier> GetInstance(const std::string& fullName);
  // Shares `interfaceId` instead of making a new interface identifier.
  static std::shared_ptr<MethodIdentifier> GetInstance(
      const std::shared_ptr<const InterfaceIdentifier>& interfaceId,
      const std::string& methodName);

  std::shared_ptr<const InterfaceIdentifier> interfaceId() const { return interfaceId_; }
  const std::string& methodName() const { return methodName_; }

  // Interface names decide first, then method names; the result is the sign of
  // `std::string::compare`, not normalized.
  int Compare(const MethodIdentifier& other) const;
  bool operator==(const MethodIdentifier& other) const;
  bool operator!=(const MethodIdentifier& other) const;
  bool operator<(const MethodIdentifier& other) const;

  // The interface name, ".", the method name.
  std::string ToString() const;

 private:
  const std::string& interfaceName() const;

  std::shared_ptr<const InterfaceIdentifier> interfaceId_;
  std::string methodName_;
};

// A method's identity with its input and output definitions; its error definitions stay
// with the provider's method implementation. Made by `GetInstance`, immutable once shared
// and readable from any thread.
class KEST_API MethodDefinition {
  using Key = Passkey<MethodDefinition>;

 public:
  // Reachable only through `GetInstance`, which alone can make a `Key`.
  MethodDefinition(Key, const std::shared_ptr<const MethodIdentifier>& methodId,
                   const std::shared_ptr<const Data::DataDefinition>& input,
                   const std::shared_ptr<const Data::DataDefinition>& output);
  MethodDefinition(const MethodDefinition& other) = default;
  MethodDefinition(MethodDefinition&& other) = default;
  MethodDefinition& operator=(const MethodDefinition& other) = default;
  MethodDefinition& operator=(MethodDefinition&& other) = default;
  ~MethodDefinition();

  static std::shared_ptr<MethodDefinition> GetInstance(
      const std::shared_ptr<const MethodIdentifier>& methodId,
      const std::shared_ptr<const Data::DataDefinition>& input,
      const std::shared_ptr<const Data::DataDefinition>& output);

  std::shared_ptr<const MethodIdentifier> methodId() const { return methodId_; }
  std::shared_ptr<const Data::DataDefinition> inputDefinition() const { return input_; }
  std::shared_ptr<const Data::DataDefinition> outputDefinition() const { return output_; }

  // Three lines: the method's full name, "Input: " and "Output: " with the definitions'
  // text forms, the last two with a blank before the newline. Empty pointers print as
  // nothing.
  std::string ToString() const;

 private:
  std::shared_ptr<const MethodIdentifier> methodId_;
  std::shared_ptr<const Data::DataDefinition> input_;
  std::shared_ptr<const Data::DataDefinition> output_;
};

// The kinds of provider method; only `invoke` is named. `Strings::values` holds the names
// indexed by code, "_UNKNOWN" last, then a null end marker.
struct KEST_API ProviderMethodEnum {
  enum Value { invoke = 0 };

  struct KEST_API Strings {
    static const char* const values[3];
  };
};

}  // namespace Core
}  // namespace Kest
