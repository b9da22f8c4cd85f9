#pragma once

#include <kest/core/activation.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/export.hpp>

#include <boost/optional.hpp>
#include <boost/utility/string_view.hpp>

#include <memory>
#include <string>
#include <utility>

namespace Kest {
namespace Core {

// Reads and writes the well-known entries of an activation's context: the operation id
// ("opId"), the API release, the user name of the authentication data and the peer's TCP
// address. Stateless; the activation and context rules on threads apply.
class KEST_API ActivationHelpers {
 public:
  // The peer's address text and port, as a transport records them.
  using PeerAddress = std::pair<std::string, unsigned int>;

  // "opId", the application-context key of the operation id.
  static std::string OpIdKey();
  // The effective "opId" text, or "" without one (or without an activation or its context).
  static std::string GetActivationOpId(const std::shared_ptr<AsyncActivation>& activation);
  // Writes a fresh base, dropping an earlier override; nothing without an activation or
  // its context.
  static void SetActivationOpId(const std::shared_ptr<AsyncActivation>& activation,
                                const std::string& opId);

  // The string field "username" of structure-valued authentication data; "" when there is
  // no such field (or no activation, no data, no structure, no string).
  static std::string ExtractUsername(const std::shared_ptr<AsyncActivation>& activation);
  static std::string ExtractUsername(const AsyncActivation* activation);

  // A view of the effective "api_release" text, valid while the entry stays unchanged;
  // none without the entry, an activation or its context.
  static boost::optional<boost::string_view> GetApiRelease(const AsyncActivation* activation);

  // Records the peer in the runtime data, replacing an earlier record; nothing without a
  // context.
  static void SetPeerTcpBindingInfo(const std::shared_ptr<ExecutionContext>& context,
                                    const PeerAddress& peer);
  // The recorded peer (the port taken modulo 2^32); none when the record is missing or
  // malformed, and without a context or an activation.
  static boost::optional<PeerAddress> GetPeerTcpBindingInfo(
      const std::shared_ptr<ExecutionContext>& context);
  static boost::optional<PeerAddress> GetPeerTcpBindingInfo(
      const std::shared_ptr<AsyncActivation>& activation);
};

}  // namespace Core
}  // namespace Kest
