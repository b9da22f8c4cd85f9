#include <kest/provider/jsonrpc/request_headers.hpp>

#include <kest/core/authorization.hpp>
#include <kest/core/security_context.hpp>
#include <kest/data/values.hpp>

#include <list>

#include "provider/detail/header_names.hpp"

namespace Kest {
namespace Provider {
namespace JsonRpc1_1 {
namespace {

using Helper = UpdateExecutionCtxHelper;

// These names must match as a whole, while the baggage mark below may stand anywhere in a name, so
// "uberctx-user" counts as a trace header too.
constexpr boost::string_view kTraceHeaders[] = {"traceparent", "tracestate", "uber-trace-id"};
constexpr boost::string_view kTraceBaggageMark = "uberctx-";

// The keys are views of string literals, which live as long as the program, so copies of the map
// stay valid as well. Keys must be lower case, because ExtractHeaders lower-cases the names it
// sends.
const std::map<boost::string_view, std::string>& RemapTable() {
  static const std::map<boost::string_view, std::string> table = {
      {"kest-ctx-$donotroute", "$doNotRoute"},
      {"kest-ctx-$showunreleasedapis", "$showUnreleasedAPIs"},
      {"kest-ctx-$useragent", "$userAgent"},
      {"kest-ctx-actid", "actId"},
      {"kest-ctx-activationid", "ActivationId"},
      {"kest-ctx-opid", "opId"},
      {"kest-ctx-breniksessionid", "brenikSessionId"},
  };
  return table;
}

std::string Text(boost::string_view view) { return std::string(view.data(), view.size()); }

bool KeptAsRuntimeData(boost::string_view name) {
  return name == Helper::host() || name == Helper::xForwardedFor() ||
         Helper::isTraceCtxHeader(name);
}

}  // namespace

Helper::AppContextValue Helper::ToStringOptStr(boost::string_view text) {
  AppContextValue value;
  value.overrideValue = Text(text);
  return value;
}

boost::string_view Helper::session() { return detail::kSessionIdHeader; }

void Helper::UpdateAppCtxField(Core::ApplicationContext& appContext, boost::string_view key,
                               boost::string_view value) {
  const auto found = appContext.find(Text(key));
  if (found == appContext.end()) {
    appContext.emplace(Text(key), ToStringOptStr(value));
  } else {
    // Only the override changes; whatever else the existing entry holds stays as it was.
    found->second.overrideValue = Text(value);
  }
}

void Helper::UpdateSession(boost::string_view sessionId, Core::SecurityContext& securityContext) {
  using Override = Core::SecurityContextWrappedEntry::Override;
  Core::SessionSecurityContextBuilder builder(securityContext, Override());
  builder.sessionId(Text(sessionId), Override());
}

void Helper::ExtractAuthorization(const Transport::Header& header,
                                  Core::SecurityContext& securityContext) {
  std::list<BaseMessage> messages;
  securityContext = Core::UserPassCtxExtractor::ExtractFrom(header, messages);
  // A message from the first extractor is the sign to try OAuth, whose result then replaces the
  // first one. The list is local, so callers do not see these messages.
  if (!messages.empty()) {
    securityContext = Core::OAuthCtxExtractor::ExtractFrom(header, messages);
  }
}

void Helper::remapAppCtxHeader(boost::string_view name, boost::string_view value,
                               Core::ApplicationContext& appContext) {
  if (!name.starts_with(appCtxPrefix())) {
    return;
  }
  const auto& table = RemapTable();
  const auto found = table.find(name);
  if (found != table.end()) {
    UpdateAppCtxField(appContext, found->second, value);
  } else {
    // Unknown keys keep the spelling they arrived in. With a prefix of "kest-ctx-", the header
    // "kest-ctx-color" sets "color", while "kest-ctx-opid" is found in the table and sets "opId".
    UpdateAppCtxField(appContext, name.substr(appCtxPrefix().size()), value);
  }
}

std::map<boost::string_view, std::string> Helper::remapAppData() { return RemapTable(); }

bool Helper::isTraceCtxHeader(const boost::string_view& name) {
  for (const boost::string_view trace : kTraceHeaders) {
    if (name == trace) {
      return true;
    }
  }
  return name.find(kTraceBaggageMark) != boost::string_view::npos;
}

bool Helper::Update(const std::shared_ptr<HeaderRange>& headers,
                    const std::shared_ptr<const Core::MethodIdentifier>& methodId,
                    const std::shared_ptr<Core::ExecutionContext>& context) {
  return Update(headers, methodId, context, {});
}

bool Helper::Update(const std::shared_ptr<HeaderRange>& range,
                    const std::shared_ptr<const Core::MethodIdentifier>& method,
                    const std::shared_ptr<Core::ExecutionContext>& target,
                    const std::vector<Handler>& handlers) {
  if (!range) {
    return true;
  }
  if (!method || !target) {
    return false;
  }
  // Held, with a copy of the handler table: the range's and the handlers' calls may
  // release or replace the caller's pointers and handlers.
  const std::shared_ptr<HeaderRange> headers = range;
  const std::shared_ptr<const Core::MethodIdentifier> methodId = method;
  const std::shared_ptr<Core::ExecutionContext> context = target;
  const std::vector<Handler> run = handlers;
  const std::string& methodName = methodId->methodName();
  const std::shared_ptr<const Core::InterfaceIdentifier> interfaceId = methodId->interfaceId();
  const boost::string_view interfaceName =
      interfaceId ? boost::string_view(interfaceId->name) : boost::string_view();
  bool serviceSeen = false;
  bool operationSeen = false;
  std::string savedUserAgent;
  for (; !headers->atEnd(); headers->advance()) {
    const Transport::Header& header = headers->current();
    const boost::string_view name = header.name();
    const boost::string_view value = header.value();
    if (name == operation()) {
      if (value != methodName) {
        return false;
      }
      operationSeen = true;
    } else if (name == service()) {
      if (value != interfaceName) {
        return false;
      }
      serviceSeen = true;
    } else if (name == acceptLanguage()) {
      UpdateAppCtxField(context->applicationContext, acceptLanguage(), value);
    } else if (name.starts_with(appCtxPrefix())) {
      remapAppCtxHeader(name, value, context->applicationContext);
    } else if (name == session()) {
      // One identity per call: a session replaces earlier credentials, as
      // "authorization" does, instead of hiding them under its overrides.
      context->securityContext.clear();
      UpdateSession(value, context->securityContext);
    } else if (name == userAgent()) {
      savedUserAgent = Text(value);
    } else if (name == detail::kAuthorizationHeader) {
      ExtractAuthorization(header, context->securityContext);
    } else if (KeptAsRuntimeData(name)) {
      context->runtimeData[Text(name)] = Data::StringValue::GetInstance(Text(value));
    }
  }
  if (serviceSeen != operationSeen) {
    return false;
  }
  // After every header, so it wins over a "kest-ctx-$useragent" header.
  if (!savedUserAgent.empty()) {
    UpdateAppCtxField(context->applicationContext, userAgentAppCtxKey(), savedUserAgent);
  }
  for (const Handler& handler : run) {
    headers->rewind();
    handler(headers, context);
  }
  return true;
}

}  // namespace JsonRpc1_1
}  // namespace Provider
}  // namespace Kest
