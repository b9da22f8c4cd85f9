#include <kest/core/security_context.hpp>
#include <kest/data/value_casts.hpp>
#include <kest/provider/jsonrpc/request_headers.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../support/heap_label.hpp"
#include "../test_headers.hpp"

namespace {

using Kest::Core::ExecutionContext;
using Kest::Core::MethodIdentifier;
using Kest::Provider::JsonRpc1_1::UpdateExecutionCtxHelper;
using kest_test::Headers;
using Pairs = std::vector<std::pair<std::string, std::string>>;

const auto kMethod = MethodIdentifier::GetInstance("demo.iface", "add");

// The effective application-context text of `key`, or "<absent>".
std::string App(const ExecutionContext& context, const std::string& key) {
  const auto found = context.applicationContext.find(key);
  return found == context.applicationContext.end() ? "<absent>" : found->second.effective();
}

std::string Security(const ExecutionContext& context, const std::string& key) {
  const auto found = context.securityContext.find(key);
  return found == context.securityContext.end() ? "<absent>" : found->second.effective().value;
}

std::string Runtime(const ExecutionContext& context, const std::string& key) {
  const auto found = context.runtimeData.find(key);
  if (found == context.runtimeData.end()) {
    return "<absent>";
  }
  const auto text = Kest::Data::DowncastToStringValue(found->second);
  return text ? text->value() : "<not a string>";
}

// Routing headers are all or nothing: with neither present the update succeeds, with one it fails,
// and with both each must equal its part of the method exactly, including case and trailing
// blanks. A mismatch ends the walk at once, while a missing partner does not keep the other
// headers from being applied.
TEST(UpdateExecutionCtx, RoutingHeadersMustBothMatchTheMethod) {
  const struct {
    const char* name;
    Pairs headers;
    bool ok;
    std::string opIdAfter;
  } rows[] = {
      {"both match", {{"kest-service", "demo.iface"}, {"kest-operation", "add"}}, true, "<absent>"},
      {"neither", {{"kest-ctx-opid", "7"}}, true, "7"},
      {"only the operation, rest still applied",
       {{"kest-operation", "add"}, {"kest-ctx-opid", "7"}},
       false,
       "7"},
      {"only the service", {{"kest-service", "demo.iface"}}, false, "<absent>"},
      {"service in other case",
       {{"kest-service", "Demo.Iface"}, {"kest-operation", "add"}},
       false,
       "<absent>"},
      {"operation mismatch stops the walk",
       {{"kest-ctx-opid", "1"}, {"kest-operation", "sub"}, {"kest-ctx-opid", "2"}},
       false,
       "1"},
      {"service mismatch stops the walk",
       {{"kest-ctx-opid", "1"}, {"kest-service", "other"}, {"kest-ctx-opid", "2"}},
       false,
       "1"},
      {"blanks count",
       {{"kest-service", "demo.iface "}, {"kest-operation", "add"}},
       false,
       "<absent>"},
  };
  // In the row with opid 1, a wrong operation and opid 2, the context keeps 1 because the walk
  // never reaches 2. In the row with only the right operation, opid 7 is applied although the
  // result is false.
  for (const auto& row : rows) {
    const auto context = std::make_shared<ExecutionContext>();
    int handled = 0;
    const bool ok = UpdateExecutionCtxHelper::Update(
        Headers(row.headers), kMethod, context,
        {[&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>&,
             const std::shared_ptr<ExecutionContext>&) { ++handled; }});
    EXPECT_EQ(ok, row.ok) << row.name;
    EXPECT_EQ(handled, row.ok ? 1 : 0) << row.name;
    EXPECT_EQ(App(*context, "opId"), row.opIdAfter) << row.name;
  }
}

TEST(UpdateExecutionCtx, WithoutAMethodIdNothingIsApplied) {
  for (const Pairs& headers : {Pairs{}, Pairs{{"kest-service", "demo.iface"},
                                              {"kest-operation", "add"},
                                              {"kest-ctx-opid", "7"},
                                              {"brenik-api-session-id", "s1"}}}) {
    const auto context = std::make_shared<ExecutionContext>();
    int handled = 0;
    EXPECT_FALSE(UpdateExecutionCtxHelper::Update(
        Headers(headers), nullptr, context,
        {[&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>&,
             const std::shared_ptr<ExecutionContext>&) { ++handled; }}));
    EXPECT_EQ(handled, 0);
    EXPECT_TRUE(context->applicationContext.empty());
    EXPECT_TRUE(context->securityContext.empty());
  }
  EXPECT_FALSE(UpdateExecutionCtxHelper::Update(Headers({}), nullptr,
                                                std::make_shared<ExecutionContext>()));
}

TEST(UpdateExecutionCtx, WithoutAContextNothingIsReadOrRun) {
  const struct {
    const char* name;
    Pairs pairs;
  } cases[] = {
      {"no headers", {}},
      {"routing headers", {{"kest-service", "demo.iface"}, {"kest-operation", "add"}}},
      {"a context header", {{"kest-ctx-opid", "7"}}},
      {"credential and runtime headers", {{"authorization", "Bearer t"}, {"host", "h"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto headers = Headers(c.pairs);
    int handled = 0;
    EXPECT_FALSE(UpdateExecutionCtxHelper::Update(
        headers, kMethod, nullptr,
        {[&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>&,
             const std::shared_ptr<ExecutionContext>&) { ++handled; }}));
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(headers->atEnd(), c.pairs.empty());
    EXPECT_FALSE(UpdateExecutionCtxHelper::Update(headers, kMethod, nullptr));
  }
}

// A range whose `advance` runs `onAdvance` after moving on; the hook may release it.
class HookedRange : public kest_test::TestHeaderRange {
 public:
  using TestHeaderRange::TestHeaderRange;
  void advance() override {
    const auto hook = onAdvance;
    TestHeaderRange::advance();
    if (hook) {
      hook();
    }
  }

  std::function<void()> onAdvance;
};

TEST(UpdateExecutionCtx, TheRangeMayReleaseTheCallersPointersWhileItIsWalked) {
  auto range = std::make_shared<HookedRange>(Pairs{{"kest-ctx-opid", "7"},
                                                   {"kest-operation", "add"},
                                                   {"kest-service", "demo.iface"},
                                                   {"user-agent", "agent"}});
  std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange> givenRange = range;
  auto givenMethod = MethodIdentifier::GetInstance("demo.iface", "add");
  auto givenContext = std::make_shared<ExecutionContext>();
  range->onAdvance = [&] {
    givenRange.reset();
    givenMethod.reset();
    givenContext.reset();
  };
  range.reset();
  std::shared_ptr<ExecutionContext> filled;
  EXPECT_TRUE(UpdateExecutionCtxHelper::Update(
      givenRange, givenMethod, givenContext,
      {[&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>&,
           const std::shared_ptr<ExecutionContext>& context) { filled = context; }}));
  ASSERT_TRUE(filled);
  EXPECT_EQ(App(*filled, "opId"), "7");
  EXPECT_EQ(App(*filled, "$userAgent"), "agent");
}

// What a handler does to what the host handed to `Update`: every handler given still
// runs, each with the range and the context that `Update` was given.
TEST(UpdateExecutionCtx, HandlersMayReleaseOrReplaceWhatUpdateWasGiven) {
  using Handler = UpdateExecutionCtxHelper::Handler;
  using Range = std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>;
  using Context = std::shared_ptr<ExecutionContext>;
  struct Given {
    Range range;
    Context context;
    std::vector<Handler> handlers;
  };
  const struct {
    const char* name;
    void (*act)(Given& given);
  } cases[] = {
      {"clears the handler table", [](Given& given) { given.handlers.clear(); }},
      {"replaces itself",
       [](Given& given) { given.handlers[0] = [](const Range&, const Context&) {}; }},
      {"adds a handler", [](Given& given) { given.handlers.push_back(nullptr); }},
      {"releases the range and the context",
       [](Given& given) {
         given.range.reset();
         given.context.reset();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Given given{Headers({{"user-agent", "agent"}}), std::make_shared<ExecutionContext>(), {}};
    std::vector<std::string> seen;
    const auto look = [](const Range& range, const Context& context) {
      return std::string(range->current().name()) + "=" + App(*context, "$userAgent");
    };
    given.handlers = {
        [&, label = kest_test::HeapLabel()](const Range& range, const Context& context) {
          c.act(given);
          seen.push_back(*label + look(range, context));
        },
        [&](const Range& range, const Context& context) { seen.push_back(look(range, context)); }};
    EXPECT_TRUE(
        UpdateExecutionCtxHelper::Update(given.range, kMethod, given.context, given.handlers));
    EXPECT_EQ(seen, (std::vector<std::string>{*kest_test::HeapLabel() + "user-agent=agent",
                                              "user-agent=agent"}));
  }
}

// Each header's text lands in the override and leaves the base alone. Names after kest-ctx- go
// through a table that restores capitals, as opid to opId; a name not in the table, such as OpId
// or custom, is kept as written.
TEST(UpdateExecutionCtx, ContextHeadersBecomeOverrides) {
  const auto context = std::make_shared<ExecutionContext>();
  context->applicationContext["opId"] = std::string("base-op");
  ASSERT_TRUE(UpdateExecutionCtxHelper::Update(Headers({{"kest-ctx-opid", "header-op"},
                                                        {"kest-ctx-OpId", "mixed"},
                                                        {"kest-ctx-custom", "c"},
                                                        {"kest-ctx-$showunreleasedapis", "true"},
                                                        {"accept-language", "de-CH, fr;q=0.5"},
                                                        {"Accept-Language", "ignored"},
                                                        {"kest-ctx-$useragent", "from-ctx"},
                                                        {"user-agent", "agent/1"},
                                                        {"user-agent", "agent/2"}}),
                                               kMethod, context));
  // The value set beforehand stays in place as the base while readers get header-op. The
  // mixed-case header makes a second key, OpId, instead of replacing this one.
  const auto& opId = context->applicationContext.at("opId");
  EXPECT_EQ(opId.base, "base-op");
  EXPECT_EQ(opId.effective(), "header-op");
  // Header names are matched by case: Accept-Language neither makes an entry of its own nor
  // replaces the text of accept-language.
  const struct {
    const char* key;
    const char* text;
  } rows[] = {
      {"OpId", "mixed"},
      {"custom", "c"},
      {"$showUnreleasedAPIs", "true"},
      {"accept-language", "de-CH, fr;q=0.5"},
      {"Accept-Language", "<absent>"},
      // The user agent is written after all headers, the last one winning.
      {"$userAgent", "agent/2"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(App(*context, row.key), row.text) << row.key;
  }
  for (const auto& entry : context->applicationContext) {
    if (entry.first != "opId") {
      EXPECT_TRUE(entry.second.base.empty()) << entry.first;
    }
  }

  // An empty user agent leaves the context header's value.
  const auto other = std::make_shared<ExecutionContext>();
  // The user-agent header comes first here and is still outdone by the later one only because it
  // is empty; a filled one would be written after the walk and win.
  ASSERT_TRUE(UpdateExecutionCtxHelper::Update(
      Headers({{"user-agent", ""}, {"kest-ctx-$useragent", "from-ctx"}}), kMethod, other));
  EXPECT_EQ(App(*other, "$userAgent"), "from-ctx");
}

// A credential header clears the security context before filling it, so nothing of an earlier
// scheme stays behind: after session then basic, the user name is set and the session id is gone.
// An authorization value of an unsupported scheme clears too and fills nothing, yet the update
// still succeeds.
TEST(UpdateExecutionCtx, TheLastCredentialHeaderIsTheWholeSecurityContext) {
  const std::string basic = "Basic dXNlcjpwYXNz";  // user:pass
  const struct {
    const char* name;
    Pairs headers;
    std::string scheme;
    std::string userName;
    std::string sessionId;
    std::string accessToken;
  } rows[] = {
      {"session alone",
       {{"brenik-api-session-id", "s1"}},
       "com.brenik.kest.std.security.session_id",
       "<absent>",
       "s1",
       "<absent>"},
      {"session then basic",
       {{"brenik-api-session-id", "s1"}, {"authorization", basic}},
       "com.brenik.kest.std.security.user_pass",
       "user",
       "<absent>",
       "<absent>"},
      {"basic then session",
       {{"authorization", basic}, {"brenik-api-session-id", "s2"}},
       "com.brenik.kest.std.security.session_id",
       "<absent>",
       "s2",
       "<absent>"},
      {"bearer",
       {{"authorization", "Bearer tok"}},
       "com.brenik.kest.std.security.oauth",
       "<absent>",
       "<absent>",
       "tok"},
      {"malformed empties",
       {{"brenik-api-session-id", "s1"}, {"authorization", "Digest x"}},
       "<absent>",
       "<absent>",
       "<absent>",
       "<absent>"},
      {"other case is no credential",
       {{"Authorization", basic}},
       "<absent>",
       "<absent>",
       "<absent>",
       "<absent>"},
  };
  for (const auto& row : rows) {
    const auto context = std::make_shared<ExecutionContext>();
    // Whatever the context held before gives way to the request's credentials.
    Kest::Core::UserPassSecurityContextBuilder(context->securityContext).userName("stale");
    // Only the last row starts with a capitalised Authorization, which is not recognised as a
    // credential. There the seeded stale user and its scheme must remain, so the row's own scheme
    // and userName are not consulted.
    const bool replaced = !row.headers.empty() && row.headers[0].first != "Authorization";
    ASSERT_TRUE(UpdateExecutionCtxHelper::Update(Headers(row.headers), kMethod, context))
        << row.name;
    EXPECT_EQ(Security(*context, "schemeId"),
              replaced ? row.scheme : "com.brenik.kest.std.security.user_pass")
        << row.name;
    EXPECT_EQ(Security(*context, "userName"), replaced ? row.userName : "stale") << row.name;
    EXPECT_EQ(Security(*context, "sessionId"), row.sessionId) << row.name;
    EXPECT_EQ(Security(*context, "accessToken"), row.accessToken) << row.name;
  }
}

TEST(UpdateExecutionCtx, SessionIsWrittenAsOverridesKeepingOtherEntries) {
  Kest::Core::SecurityContext security;
  security["other"] = Kest::Core::SecurityContextWrappedEntry();
  UpdateExecutionCtxHelper::UpdateSession("s9", security);
  EXPECT_EQ(security.count("other"), 1u);
  ASSERT_TRUE(security.at("sessionId").overrideValue);
  EXPECT_EQ(security.at("sessionId").overrideValue->value, "s9");
  EXPECT_EQ(security.at("schemeId").overrideValue->value,
            "com.brenik.kest.std.security.session_id");
  EXPECT_TRUE(Kest::Core::SessionSecurityContextReader(security).valid());

  // The provider's own session stays below as the base.
  Kest::Core::SecurityContext signed_;
  Kest::Core::SessionSecurityContextBuilder(signed_).sessionId("signed");
  UpdateExecutionCtxHelper::UpdateSession("s9", signed_);
  EXPECT_EQ(signed_.at("sessionId").base.value, "signed");
  EXPECT_EQ(signed_.at("sessionId").overrideValue->value, "s9");
  EXPECT_EQ(Kest::Core::SessionSecurityContextReader(signed_).sessionId(), "s9");
}

TEST(UpdateExecutionCtx, ProxyAndTraceHeadersBecomeRuntimeData) {
  const auto context = std::make_shared<ExecutionContext>();
  ASSERT_TRUE(UpdateExecutionCtxHelper::Update(Headers({{"host", "svc:443"},
                                                        {"Host", "ignored"},
                                                        {"x-forwarded-for", "10.0.0.1"},
                                                        {"x-forwarded-for", "10.0.0.2"},
                                                        {"traceparent", "00-ab-cd-01"},
                                                        {"tracestate", "k=v"},
                                                        {"uber-trace-id", "1:2:3:1"},
                                                        {"x-uberctx-span", "s"},
                                                        {"uberctx-user", "u"},
                                                        {"x-other", "dropped"}}),
                                               kMethod, context));
  const struct {
    const char* key;
    const char* text;
  } rows[] = {{"host", "svc:443"},
              {"Host", "<absent>"},
              {"x-forwarded-for", "10.0.0.2"},
              {"traceparent", "00-ab-cd-01"},
              {"tracestate", "k=v"},
              {"uber-trace-id", "1:2:3:1"},
              {"x-uberctx-span", "s"},
              {"uberctx-user", "u"},
              {"x-other", "<absent>"}};
  for (const auto& row : rows) {
    EXPECT_EQ(Runtime(*context, row.key), row.text) << row.key;
  }
  // Ten headers leave seven keys: Host and x-other are dropped, and the two x-forwarded-for
  // headers share one key with the later value. The count also catches a stray key that the table
  // above does not list.
  EXPECT_EQ(context->runtimeData.size(), 7u);
}

TEST(UpdateExecutionCtx, HandlersRunLastEachOnTheRangeStartedOver) {
  const auto context = std::make_shared<ExecutionContext>();
  // With no header range the update succeeds at once. The null handler would throw if called, as
  // the last check of this test shows, so a quiet return proves it was not run.
  EXPECT_TRUE(
      UpdateExecutionCtxHelper::Update(nullptr, kMethod, context, {nullptr}));  // not even run
  EXPECT_TRUE(context->applicationContext.empty());

  std::vector<std::string> firstNames;
  // The handler reads the range to its end, so the second one can see user-agent again only if the
  // range is started over for each. It also finds the user agent already in the context, as
  // headers are applied before any handler.
  const UpdateExecutionCtxHelper::Handler handler =
      [&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>& range,
          const std::shared_ptr<ExecutionContext>& seen) {
        EXPECT_EQ(seen, context);
        EXPECT_EQ(App(*seen, "$userAgent"), "agent");
        firstNames.push_back(range->atEnd() ? "<end>" : std::string(range->current().name()));
        while (!range->atEnd()) {
          range->advance();
        }
      };
  EXPECT_TRUE(UpdateExecutionCtxHelper::Update(Headers({{"user-agent", "agent"}}), kMethod, context,
                                               {handler, handler}));
  EXPECT_EQ(firstNames, (std::vector<std::string>{"user-agent", "user-agent"}));

  // An empty range still runs the handler once, unlike a null one.
  int calls = 0;
  EXPECT_TRUE(UpdateExecutionCtxHelper::Update(
      Headers({}), kMethod, context,
      {[&](const std::shared_ptr<UpdateExecutionCtxHelper::HeaderRange>&,
           const std::shared_ptr<ExecutionContext>&) { ++calls; }}));
  EXPECT_EQ(calls, 1);
  EXPECT_THROW(UpdateExecutionCtxHelper::Update(Headers({}), kMethod, context, {nullptr}),
               std::bad_function_call);
}

TEST(UpdateExecutionCtx, TablesAndSmallHelpers) {
  const auto table = UpdateExecutionCtxHelper::remapAppData();
  EXPECT_EQ(table.size(), 7u);
  EXPECT_EQ(table.at("kest-ctx-breniksessionid"), "brenikSessionId");
  EXPECT_EQ(table.at("kest-ctx-activationid"), "ActivationId");
  EXPECT_EQ(table.at("kest-ctx-$donotroute"), "$doNotRoute");

  // The first three names must match whole and in lower case, so traceparent2 and Traceparent
  // fail. The text uberctx- may stand at the start or further in, but its hyphen is required:
  // uberctx- passes and uberctx does not.
  const struct {
    const char* name;
    bool trace;
  } traces[] = {{"traceparent", true},   {"tracestate", true}, {"uber-trace-id", true},
                {"a-uberctx-b", true},   {"uberctx-", true},   {"Traceparent", false},
                {"traceparent2", false}, {"uberctx", false}};
  for (const auto& row : traces) {
    EXPECT_EQ(UpdateExecutionCtxHelper::isTraceCtxHeader(row.name), row.trace) << row.name;
  }

  Kest::Core::ApplicationContext app;
  // The prefix has to stand at the very start: kest is shorter than it and x-kest-ctx-a has it
  // further in, so neither adds an entry.
  UpdateExecutionCtxHelper::remapAppCtxHeader("kest", "v", app);
  UpdateExecutionCtxHelper::remapAppCtxHeader("x-kest-ctx-a", "v", app);
  EXPECT_TRUE(app.empty());

  const auto wrapped = UpdateExecutionCtxHelper::ToStringOptStr("t");
  EXPECT_EQ(wrapped.base, "");
  ASSERT_TRUE(wrapped.overrideValue);
  EXPECT_EQ(*wrapped.overrideValue, "t");
}

}  // namespace
