#pragma once

#include <kest/export.hpp>
#include <kest/foundation/messages.hpp>
#include <kest/foundation/passkey.hpp>
#include <kest/provider/api_method.hpp>
#include <kest/provider/interface_definition.hpp>

#include <list>
#include <map>
#include <memory>
#include <string>

namespace Kest {
namespace Provider {

// Method name (byte-wise order) to the host's implementation.
using MethodMap = std::map<std::string, std::shared_ptr<const AsyncApiMethod>>;

// A published interface as request dispatch sees it: an identifier, a description and
// its methods by name. Implementations must allow concurrent reads once shared. The
// library holds an interface while it calls it: its calls may release the host's pointers
// to it.
class KEST_API AsyncApiInterface {
 public:
  AsyncApiInterface() = default;
  AsyncApiInterface(const AsyncApiInterface& other) = default;
  AsyncApiInterface& operator=(const AsyncApiInterface& other) = default;

  virtual std::shared_ptr<const Core::InterfaceIdentifier> id() const = 0;
  virtual std::shared_ptr<const Core::InterfaceDefinition> definition() const = 0;
  // The method of that exact name into `method`; else false, `method` untouched and one
  // "kest.async.api.interface.missing.method" message.
  virtual bool method(const std::string& name, std::shared_ptr<const AsyncApiMethod>& method,
                      std::list<BaseMessage>& messages) const = 0;
  // Empty methods in it are skipped, as if absent, by the registry and its checksum.
  virtual const MethodMap& methods() const = 0;
  virtual ~AsyncApiInterface();

  // A new `LockFreeAsyncApiInterface`.
  static std::shared_ptr<AsyncApiInterface> GetInstance(
      const std::shared_ptr<const Core::InterfaceIdentifier>& id,
      const std::list<std::shared_ptr<const AsyncApiMethod>>& methods);
};

// The library's interface: built once from an identifier and methods and never changed
// afterwards by its own operations, so any number of threads may read it without a lock.
// Of methods with the same name the first given wins; empty method pointers are skipped.
// Construction walks a copy of the list with each method held, so a method's `name` may
// change the list or release the caller's pointers to it.
class KEST_API LockFreeAsyncApiInterface : public AsyncApiInterface {
 public:
  LockFreeAsyncApiInterface(Passkey<LockFreeAsyncApiInterface>,
                            const std::shared_ptr<const Core::InterfaceIdentifier>& id,
                            const std::list<std::shared_ptr<const AsyncApiMethod>>& methods);
  LockFreeAsyncApiInterface(const LockFreeAsyncApiInterface& other) = default;
  LockFreeAsyncApiInterface(LockFreeAsyncApiInterface&& other) noexcept;
  LockFreeAsyncApiInterface& operator=(const LockFreeAsyncApiInterface& other) = default;
  LockFreeAsyncApiInterface& operator=(LockFreeAsyncApiInterface&& other) noexcept;
  ~LockFreeAsyncApiInterface() override;

  static std::shared_ptr<LockFreeAsyncApiInterface> GetInstance(
      const std::shared_ptr<const Core::InterfaceIdentifier>& id,
      const std::list<std::shared_ptr<const AsyncApiMethod>>& methods);

  std::shared_ptr<const Core::InterfaceIdentifier> id() const override { return id_; }
  std::shared_ptr<const Core::InterfaceDefinition> definition() const override {
    return definition_;
  }
  bool method(const std::string& name, std::shared_ptr<const AsyncApiMethod>& method,
              std::list<BaseMessage>& messages) const override;
  const MethodMap& methods() const override { return methods_; }

 private:
  std::shared_ptr<const Core::InterfaceIdentifier> id_;
  std::shared_ptr<const Core::InterfaceDefinition> definition_;
  MethodMap methods_;
};

}  // namespace Provider
}  // namespace Kest
