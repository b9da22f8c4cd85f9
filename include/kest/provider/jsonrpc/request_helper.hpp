#pragma once

#include <kest/core/activation.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/export.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kest {
namespace Provider {
namespace JsonRpc1_1 {

// Builds the JSON-RPC 1.1 headers of an outgoing call, so that the receiving provider can
// route it, rebuild the caller's application context, authenticate it and continue its
// traces. A pair whose name is not an HTTP token or whose value holds a control character
// other than tab is never produced, whatever its source. Reads the activation's context
// without a lock: no other thread may change it meanwhile.
class KEST_API RequestHelper {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;
  using HeaderFunction =
      std::function<Headers(const std::shared_ptr<Core::AsyncActivation>& activation)>;

  // In order: "kest-operation", "kest-service"; a lower-cased "kest-ctx-" header per
  // application-context entry with its effective text; at most one credential header (a
  // session first, else an OAuth token, else user name and password); each string-valued
  // runtime-data entry under its key, except framing, hop-by-hop, routing, credential and
  // "kest-ctx-" names, which runtime data must not smuggle in; last what `extra` (may be
  // empty) returns. Without `methodId` the call cannot be routed: no headers, and `extra`
  // is not called. An empty activation gives the two routing headers only, without calling
  // `extra`; an activation without a context adds no context headers, and `extra` is still
  // called. `extra` runs on a copy of itself with the activation held, so it may release
  // or replace itself or the caller's activation. Exceptions of `extra` pass through.
  static std::shared_ptr<Headers> ExtractHeaders(
      const std::shared_ptr<const Core::MethodIdentifier>& methodId,
      const std::shared_ptr<Core::AsyncActivation>& activation, const HeaderFunction& extra);
};

}  // namespace JsonRpc1_1
}  // namespace Provider
}  // namespace Kest
