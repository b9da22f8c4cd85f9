#include <kest/core/activation.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/data/values.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/request_localizer.hpp>

#include "recording_observer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Kest::Core;
using Kest::Data::StringValue;
using Kest::Data::StructValue;
using kest_test::RecordingObserver;

using Setting = ApplicationContext::mapped_type;

Setting Overridden(const std::string& base, const std::string& overrideText) {
  Setting setting(base);
  setting.overrideValue = overrideText;
  return setting;
}

std::shared_ptr<AsyncActivation> NewActivation() {
  return AsyncActivation::GetInstance(std::make_shared<ExecutionContext>());
}

TEST(AsyncActivationTest, CopiesGetTheirOwnContextAssignmentsShareIt) {
  const auto source = NewActivation();
  source->context()->applicationContext["opId"] = Setting("1");
  source->context()->runtimeData["host"] = StringValue::GetInstance("h");
  source->parameters()["p"] = "v";
  int cancels = 0;
  source->cancelMethod([&cancels] { ++cancels; });

  const auto dup = source->Dup();
  ASSERT_NE(dup->context().get(), source->context().get());
  EXPECT_EQ(dup->context()->applicationContext.at("opId").effective(), "1");
  EXPECT_EQ(dup->context()->runtimeData.at("host").get(),
            source->context()->runtimeData.at("host").get());
  EXPECT_EQ(dup->parameters().at("p"), "v");
  dup->Cancel();
  EXPECT_EQ(cancels, 1);
  dup->context()->applicationContext["opId"] = Setting("2");
  EXPECT_EQ(source->context()->applicationContext.at("opId").effective(), "1");

  AsyncActivation assigned(std::make_shared<ExecutionContext>());
  assigned = *source;
  EXPECT_EQ(assigned.context().get(), source->context().get());
  EXPECT_EQ(assigned.parameters().at("p"), "v");
}

TEST(AsyncActivationTest, CreateFromFlattensTheApplicationContextOnly) {
  const auto source = NewActivation();
  source->context()->applicationContext["opId"] = Overridden("base", "over");
  source->context()->applicationContext["plain"] = Setting("text");
  source->context()->securityContext["schemeId"].base = SecurityContextEntry("s");
  source->context()->runtimeData["host"] = StringValue::GetInstance("h");
  source->parameters()["p"] = "v";
  source->authData(StructValue::GetInstance("auth"));

  const struct {
    const char* name;
    std::shared_ptr<AsyncActivation> made;
    const char* opId;
  } cases[] = {
      {"CreateFrom", AsyncActivation::CreateFrom(source), "over"},
      {"CreateFromPreserveSigned", AsyncActivation::CreateFromPreserveSigned(source), "base"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& settings = c.made->context()->applicationContext;
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings.at("opId").base, c.opId);
    EXPECT_FALSE(settings.at("opId").overrideValue);
    EXPECT_EQ(settings.at("plain").base, "text");
    EXPECT_TRUE(c.made->context()->securityContext.empty());
    EXPECT_TRUE(c.made->context()->runtimeData.empty());
    EXPECT_TRUE(c.made->parameters().empty());
    EXPECT_FALSE(c.made->authData());
    EXPECT_EQ(c.made->type(), 0u);
  }
}

TEST(AsyncActivationTest, UseSecCtxAddsOnlyMissingEntriesFromTheChosenLayer) {
  SecurityContextEntry signedEntry("signed");
  signedEntry.attributes["alg"] = "RS256";
  signedEntry.kind = 7;
  const auto other = NewActivation();
  other->context()->securityContext["schemeId"].base = SecurityContextEntry("theirs");
  auto& token = other->context()->securityContext["token"];
  token.base = signedEntry;
  token.overrideValue = SecurityContextEntry("replaced");

  const struct {
    const char* name;
    void (AsyncActivation::*use)(const std::shared_ptr<AsyncActivation>&);
    const char* token;
    std::size_t attributes;
    int kind;
  } cases[] = {
      {"UseSecCtx", &AsyncActivation::UseSecCtx, "replaced", 0, 1},
      {"UseSecCtxPreserveSigned", &AsyncActivation::UseSecCtxPreserveSigned, "signed", 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto target = NewActivation();
    target->context()->securityContext["schemeId"].base = SecurityContextEntry("mine");
    ((*target).*c.use)(other);
    const auto& entries = target->context()->securityContext;
    EXPECT_EQ(entries.at("schemeId").effective().value, "mine");
    const auto& copied = entries.at("token");
    EXPECT_FALSE(copied.overrideValue);
    EXPECT_EQ(copied.base.value, c.token);
    EXPECT_EQ(copied.base.attributes.size(), c.attributes);
    EXPECT_EQ(copied.base.kind, c.kind);
  }
}

TEST(AsyncActivationTest, ErrorLocalizerFallsBackToADefaultPair) {
  using Kest::L10n::LocaleSpec;
  using Kest::L10n::Localizer;
  const auto usable = std::make_shared<const Localizer>();
  Localizer drained;
  const Localizer taken(std::move(drained));
  const auto unusable = std::make_shared<const Localizer>(drained);
  const auto spec = std::make_shared<const LocaleSpec>();
  const struct {
    const char* name;
    std::shared_ptr<const Localizer> localizer;
    std::shared_ptr<const LocaleSpec> spec;
    bool own;
  } cases[] = {
      {"both set", usable, spec, true},
      {"nothing set", nullptr, nullptr, false},
      {"no locale spec", usable, nullptr, false},
      {"no localizer", nullptr, spec, false},
      {"unusable localizer", unusable, spec, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto activation = NewActivation();
    activation->localizer(c.localizer);
    activation->localeSpec(c.spec);
    const auto plain = activation->requestLocalizer();
    EXPECT_EQ(plain.localizer.get(), c.localizer.get());
    EXPECT_EQ(plain.localeSpec.get(), c.spec.get());

    const auto forErrors = activation->GetErrorRequestLocalizer();
    ASSERT_TRUE(forErrors.localizer && forErrors.localeSpec);
    EXPECT_EQ(forErrors.localizer.get() == c.localizer.get(), c.own);
    EXPECT_EQ(forErrors.localeSpec.get() == c.spec.get(), c.own);
    EXPECT_FALSE(forErrors.localizer->empty());
  }
}

TEST(AsyncActivationTest, HooksAreOptional) {
  const auto activation = NewActivation();
  EXPECT_FALSE(activation->canceled());
  activation->Cancel();

  bool canceled = false;
  activation->cancelMethod([&canceled] { canceled = true; });
  activation->canceledMethod([&canceled] { return canceled; });
  EXPECT_FALSE(activation->canceled());
  activation->Cancel();
  EXPECT_TRUE(activation->canceled());
  EXPECT_FALSE(activation->GetStandardAuditContext());
  EXPECT_EQ(activation->PeekStandardAuditContext(), nullptr);
}

TEST(AsyncActivationTest, ObserverHearsUserNamesAndResourceIds) {
  const auto activation = NewActivation();
  // Nothing attached yet: nobody to tell.
  activation->authData(StructValue::GetInstance("auth"));
  activation->resourceId("host-1");

  const auto observer = RecordingObserver::Make();
  activation->callObserver(observer, MethodIdentifier::GetInstance("inventory.hosts", "list"));
  observer->calls.clear();

  auto auth = StructValue::GetInstance("auth");
  auth->SetField("username", StringValue::GetInstance("alice"));
  activation->authData(auth);
  activation->authData(StructValue::GetInstance("auth"));
  activation->resourceId("");
  activation->resourceId("host-1");
  EXPECT_EQ(observer->calls,
            (std::vector<std::string>{"userName(alice)", "userName()", "resourceId(host-1)"}));
  EXPECT_EQ(activation->authData()->type().value(), 9u);
}

TEST(AsyncActivationTest, ACallWithoutMethodIdIsAnnouncedUnderEmptyNames) {
  const auto activation = NewActivation();
  const auto observer = RecordingObserver::Make();
  activation->callObserver(observer, nullptr);
  EXPECT_EQ(activation->callObserver(), observer);
  EXPECT_EQ(observer->calls,
            (std::vector<std::string>{"start(1)", "resourceId()", "operationId()"}));
}

TEST(AsyncActivationTest, AnEmptyObserverDetachesQuietly) {
  const auto activation = NewActivation();
  const auto observer = RecordingObserver::Make();
  const auto methodId = MethodIdentifier::GetInstance("inventory.hosts", "list");
  activation->callObserver(observer, methodId);
  activation->callObserver(nullptr, methodId);
  EXPECT_FALSE(activation->callObserver());
  activation->resourceId("host-1");
  EXPECT_EQ(observer->Of("resourceId").size(), 1u);
}

}  // namespace
