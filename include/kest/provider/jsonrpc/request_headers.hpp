#pragma once

#include <kest/core/execution_context.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/core/transport_header.hpp>
#include <kest/export.hpp>
#include <kest/l10n/ranges.hpp>

#include <boost/utility/string_view.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Kest {
namespace Provider {
namespace JsonRpc1_1 {

// Fills a call's execution context from its JSON-RPC 1.1 request headers: checks the
// routing headers against the called method, copies "kest-ctx-" and language headers into
// the application context (as overrides only, so the base stays what the provider set),
// turns the session and "authorization" headers into the security context and keeps the
// proxy and trace headers as runtime data. Names match byte for byte: a transport that
// wants case-insensitive names delivers them lower-cased. Stateless; the context is
// changed without a lock, one thread at a time per context.
class KEST_API UpdateExecutionCtxHelper {
 public:
  using HeaderRange = ForwardRange<const Transport::Header&>;
  using AppContextValue = Core::WrapT<std::string, boost::optional<std::string>>;
  using Handler = std::function<void(const std::shared_ptr<HeaderRange>& headers,
                                     const std::shared_ptr<Core::ExecutionContext>& context)>;

  // The header names of the protocol, the one place they are spelled; the session
  // header is the security headers' own.
  static boost::string_view service() { return "kest-service"; }
  static boost::string_view operation() { return "kest-operation"; }
  static boost::string_view appCtxPrefix() { return "kest-ctx-"; }
  static boost::string_view acceptLanguage() { return "accept-language"; }
  static boost::string_view userAgent() { return "user-agent"; }
  static boost::string_view userAgentAppCtxKey() { return "$userAgent"; }
  static boost::string_view session();
  static boost::string_view host() { return "host"; }
  static boost::string_view xForwardedFor() { return "x-forwarded-for"; }

  // Applies every header, then runs each handler on the range started over. False when
  // "kest-service" or "kest-operation" names another interface or method (headers before
  // the mismatch stay applied, handlers do not run), or when only one of them is present.
  // A session or "authorization" header replaces the whole security context, so the
  // context carries the credentials of the last credential header only. Without a range:
  // true, nothing changed, no handler run. A range without `methodId` cannot be routed,
  // and one without `context` has nowhere to go: false, nothing read or changed, no
  // handler run. The range, the identifier, the context and a copy of `handlers` taken
  // first are held for the whole call, so the range and the handlers may release or
  // replace the caller's pointers and handlers: every handler given runs, each with the
  // held range and context. An empty handler throws `std::bad_function_call`; handlers'
  // exceptions pass through.
  static bool Update(const std::shared_ptr<HeaderRange>& headers,
                     const std::shared_ptr<const Core::MethodIdentifier>& methodId,
                     const std::shared_ptr<Core::ExecutionContext>& context,
                     const std::vector<Handler>& handlers);
  static bool Update(const std::shared_ptr<HeaderRange>& headers,
                     const std::shared_ptr<const Core::MethodIdentifier>& methodId,
                     const std::shared_ptr<Core::ExecutionContext>& context);

  // Sets the override of `key`, inserting it with an empty base when missing.
  static void UpdateAppCtxField(Core::ApplicationContext& appContext, boost::string_view key,
                                boost::string_view value);
  // Writes a session context as overrides; other entries stay.
  static void UpdateSession(boost::string_view sessionId, Core::SecurityContext& securityContext);
  // Replaces the whole context with the user name and password of a "Basic " header, else
  // with what the OAuth parser gives (empty for a malformed header). Reports nothing.
  static void ExtractAuthorization(const Transport::Header& header,
                                   Core::SecurityContext& securityContext);
  // A "kest-ctx-" header under the key the remapping table gives for its whole name, else
  // under the rest of its name, case kept. A name without the prefix is not such a header
  // and changes nothing.
  static void remapAppCtxHeader(boost::string_view name, boost::string_view value,
                                Core::ApplicationContext& appContext);
  // A copy of the remapping table: whole header name to application-context key.
  static std::map<boost::string_view, std::string> remapAppData();
  // "traceparent", "tracestate", "uber-trace-id", or any name containing "uberctx-".
  static bool isTraceCtxHeader(const boost::string_view& name);
  // An empty base with `text` as override.
  static AppContextValue ToStringOptStr(boost::string_view text);
};

}  // namespace JsonRpc1_1
}  // namespace Provider
}  // namespace Kest
