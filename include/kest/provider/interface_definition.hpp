#pragma once

#include <kest/core/method_identity.hpp>
#include <kest/export.hpp>
#include <kest/foundation/passkey.hpp>

#include <boost/utility/compare_pointees.hpp>

#include <memory>
#include <set>

namespace Kest {
namespace Provider {
class LockFreeAsyncApiInterface;
}  // namespace Provider

namespace Core {

// Method identifiers ordered by what they name (interface, then method, byte-wise), an
// empty pointer first.
using MethodIdentifierSet =
    std::set<std::shared_ptr<const MethodIdentifier>,
             boost::less_pointees_t<std::shared_ptr<const MethodIdentifier>>>;

// What an interface publishes: its identifier and one identifier per method, in method
// name order. Made only with the interface it describes; immutable, so any number of
// threads may read it.
class KEST_API InterfaceDefinition {
 public:
  InterfaceDefinition(Passkey<Provider::LockFreeAsyncApiInterface>,
                      const std::shared_ptr<const InterfaceIdentifier>& interfaceId,
                      MethodIdentifierSet methodIds);

  const std::shared_ptr<const InterfaceIdentifier>& interfaceId() const { return interfaceId_; }
  const MethodIdentifierSet& methodIds() const { return methodIds_; }

 private:
  std::shared_ptr<const InterfaceIdentifier> interfaceId_;
  MethodIdentifierSet methodIds_;
};

}  // namespace Core
}  // namespace Kest
