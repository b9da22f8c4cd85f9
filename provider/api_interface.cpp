/*
 * Builds an interface object from a list of methods and looks methods up by name. The constructor
 * fills the lookup map and the set of identifiers in one walk, then freezes the identifiers into
 * the definition. After that only the move operations change the object, and `method` just reads
 * the map, without any lock.
 */
#include <kest/provider/api_interface.hpp>

#include <utility>
#include <vector>

#include "foundation/detail/message_catalogue.hpp"

namespace Kest {
namespace Core {

InterfaceDefinition::InterfaceDefinition(
    Passkey<Provider::LockFreeAsyncApiInterface>,
    const std::shared_ptr<const InterfaceIdentifier>& interfaceId, MethodIdentifierSet methodIds)
    : interfaceId_(interfaceId), methodIds_(std::move(methodIds)) {}

}  // namespace Core

namespace Provider {

AsyncApiMethod::~AsyncApiMethod() = default;
AsyncApiInterface::~AsyncApiInterface() = default;

std::shared_ptr<AsyncApiInterface> AsyncApiInterface::GetInstance(
    const std::shared_ptr<const Core::InterfaceIdentifier>& id,
    const std::list<std::shared_ptr<const AsyncApiMethod>>& methods) {
  return LockFreeAsyncApiInterface::GetInstance(id, methods);
}

LockFreeAsyncApiInterface::LockFreeAsyncApiInterface(
    Passkey<LockFreeAsyncApiInterface>, const std::shared_ptr<const Core::InterfaceIdentifier>& id,
    const std::list<std::shared_ptr<const AsyncApiMethod>>& methods)
    : id_(id) {
  Core::MethodIdentifierSet methodIds;
  // Walked on a copy, each method held: its `name` may change the list or release it.
  for (const auto& method :
       std::vector<std::shared_ptr<const AsyncApiMethod>>(methods.begin(), methods.end())) {
    // Empty entries are skipped, so `methods_` holds no null pointer and a successful lookup gives
    // a usable method.
    if (!method) {
      continue;
    }
    // Both inserts keep the first of equal names.
    methodIds.insert(Core::MethodIdentifier::GetInstance(id_, method->name()));
    methods_.emplace(method->name(), method);
  }
  // Must follow the loop, since the finished set is moved into the immutable definition.
  definition_ = std::make_shared<const Core::InterfaceDefinition>(
      Passkey<LockFreeAsyncApiInterface>(), id_, std::move(methodIds));
}

LockFreeAsyncApiInterface::LockFreeAsyncApiInterface(LockFreeAsyncApiInterface&& other) noexcept
    : AsyncApiInterface(other),
      id_(std::move(other.id_)),
      definition_(std::move(other.definition_)),
      methods_(std::move(other.methods_)) {
  // A moved-from container is only guaranteed to be valid, not empty. Clearing it makes later
  // lookups on `other` fail cleanly instead of finding leftovers.
  other.methods_.clear();
}

LockFreeAsyncApiInterface& LockFreeAsyncApiInterface::operator=(
    LockFreeAsyncApiInterface&& other) noexcept {
  id_ = std::move(other.id_);
  definition_ = std::move(other.definition_);
  methods_ = std::move(other.methods_);
  // As in the move constructor, the source is left with no methods.
  other.methods_.clear();
  return *this;
}

LockFreeAsyncApiInterface::~LockFreeAsyncApiInterface() = default;

std::shared_ptr<LockFreeAsyncApiInterface> LockFreeAsyncApiInterface::GetInstance(
    const std::shared_ptr<const Core::InterfaceIdentifier>& id,
    const std::list<std::shared_ptr<const AsyncApiMethod>>& methods) {
  // Apart from its control block, so weak pointers left behind do not keep its memory.
  return std::shared_ptr<LockFreeAsyncApiInterface>(
      new LockFreeAsyncApiInterface(Passkey<LockFreeAsyncApiInterface>(), id, methods));
}

// On success sets `method` and adds no message. On an unknown name appends one message, returns
// false and leaves `method` as it was.
bool LockFreeAsyncApiInterface::method(const std::string& name,
                                       std::shared_ptr<const AsyncApiMethod>& method,
                                       std::list<BaseMessage>& messages) const {
  const auto found = methods_.find(name);
  if (found == methods_.end()) {
    // The identifier may be empty, for instance after a move, so the message then names the
    // interface as "".
    messages.push_back(
        Message<CoreTag>(Kest::detail::kInterfaceMissingMethodId, id_ ? id_->name : "", name));
    return false;
  }
  method = found->second;
  return true;
}

}  // namespace Provider
}  // namespace Kest
