#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/execution_context.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/data/values.hpp>
#include <kest/l10n/locale_spec.hpp>
#include <kest/l10n/localizer.hpp>
#include <kest/l10n/request_localizer.hpp>

#include "recording_observer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kest::Core;
using Kest::Data::DataValue;
using Kest::Data::StringValue;
using Kest::Data::StructValue;
using kest_test::RecordingObserver;

using Setting = ApplicationContext::mapped_type;

// Different texts in the two layers let a test see which one was read.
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
  // The duplicate needs a context object of its own. With a shared one, the "2" written below
  // would show up in the source too.
  ASSERT_NE(dup->context().get(), source->context().get());
  EXPECT_EQ(dup->context()->applicationContext.at("opId").effective(), "1");
  // The copy is shallow: the map is new, but its entries point to the same value objects.
  EXPECT_EQ(dup->context()->runtimeData.at("host").get(),
            source->context()->runtimeData.at("host").get());
  EXPECT_EQ(dup->parameters().at("p"), "v");
  // The hook travels with the copy, so cancelling the duplicate runs the source's lambda and takes
  // the counter from 0 to 1.
  dup->Cancel();
  EXPECT_EQ(cancels, 1);
  dup->context()->applicationContext["opId"] = Setting("2");
  EXPECT_EQ(source->context()->applicationContext.at("opId").effective(), "1");

  AsyncActivation assigned(std::make_shared<ExecutionContext>());
  // Assignment drops the context the target was built with and takes over the source's pointer.
  // From then on, a setting changed through either one is seen by both.
  assigned = *source;
  EXPECT_EQ(assigned.context().get(), source->context().get());
  EXPECT_EQ(assigned.parameters().at("p"), "v");
}

// The source is filled in every part that is checked, so an empty part in the result means it was
// left behind and not that there was nothing to take.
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
    // For "opId" the effective text is "over" and the base is "base". CreateFrom takes the first
    // and CreateFromPreserveSigned the second, and either one becomes the new base.
    EXPECT_EQ(settings.at("opId").base, c.opId);
    // The layer that was not chosen is lost in the derived activation, so the choice cannot be
    // undone there.
    EXPECT_FALSE(settings.at("opId").overrideValue);
    EXPECT_EQ(settings.at("plain").base, "text");
    // Security entries, runtime data, parameters and auth data do not come along. A caller that
    // needs them has to set them again.
    EXPECT_TRUE(c.made->context()->securityContext.empty());
    EXPECT_TRUE(c.made->context()->runtimeData.empty());
    EXPECT_TRUE(c.made->parameters().empty());
    EXPECT_FALSE(c.made->authData());
    EXPECT_EQ(c.made->type(), 0u);
  }
}

TEST(AsyncActivationTest, UseSecCtxAddsOnlyMissingEntriesFromTheChosenLayer) {
  // This entry differs from one made from plain text in its attribute and its kind as well as its
  // value, so the checks below can tell that the whole entry was copied.
  SecurityContextEntry signedEntry("signed");
  signedEntry.attributes["alg"] = "RS256";
  signedEntry.kind = 7;
  const auto other = NewActivation();
  // Both sides hold "schemeId" with different values, which shows whose entry survives the merge.
  other->context()->securityContext["schemeId"].base = SecurityContextEntry("theirs");
  auto& token = other->context()->securityContext["token"];
  token.base = signedEntry;
  token.overrideValue = SecurityContextEntry("replaced");

  const struct {
    const char* name;
    // A pointer to member lets one loop body run both variants against the same source.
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
    // The chosen layer always lands in the base. UseSecCtx reads "replaced" from the override of
    // the source, yet the copy has no override itself.
    EXPECT_FALSE(copied.overrideValue);
    EXPECT_EQ(copied.base.value, c.token);
    EXPECT_EQ(copied.base.attributes.size(), c.attributes);
    EXPECT_EQ(copied.base.kind, c.kind);
  }
}

TEST(AsyncActivationTest, MissingSourcesAndContextsCopyNothing) {
  using Create =
      std::shared_ptr<AsyncActivation> (*)(const std::shared_ptr<const AsyncActivation>&);
  using Use = void (AsyncActivation::*)(const std::shared_ptr<AsyncActivation>&);
  const struct {
    const char* name;
    Create create;
    Use use;
  } forms[] = {
      {"effective", &AsyncActivation::CreateFrom, &AsyncActivation::UseSecCtx},
      {"PreserveSigned", &AsyncActivation::CreateFromPreserveSigned,
       &AsyncActivation::UseSecCtxPreserveSigned},
  };
  const auto withCredentials = [] {
    const auto activation = NewActivation();
    activation->context()->securityContext["schemeId"].base = SecurityContextEntry("theirs");
    activation->context()->securityContext["token"].base = SecurityContextEntry("t");
    return activation;
  };
  for (const auto& form : forms) {
    SCOPED_TRACE(form.name);
    for (const auto& source : {std::shared_ptr<AsyncActivation>(),
                               AsyncActivation::GetInstance(nullptr)}) {
      SCOPED_TRACE(source ? "source without context" : "no source");
      const auto made = form.create(source);
      ASSERT_TRUE(made && made->context());
      EXPECT_TRUE(made->context()->applicationContext.empty());

      const auto target = NewActivation();
      target->context()->securityContext["schemeId"].base = SecurityContextEntry("mine");
      ((*target).*form.use)(source);
      ASSERT_EQ(target->context()->securityContext.size(), 1u);
      EXPECT_EQ(target->context()->securityContext.at("schemeId").base.value, "mine");
    }
    const auto withoutContext = AsyncActivation::GetInstance(nullptr);
    ((*withoutContext).*form.use)(withCredentials());
    EXPECT_FALSE(withoutContext->context());
  }
}

TEST(AsyncActivationTest, ErrorLocalizerFallsBackToADefaultPair) {
  using Kest::L10n::LocaleSpec;
  using Kest::L10n::Localizer;
  const auto usable = std::make_shared<const Localizer>();
  // The order matters: the move empties this localizer first, and the copy made from it afterwards
  // is a valid pointer to an unusable object. A null check alone would let that one through.
  Localizer drained;
  const Localizer taken(std::move(drained));
  const auto unusable = std::make_shared<const Localizer>(drained);
  const auto spec = std::make_shared<const LocaleSpec>();
  const struct {
    const char* name;
    std::shared_ptr<const Localizer> localizer;
    std::shared_ptr<const LocaleSpec> spec;
    // True when the pair used for errors must be the activation's own objects.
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
    // The plain getter hands back what was set, nulls and the unusable localizer included. The
    // fallback belongs to the error getter alone.
    EXPECT_EQ(plain.localizer.get(), c.localizer.get());
    EXPECT_EQ(plain.localeSpec.get(), c.spec.get());

    const auto forErrors = activation->GetErrorRequestLocalizer();
    ASSERT_TRUE(forErrors.localizer && forErrors.localeSpec);
    // The pair is kept or replaced as a whole. In the row without a locale spec, the usable
    // localizer is given up too, so a text source is never combined with a spec from elsewhere.
    EXPECT_EQ(forErrors.localizer.get() == c.localizer.get(), c.own);
    EXPECT_EQ(forErrors.localeSpec.get() == c.spec.get(), c.own);
    EXPECT_FALSE(forErrors.localizer->empty());
  }
}

TEST(AsyncActivationTest, HooksAreOptional) {
  const auto activation = NewActivation();
  // With no hooks set, asking gives false and cancelling does nothing, so callers need no check
  // beforehand.
  EXPECT_FALSE(activation->canceled());
  activation->Cancel();

  bool canceled = false;
  activation->cancelMethod([&canceled] { canceled = true; });
  // The answer is fetched from this hook on each call. It changes from false to true below because
  // the cancel hook sets the flag that this one reads.
  activation->canceledMethod([&canceled] { return canceled; });
  EXPECT_FALSE(activation->canceled());
  activation->Cancel();
  EXPECT_TRUE(activation->canceled());
  EXPECT_FALSE(activation->GetStandardAuditContext());
  EXPECT_EQ(activation->PeekStandardAuditContext(), nullptr);
}

using Heard = std::vector<std::string>;

TEST(AsyncActivationTest, AHookMayClearOrReplaceItselfWhileItRuns) {
  // Each hook reads what it captured after changing its own slot, so a hook destroyed
  // while it runs shows up under the address sanitizer.
  using Install = void (*)(AsyncActivation&, Heard&);
  const struct {
    const char* name;
    Install install;
    // After Cancel() twice, then canceled() twice.
    Heard heard;
  } cases[] = {
      {"cancel hook clears itself",
       [](AsyncActivation& a, Heard& heard) {
         auto token = std::make_shared<std::string>("pending request 42");
         a.cancelMethod([&a, &heard, token] {
           a.cancelMethod(nullptr);
           heard.push_back(*token);
         });
       },
       {"pending request 42", "no", "no"}},
      {"cancel hook replaces itself",
       [](AsyncActivation& a, Heard& heard) {
         auto token = std::make_shared<std::string>("first");
         a.cancelMethod([&a, &heard, token] {
           a.cancelMethod([&heard] { heard.push_back("replacement"); });
           heard.push_back(*token);
         });
       },
       {"first", "replacement", "no", "no"}},
      {"canceled hook clears itself",
       [](AsyncActivation& a, Heard& heard) {
         auto token = std::make_shared<std::string>("asked");
         a.canceledMethod([&a, &heard, token] {
           a.canceledMethod(nullptr);
           heard.push_back(*token);
           return true;
         });
       },
       {"asked", "yes", "no"}},
      {"canceled hook replaces itself",
       [](AsyncActivation& a, Heard& heard) {
         auto token = std::make_shared<std::string>("asked");
         a.canceledMethod([&a, &heard, token] {
           a.canceledMethod([] { return true; });
           heard.push_back(*token);
           return false;
         });
       },
       {"asked", "no", "yes"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto activation = NewActivation();
    Heard heard;
    c.install(*activation, heard);
    activation->Cancel();
    activation->Cancel();
    for (int ask = 0; ask < 2; ++ask) {
      heard.push_back(activation->canceled() ? "yes" : "no");
    }
    EXPECT_EQ(heard, c.heard);
  }
}

TEST(AsyncActivationTest, AHookMayReleaseItsActivation) {
  // The host's table of pending calls holds the only reference to the activation.
  std::map<int, std::shared_ptr<AsyncActivation>> pending;
  pending[42] = NewActivation();
  AsyncActivation* const activation = pending[42].get();
  Heard heard;
  auto token = std::make_shared<std::string>("released 42");
  activation->cancelMethod([&pending, &heard, token] {
    pending.erase(42);
    heard.push_back(*token);
  });
  token.reset();
  activation->Cancel();
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(heard, Heard{"released 42"});

  pending[7] = NewActivation();
  pending[7]->canceledMethod([&pending] {
    pending.clear();
    return true;
  });
  EXPECT_TRUE(pending[7]->canceled());
}

TEST(AsyncActivationTest, ExceptionsFromHooksAndObserversPassThroughAndKeepThemSet) {
  struct Failure {};
  struct ThrowingObserver : Api::CallObserver {
    void start(int) override { throw Failure(); }
  };
  const auto activation = NewActivation();
  int cancels = 0;
  activation->cancelMethod([&cancels] {
    ++cancels;
    throw Failure();
  });
  activation->canceledMethod([]() -> bool { throw Failure(); });
  EXPECT_THROW(activation->Cancel(), Failure);
  EXPECT_THROW(activation->Cancel(), Failure);
  EXPECT_EQ(cancels, 2);
  EXPECT_THROW(activation->canceled(), Failure);

  const auto observer = std::make_shared<ThrowingObserver>();
  EXPECT_THROW(activation->callObserver(observer, nullptr), Failure);
  EXPECT_EQ(activation->callObserver(), observer);
}

// An observer that logs each slot call as "name:slot(argument)" into a shared log once the
// slot returns, and runs `action` from inside the first call that reads `at`. Only the
// activation holds it, so an observer freed while it runs shows up under the address
// sanitizer when it logs.
class ActingObserver : public Api::CallObserver {
 public:
  ActingObserver(std::string name, std::shared_ptr<Heard> log, std::string at = std::string(),
                 std::function<void()> action = nullptr)
      : name_(std::move(name)), log_(std::move(log)), at_(std::move(at)),
        action_(std::move(action)) {}

  void start(int value) override { Note("start", std::to_string(value)); }
  void operationId(std::string id) override { Note("operationId", id); }
  void resourceId(std::string id) override { Note("resourceId", id); }
  void userName(std::string name) override { Note("userName", name); }
  void clientAddress(ClientAddress address) override {
    Note("clientAddress", address.first + ", " + std::to_string(address.second.value_or(0)));
  }

 private:
  void Note(const char* slot, const std::string& argument) {
    const std::string call = std::string(slot) + "(" + argument + ")";
    if (action_ && call == at_) {
      const std::function<void()> action = std::move(action_);
      action_ = nullptr;
      action();
    }
    log_->push_back(name_ + ":" + call);
  }

  std::string name_;
  std::shared_ptr<Heard> log_;
  std::string at_;
  std::function<void()> action_;
};

TEST(AsyncActivationTest, AnObserverHearsOnlyWhileItIsAttached) {
  enum Change { Detach, AttachAnother };
  const Heard laterToB = {"B:userName(alice)", "B:resourceId(host-1)"};
  const Heard announcedToB = {"B:start(1)", "B:resourceId()", "B:operationId()",
                              "B:clientAddress(192.0.2.10, 8443)"};
  const auto joined = [](Heard first, const Heard& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
  };
  const struct {
    const char* name;
    const char* at;
    Change change;
    Heard heard;
  } cases[] = {
      {"detach in start", "start(1)", Detach, {"A:start(1)"}},
      {"detach in resourceId", "resourceId(inventory.hosts)", Detach,
       {"A:start(1)", "A:resourceId(inventory.hosts)"}},
      {"detach in operationId", "operationId(inventory.hosts.list)", Detach,
       {"A:start(1)", "A:resourceId(inventory.hosts)", "A:operationId(inventory.hosts.list)"}},
      {"detach in clientAddress", "clientAddress(192.0.2.10, 8443)", Detach,
       {"A:start(1)", "A:resourceId(inventory.hosts)", "A:operationId(inventory.hosts.list)",
        "A:clientAddress(192.0.2.10, 8443)"}},
      {"detach in userName", "userName(alice)", Detach,
       {"A:start(1)", "A:resourceId(inventory.hosts)", "A:operationId(inventory.hosts.list)",
        "A:clientAddress(192.0.2.10, 8443)", "A:userName(alice)"}},
      {"detach in a later resourceId", "resourceId(host-1)", Detach,
       {"A:start(1)", "A:resourceId(inventory.hosts)", "A:operationId(inventory.hosts.list)",
        "A:clientAddress(192.0.2.10, 8443)", "A:userName(alice)", "A:resourceId(host-1)"}},
      {"attach another in start", "start(1)", AttachAnother,
       joined(joined(announcedToB, {"A:start(1)"}), laterToB)},
      {"attach another in operationId", "operationId(inventory.hosts.list)", AttachAnother,
       joined(joined(joined({"A:start(1)", "A:resourceId(inventory.hosts)"}, announcedToB),
                     {"A:operationId(inventory.hosts.list)"}),
              laterToB)},
      {"attach another in userName", "userName(alice)", AttachAnother,
       joined(joined({"A:start(1)", "A:resourceId(inventory.hosts)",
                      "A:operationId(inventory.hosts.list)",
                      "A:clientAddress(192.0.2.10, 8443)"},
                     announcedToB),
              {"A:userName(alice)", "B:resourceId(host-1)"})},
  };
  auto auth = StructValue::GetInstance("auth");
  auth->SetField("username", StringValue::GetInstance("alice"));
  const std::shared_ptr<const DataValue> alice = auth;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto context = std::make_shared<ExecutionContext>();
    ActivationHelpers::SetPeerTcpBindingInfo(context, {"192.0.2.10", 8443});
    const auto activation = AsyncActivation::GetInstance(context);
    const auto log = std::make_shared<Heard>();
    const auto another = std::make_shared<ActingObserver>("B", log);
    AsyncActivation* const target = activation.get();
    std::function<void()> action = [target] { target->callObserver(nullptr, nullptr); };
    if (c.change == AttachAnother) {
      action = [target, another] {
        target->callObserver(std::shared_ptr<Api::CallObserver>(another), nullptr);
      };
    }
    activation->callObserver(std::make_shared<ActingObserver>("A", log, c.at, std::move(action)),
                             MethodIdentifier::GetInstance("inventory.hosts", "list"));
    activation->authData(alice);
    activation->resourceId("host-1");
    EXPECT_EQ(*log, c.heard);
    EXPECT_EQ(activation->callObserver().get(),
              c.change == AttachAnother ? another.get() : nullptr);
  }
}

// Runs its action when it goes, as the last owner of host state may.
class DepartingObserver : public Api::CallObserver {
 public:
  explicit DepartingObserver(std::function<void()> onEnd) : onEnd_(std::move(onEnd)) {}
  ~DepartingObserver() override { onEnd_(); }

 private:
  std::function<void()> onEnd_;
};

TEST(AsyncActivationTest, AnAnnouncementStopsWhenItsActivationGoes) {
  const Heard full = {"A:start(1)", "A:resourceId(inventory.hosts)",
                      "A:operationId(inventory.hosts.list)"};
  const struct {
    const char* at;
    Heard heard;
  } releasesActivation[] = {
      {"start(1)", {full.begin(), full.begin() + 1}},
      {"resourceId(inventory.hosts)", {full.begin(), full.begin() + 2}},
      {"operationId(inventory.hosts.list)", full},
  };
  for (const auto& c : releasesActivation) {
    SCOPED_TRACE(c.at);
    // The host's table of pending calls holds the only reference to the activation.
    auto owner = NewActivation();
    AsyncActivation* const activation = owner.get();
    const auto log = std::make_shared<Heard>();
    activation->callObserver(
        std::make_shared<ActingObserver>("A", log, c.at, [&owner] { owner.reset(); }),
        MethodIdentifier::GetInstance("inventory.hosts", "list"));
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(*log, c.heard);
  }

  // The observer being replaced ends the activation as it goes.
  {
    auto owner = NewActivation();
    AsyncActivation* const activation = owner.get();
    activation->callObserver(std::make_shared<DepartingObserver>([&owner] { owner.reset(); }),
                             nullptr);
    const auto log = std::make_shared<Heard>();
    activation->callObserver(std::make_shared<ActingObserver>("A", log),
                             MethodIdentifier::GetInstance("inventory.hosts", "list"));
    EXPECT_EQ(owner, nullptr);
    EXPECT_TRUE(log->empty());
  }
}

TEST(AsyncActivationTest, AnObserverAttachedAsTheReplacedOneGoesHearsOnlyItsOwnCall) {
  const auto activation = NewActivation();
  AsyncActivation* const target = activation.get();
  const auto log = std::make_shared<Heard>();
  const auto latest = std::make_shared<ActingObserver>("B", log);
  activation->callObserver(std::make_shared<DepartingObserver>([target, latest] {
                             target->callObserver(std::shared_ptr<Api::CallObserver>(latest),
                                                  nullptr);
                           }),
                           nullptr);
  activation->callObserver(std::make_shared<ActingObserver>("A", log),
                           MethodIdentifier::GetInstance("inventory.hosts", "list"));
  EXPECT_EQ(*log, (Heard{"B:start(1)", "B:resourceId()", "B:operationId()"}));
  EXPECT_EQ(activation->callObserver(), latest);
}

TEST(AsyncActivationTest, ObserverHearsUserNamesAndResourceIds) {
  const auto activation = NewActivation();
  // Nothing attached yet: nobody to tell.
  activation->authData(StructValue::GetInstance("auth"));
  activation->resourceId("host-1");

  const auto observer = RecordingObserver::Make();
  activation->callObserver(observer, MethodIdentifier::GetInstance("inventory.hosts", "list"));
  // Attaching produces calls of its own, which would otherwise come first in the comparison.
  observer->calls.clear();

  auto auth = StructValue::GetInstance("auth");
  auth->SetField("username", StringValue::GetInstance("alice"));
  activation->authData(auth);
  // Auth data without a user name is still reported, as an empty name, so the observer does not go
  // on believing in "alice". The empty resource id that follows is not reported, hence three calls
  // for four changes.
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
  // A null observer takes the attached one off, even though a method identifier is passed along.
  activation->callObserver(nullptr, methodId);
  EXPECT_FALSE(activation->callObserver());
  activation->resourceId("host-1");
  // The one call left is the resource id announced while attaching. "host-1" came after the
  // detachment and must not add a second.
  EXPECT_EQ(observer->Of("resourceId").size(), 1u);
}

}  // namespace
