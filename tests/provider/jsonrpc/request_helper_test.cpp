#include <kest/core/activation.hpp>
#include <kest/core/security_context.hpp>
#include <kest/provider/jsonrpc/request_helper.hpp>

#include <gtest/gtest.h>

#include <memory>

#include "../../support/heap_label.hpp"

namespace {

using Kest::Core::AsyncActivation;
using Kest::Core::ExecutionContext;
using Kest::Core::MethodIdentifier;
using Kest::Data::StringValue;
using Kest::Provider::JsonRpc1_1::RequestHelper;
using Headers = RequestHelper::Headers;

const auto kMethod = MethodIdentifier::GetInstance("demo.iface", "add");

std::shared_ptr<AsyncActivation> Activation(const std::shared_ptr<ExecutionContext>& context) {
  return AsyncActivation::GetInstance(context);
}

TEST(RequestHelper, BuildsHeadersInOrder) {
  const auto context = std::make_shared<ExecutionContext>();
  auto& app = context->applicationContext;
  app["opId"] = std::string("1");
  app["opId"].overrideValue = std::string("2");
  app["$userAgent"] = std::string("agent");
  // A user name without a password and a session id share the same security context; the expected
  // list has the session header as its single credential.
  Kest::Core::UserPassSecurityContextBuilder(context->securityContext).userName("u");
  Kest::Core::SessionSecurityContextBuilder(context->securityContext).sessionId("s1");
  auto& runtime = context->runtimeData;
  runtime["x-forwarded-for"] = StringValue::GetInstance("10.0.0.1");
  runtime["traceparent"] = StringValue::GetInstance("00-ab-cd-01");
  // Neither the struct nor the null entry appears in the expected list: runtime data is sent only
  // where it holds a string.
  runtime["tcp_peer_binding_info"] = Kest::Data::StructValue::GetInstance("tcp_peer_binding_info");
  runtime["absent"] = nullptr;

  const auto extra = [](const std::shared_ptr<AsyncActivation>&) {
    return Headers{{"x-first", "1"}, {"x-second", "2"}};
  };
  // Order within application context and runtime data follows the key, not the time of setting:
  // $userAgent sorts before opId, and traceparent before x-forwarded-for. Application keys get the
  // kest-ctx- prefix and are written in lower case.
  const Headers expected = {{"kest-operation", "add"},
                            {"kest-service", "demo.iface"},
                            {"kest-ctx-$useragent", "agent"},
                            {"kest-ctx-opid", "2"},
                            {"brenik-api-session-id", "s1"},
                            {"traceparent", "00-ab-cd-01"},
                            {"x-forwarded-for", "10.0.0.1"},
                            {"x-first", "1"},
                            {"x-second", "2"}};
  EXPECT_EQ(*RequestHelper::ExtractHeaders(kMethod, Activation(context), extra), expected);

  const Headers withoutExtra(expected.begin(), expected.end() - 2);
  EXPECT_EQ(*RequestHelper::ExtractHeaders(kMethod, Activation(context), nullptr), withoutExtra);

  EXPECT_EQ(*RequestHelper::ExtractHeaders(
                kMethod, Activation(std::make_shared<ExecutionContext>()), nullptr),
            (Headers{{"kest-operation", "add"}, {"kest-service", "demo.iface"}}));
}

TEST(RequestHelper, WithoutAMethodIdThereAreNoHeaders) {
  const auto context = std::make_shared<ExecutionContext>();
  context->applicationContext["opId"] = std::string("1");
  Kest::Core::SessionSecurityContextBuilder(context->securityContext).sessionId("s1");
  bool extraCalled = false;
  const auto headers = RequestHelper::ExtractHeaders(
      nullptr, Activation(context), [&](const std::shared_ptr<AsyncActivation>&) {
        extraCalled = true;
        return Headers{{"x-first", "1"}};
      });
  ASSERT_TRUE(headers);
  EXPECT_TRUE(headers->empty());
  EXPECT_FALSE(extraCalled);
}

TEST(RequestHelper, AnEmptyActivationOrContextGivesTheRoutingHeaders) {
  const Headers routing = {{"kest-operation", "add"}, {"kest-service", "demo.iface"}};
  const struct {
    const char* name;
    std::shared_ptr<AsyncActivation> activation;
    bool extraCalled;
  } cases[] = {
      {"no activation", nullptr, false},
      {"an activation without a context", Activation(nullptr), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool extraCalled = false;
    const auto headers = RequestHelper::ExtractHeaders(
        kMethod, c.activation, [&](const std::shared_ptr<AsyncActivation>& activation) {
          extraCalled = true;
          EXPECT_EQ(activation, c.activation);
          return Headers{{"x-extra", "1"}};
        });
    Headers expected = routing;
    if (c.extraCalled) {
      expected.emplace_back("x-extra", "1");
    }
    EXPECT_EQ(*headers, expected);
    EXPECT_EQ(extraCalled, c.extraCalled);
    EXPECT_EQ(*RequestHelper::ExtractHeaders(kMethod, c.activation, nullptr), routing);
  }
}

TEST(RequestHelper, ExtraMayReleaseItselfOrTheCallersActivation) {
  using Function = RequestHelper::HeaderFunction;
  using Owner = std::shared_ptr<AsyncActivation>;
  const struct {
    const char* name;
    void (*act)(Function& extra, Owner& activation);
  } cases[] = {
      {"clears itself", [](Function& extra, Owner&) { extra = nullptr; }},
      {"replaces itself",
       [](Function& extra, Owner&) { extra = [](const Owner&) { return Headers{}; }; }},
      {"releases the activation", [](Function&, Owner& activation) { activation.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner = Activation(std::make_shared<ExecutionContext>());
    owner->parameters()["id"] = "7";
    Function extra;
    extra = [&, label = kest_test::HeapLabel()](const Owner& activation) {
      c.act(extra, owner);
      return Headers{{"x-label", *label + activation->parameters().at("id")}};
    };
    EXPECT_EQ(*RequestHelper::ExtractHeaders(kMethod, owner, extra),
              (Headers{{"kest-operation", "add"},
                       {"kest-service", "demo.iface"},
                       {"x-label", *kest_test::HeapLabel() + "7"}}));
  }
}

// The Basic value is the user name and password joined by a colon, in Base64. The last row sets a
// user name first and a token second, and just the bearer header is sent.
TEST(RequestHelper, OneCredentialHeaderFromTheFirstValidScheme) {
  using Build = void (*)(Kest::Core::SecurityContext&);
  const struct {
    const char* name;
    Build build;
    Headers credential;
  } rows[] = {
      {"none", [](Kest::Core::SecurityContext&) {}, {}},
      {"oauth",
       [](Kest::Core::SecurityContext& c) {
         Kest::Core::OAuthSecurityContextBuilder(c).accessToken("tok");
       },
       {{"authorization", "Bearer tok"}}},
      {"user and password",
       [](Kest::Core::SecurityContext& c) {
         Kest::Core::UserPassSecurityContextBuilder builder(c);
         builder.userName("user");
         builder.password("pass");
       },
       {{"authorization", "Basic dXNlcjpwYXNz"}}},
      {"oauth over user and password",
       [](Kest::Core::SecurityContext& c) {
         Kest::Core::UserPassSecurityContextBuilder(c).userName("user");
         Kest::Core::OAuthSecurityContextBuilder(c).accessToken("tok");
       },
       {{"authorization", "Bearer tok"}}},
  };
  for (const auto& row : rows) {
    const auto context = std::make_shared<ExecutionContext>();
    row.build(context->securityContext);
    const auto headers = RequestHelper::ExtractHeaders(kMethod, Activation(context), nullptr);
    // The routing pair takes the first two places and the context holds nothing but security
    // entries, so the rest of the list is the credential.
    const Headers credential(headers->begin() + 2, headers->end());
    EXPECT_EQ(credential, row.credential) << row.name;
  }
}

// Runtime data and caller headers cannot smuggle a framing, routing or credential header,
// nor split a request with a line break.
TEST(RequestHelper, InjectionFilter) {
  const auto context = std::make_shared<ExecutionContext>();
  // Names are compared without regard to case, so te and TE are both blocked, and kest-ctx- is
  // blocked as a prefix, which leaves those names to the application context. An empty name, or
  // one with a space, colon or line break, is not a valid header name.
  const char* const blocked[] = {"content-length",
                                 "Content-Length",
                                 "transfer-encoding",
                                 "connection",
                                 "keep-alive",
                                 "proxy-connection",
                                 "te",
                                 "TE",
                                 "trailer",
                                 "upgrade",
                                 "kest-operation",
                                 "kest-service",
                                 "Authorization",
                                 "authorization",
                                 "brenik-api-session-id",
                                 "kest-ctx-opid",
                                 "Kest-Ctx-X",
                                 "bad name",
                                 "bad:name",
                                 "",
                                 "bad\r\nname"};
  for (const char* key : blocked) {
    context->runtimeData[key] = StringValue::GetInstance("evil");
  }
  context->runtimeData["host"] = StringValue::GetInstance("svc:443");
  // A bad value drops its whole header; it is not cut at the line break.
  context->runtimeData["x-forwarded-for"] = StringValue::GetInstance("1.2.3.4\r\nx-evil: 1");
  // Tab is the one control character here that passes; DEL and NUL do not. The explicit length 3
  // keeps the NUL and the b in the string, which would otherwise end after a.
  context->runtimeData["uberctx-tab"] = StringValue::GetInstance("a\tb");
  context->runtimeData["x-del"] = StringValue::GetInstance("a\x7f");
  context->runtimeData["x-nul"] = StringValue::GetInstance(std::string("a\0b", 3));
  context->applicationContext["split\r\nkey"] = std::string("v");
  context->applicationContext["k"] = std::string("line\nbreak");
  const auto extra = [](const std::shared_ptr<AsyncActivation>&) {
    // The caller's own headers are filtered too: a space in the name or a carriage return in the
    // value drops the entry, while the two UTF-8 bytes of an accented letter pass.
    return Headers{{"x-ok", "fine"}, {"x y", "1"}, {"x-cr", "a\rb"}, {"x-utf8", "caf\xc3\xa9"}};
  };
  const Headers expected = {{"kest-operation", "add"}, {"kest-service", "demo.iface"},
                            {"host", "svc:443"},       {"uberctx-tab", "a\tb"},
                            {"x-ok", "fine"},          {"x-utf8", "caf\xc3\xa9"}};
  EXPECT_EQ(*RequestHelper::ExtractHeaders(kMethod, Activation(context), extra), expected);
}

}  // namespace
