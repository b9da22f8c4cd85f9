#pragma once

#include <kest/export.hpp>
#include <kest/provider/api_interface.hpp>

#include <map>
#include <memory>
#include <string>

namespace Kest {
namespace Provider {

// Orders interface identifiers by name, byte-wise, an empty pointer first.
struct InterfaceIdentifierLess {
  bool operator()(const std::shared_ptr<const Core::InterfaceIdentifier>& a,
                  const std::shared_ptr<const Core::InterfaceIdentifier>& b) const {
    return b && (!a || a->name < b->name);
  }
};

// What a registry holds: interfaces by identifier, in interface name order.
using InterfaceMap = std::map<std::shared_ptr<const Core::InterfaceIdentifier>,
                              std::shared_ptr<const AsyncApiInterface>, InterfaceIdentifierLess>;

// The CRC-32, as eight lower-case hex digits, of the names of all interfaces and methods
// and the raw text of each method's input, output and error definitions, in name order.
// It is a change detector for hosts that compare what two providers publish, not an
// integrity check: it is neither keyed nor collision-resistant. It calls the methods'
// accessors and the definitions' visitors; an empty registry gives 00000000. An empty
// interface, one whose `id` is empty and an empty method add nothing. Each interface and
// method is held while its accessors run, so they may change `interfaces` or the method
// map: the sum covers each map as it was when the walk reached it. A definition that contains
// itself sums as if a structure reference to its name stood where it meets itself again.
KEST_API std::string ComputeRegistryChecksum(const InterfaceMap& interfaces);

}  // namespace Provider
}  // namespace Kest
