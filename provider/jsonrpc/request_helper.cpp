#include <kest/core/security_headers.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/foundation/strings.hpp>
#include <kest/provider/jsonrpc/request_headers.hpp>
#include <kest/provider/jsonrpc/request_helper.hpp>

#include "provider/detail/header_checks.hpp"
#include "provider/detail/header_names.hpp"

namespace Kest {
namespace Provider {
namespace JsonRpc1_1 {
namespace {

using Names = UpdateExecutionCtxHelper;

// Framing and hop-by-hop headers belong to the transport of each hop.
constexpr boost::string_view kTransportHeaders[] = {"content-length",   "transfer-encoding",
                                                    "connection",       "keep-alive",
                                                    "proxy-connection", "te",
                                                    "trailer",          "upgrade"};

// Runtime data travels on only under names that neither frame the request nor repeat a
// header that the earlier steps produce, whatever the letter case.
bool Forwardable(boost::string_view name) {
  for (const boost::string_view reserved : kTransportHeaders) {
    if (StrICmp(name, reserved)) {
      return false;
    }
  }
  // The prefix test cuts `name` to the prefix length first; a shorter name is taken whole and so
  // cannot match.
  return !StrICmp(name, Names::operation()) && !StrICmp(name, Names::service()) &&
         !StrICmp(name, detail::kAuthorizationHeader) && !StrICmp(name, Names::session()) &&
         !StrICmp(name.substr(0, Names::appCtxPrefix().size()), Names::appCtxPrefix());
}

void Append(RequestHelper::Headers& headers, std::string name, std::string value) {
  if (detail::IsHeaderName(name) && detail::IsHeaderValue(value)) {
    headers.emplace_back(std::move(name), std::move(value));
  }
}

std::string Text(boost::string_view view) { return std::string(view.data(), view.size()); }

// The first valid of the session, OAuth and user-name-and-password extractors.
template <class Extractor, class... Rest>
void AppendCredential(RequestHelper::Headers& headers, const Core::SecurityContext& context) {
  const Extractor extractor(context);
  if (extractor.valid()) {
    // The first valid extractor settles the choice, even if Append then drops its header, so at
    // most one credential is sent.
    Append(headers, extractor.headerName(), extractor.headerValue());
  } else if constexpr (sizeof...(Rest) > 0) {
    // With no extractor left this branch is not compiled, which ends the recursion.
    AppendCredential<Rest...>(headers, context);
  }
}

// The application context, one credential and the forwardable runtime data.
void AppendContext(RequestHelper::Headers& headers, const Core::ExecutionContext& context) {
  for (const auto& entry : context.applicationContext) {
    std::string name = Text(Names::appCtxPrefix()) + entry.first;
    InplaceLower(name);
    Append(headers, std::move(name), entry.second.effective());
  }
  AppendCredential<Core::SessionSecurityContextHeaderExtractor,
                   Core::OAuthSecurityContextHeaderExtractor,
                   Core::UserPassSecurityContextHeaderExtractor>(headers, context.securityContext);
  for (const auto& entry : context.runtimeData) {
    const auto text = Data::DowncastToStringValue(entry.second);
    if (text && Forwardable(entry.first)) {
      Append(headers, entry.first, text->value());
    }
  }
}

}  // namespace

std::shared_ptr<RequestHelper::Headers> RequestHelper::ExtractHeaders(
    const std::shared_ptr<const Core::MethodIdentifier>& methodId,
    const std::shared_ptr<Core::AsyncActivation>& activation, const HeaderFunction& extra) {
  auto headers = std::make_shared<Headers>();
  if (!methodId) {
    return headers;
  }
  Append(*headers, Text(Names::operation()), methodId->methodName());
  const auto interfaceId = methodId->interfaceId();
  Append(*headers, Text(Names::service()), interfaceId ? interfaceId->name : std::string());
  if (!activation) {
    return headers;
  }
  if (const auto& context = activation->context()) {
    AppendContext(*headers, *context);
  }
  if (extra) {
    // Both held: `extra` may release or replace itself, or the caller's activation.
    const HeaderFunction call = extra;
    const std::shared_ptr<Core::AsyncActivation> held = activation;
    for (auto& pair : call(held)) {
      Append(*headers, std::move(pair.first), std::move(pair.second));
    }
  }
  return headers;
}

}  // namespace JsonRpc1_1
}  // namespace Provider
}  // namespace Kest
