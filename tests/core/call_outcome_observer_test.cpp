#include <kest/adapters/library_bindings.hpp>
#include <kest/core/activation.hpp>
#include <kest/core/activation_helpers.hpp>
#include <kest/core/call_outcome_observer.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/core/method_result.hpp>
#include <kest/core/result_callback.hpp>
#include <kest/data/values.hpp>

#include "recording_observer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Kest::Core;
using Kest::Progress;
using Kest::Data::ErrorValue;
using Kest::Data::StringValue;
using Kest::Data::StructValue;
using kest_test::RecordingObserver;

using ResultPtr = std::shared_ptr<const MethodResult>;
using Calls = std::vector<std::string>;

// Progress counts as complete when current has reached max, so At(10, 10) is complete and At(3,
// 10) is not.
Progress At(long long current, long long max) {
  Progress progress;
  progress.current = current;
  progress.max = max;
  return progress;
}

// The host's own callback: notes in the observer's record when a result reaches it, so
// the record shows what the observer heard before.
AsyncApiResultCb HostCallback(const std::shared_ptr<RecordingObserver>& observer) {
  return AsyncApiResultCb([observer](const ResultPtr& result, const Progress& progress,
                                     AsyncApiResultCb::Next&&) {
    // A null result marks a progress report, so it has to be tested before ToString is called. The
    // lambda holds the observer by shared pointer, which keeps the list alive as long as the
    // callback.
    observer->calls.push_back(result ? "host(" + result->ToString() + ")"
                                     : "host(progress " + std::to_string(progress.current) + ")");
  });
}

// The name is what the outcome is derived from, so an error without fields is enough here.
ResultPtr ErrorNamed(const std::string& name) {
  return MethodResult::GetErrorInstance(ErrorValue::GetInstance(name));
}

TEST(CallOutcomeObserverCbTest, ReportsEachOutcomeBeforeForwarding) {
  const auto output = MethodResult::GetInstance(StringValue::GetInstance("ok"));
  const auto end = MethodResult::GetTerminationInstance();
  const auto unauthorized = ErrorNamed("com.brenik.kest.std.errors.unauthorized");
  const auto unauthenticated = ErrorNamed("com.brenik.kest.std.errors.unauthenticated");
  const auto invalid = ErrorNamed("com.brenik.kest.std.errors.invalid_argument");
  // This differs from the unauthorized name only in the capital U and must fall through to the
  // general error, outcome 1.
  const auto otherCase = ErrorNamed("com.brenik.kest.std.errors.Unauthorized");
  const struct {
    const char* name;
    ResultPtr result;
    Progress progress;
    // The expected list holds both sides in order, the outcome before the host. Unfinished
    // progress is the exception: At(3, 10) reaches the host with no outcome in front, while At(10,
    // 10) counts as success even though its result is null.
    Calls heard;
  } cases[] = {
      {"output", output, Progress(), {"outcome(0)", "host(" + output->ToString() + ")"}},
      {"end of stream", end, Progress(), {"outcome(0)", "host(" + end->ToString() + ")"}},
      {"unauthenticated", unauthenticated, Progress(),
       {"outcome(2)", "host(" + unauthenticated->ToString() + ")"}},
      {"unauthorized", unauthorized, Progress(),
       {"outcome(3)", "host(" + unauthorized->ToString() + ")"}},
      {"other error", invalid, Progress(), {"outcome(1)", "host(" + invalid->ToString() + ")"}},
      {"names compare exactly", otherCase, Progress(),
       {"outcome(1)", "host(" + otherCase->ToString() + ")"}},
      {"progress under way", nullptr, At(3, 10), {"host(progress 3)"}},
      {"progress complete", nullptr, At(10, 10), {"outcome(0)", "host(progress 10)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto observer = RecordingObserver::Make();
    // A result uses up the callback it is delivered to, so each row builds its own.
    const CallOutcomeObserverCb reporter(observer, HostCallback(observer));
    reporter(c.result, c.progress, nullptr);
    EXPECT_EQ(observer->calls, c.heard);
  }
}

TEST(CallOutcomeObserverCbTest, ThrowingObserverKeepsTheResultFromTheHost) {
  // Overrides one slot only; the others keep their empty bodies.
  struct Throwing : Api::CallObserver {
    void outcome(int) override { throw std::runtime_error("observer failure"); }
  };
  bool hostCalled = false;
  const CallOutcomeObserverCb reporter(
      std::make_shared<Throwing>(),
      AsyncApiResultCb([&hostCalled](const ResultPtr&, const Progress&,
                                     AsyncApiResultCb::Next&&) { hostCalled = true; }));
  // The exception is not swallowed. As the outcome is reported before forwarding, a throw at that
  // point means the host callback is never reached.
  EXPECT_THROW(reporter(MethodResult::GetTerminationInstance(), Progress(), nullptr),
               std::runtime_error);
  EXPECT_FALSE(hostCalled);
}

TEST(CallOutcomeObserverCbTest, MissingPartsForwardOrThrow) {
  const auto record = RecordingObserver::Make();
  const CallOutcomeObserverCb unobserved(nullptr, HostCallback(record));
  unobserved(MethodResult::GetTerminationInstance(), Progress(), nullptr);
  EXPECT_EQ(record->calls, (Calls{"host(MR [SUCCESS] Stream Terminal Result)"}));

  const auto observer = RecordingObserver::Make();
  const CallOutcomeObserverCb toNobody(observer, AsyncApiResultCb(AsyncApiResultCb::Function{}));
  EXPECT_THROW(toNobody(MethodResult::GetTerminationInstance(), Progress(), nullptr),
               std::bad_function_call);
  EXPECT_EQ(observer->calls, (Calls{"outcome(0)"}));
}

TEST(InvokeWithCallObserverTest, FollowsOneCallFromAnnouncementToOutcome) {
  auto context = std::make_shared<ExecutionContext>();
  // The peer has to be recorded before the invocation, because the client address is announced
  // while the observer is being attached.
  ActivationHelpers::SetPeerTcpBindingInfo(context, {"192.0.2.10", 8443});
  const auto activation = AsyncActivation::GetInstance(context);
  const auto observer = RecordingObserver::Make();
  const auto methodId = MethodIdentifier::GetInstance("inventory.hosts", "list");
  const auto output = MethodResult::GetInstance(StringValue::GetInstance("ok"));

  std::shared_ptr<AsyncActivation> sourceSaw;
  // It starts out empty and is filled from inside the invoker, so that the wrapper can be examined
  // after the call is over.
  AsyncApiResultCb kept(AsyncApiResultCb::Function{});
  // A move-only input shows that the input goes through as it came.
  auto input = std::make_unique<std::string>("input");
  // The address is taken before the move below, which leaves the pointer itself null.
  const std::string* inputAt = input.get();
  InvokeWithCallObserver(
      methodId, std::move(input), activation, HostCallback(observer),
      [&](const std::unique_ptr<std::string>& in, const std::shared_ptr<AsyncActivation>& a) {
        // The source only looks at the input through a const reference. Ownership goes to the
        // invoker, which must receive the very same object.
        EXPECT_EQ(in.get(), inputAt);
        sourceSaw = a;
        return observer;
      },
      [&](const std::shared_ptr<const MethodIdentifier>& id, std::unique_ptr<std::string> in,
          const std::shared_ptr<AsyncActivation>& a, const AsyncApiResultCb& resultCb) {
        EXPECT_EQ(id.get(), methodId.get());
        EXPECT_EQ(in.get(), inputAt);
        auto auth = StructValue::GetInstance("auth");
        auth->SetField("username", StringValue::GetInstance("alice"));
        // The observer is attached by the time the invoker runs, so changes made to the activation
        // in here reach it.
        a->authData(auth);
        a->resourceId("host-1");
        resultCb(nullptr, At(3, 10), nullptr);
        resultCb(nullptr, At(10, 10), nullptr);
        // The finished progress has already reported outcome 0, and this result reports it again.
        // An observer therefore has to cope with more than one outcome in a call.
        resultCb(output, At(10, 10), nullptr);
        // Copied after the output was delivered, so the copy is of a callback that is already used
        // up.
        kept = resultCb;
      });
  EXPECT_EQ(sourceSaw.get(), activation.get());
  EXPECT_EQ(activation->callObserver().get(), observer.get());
  // The first four entries come from attaching, before the invoker starts. The rest follow its
  // statements one by one, with each outcome just ahead of the host's entry.
  EXPECT_EQ(observer->calls,
            (Calls{"start(1)", "resourceId(inventory.hosts)", "operationId(inventory.hosts.list)",
                   "clientAddress(192.0.2.10, 8443)", "userName(alice)", "resourceId(host-1)",
                   "host(progress 3)", "outcome(0)", "host(progress 10)", "outcome(0)",
                   "host(" + output->ToString() + ")"}));
  // One result per callback, through the wrapper as well.
  EXPECT_FALSE(kept);
  // The two progress reports left the callback usable, and only the output emptied it. A further
  // call fails as an empty std::function does and cannot deliver a second result.
  EXPECT_THROW(kept(output, Progress(), nullptr), std::bad_function_call);
}

TEST(InvokeWithCallObserverTest, WithoutAnObserverTheHostCallbackRunsAlone) {
  const auto activation = AsyncActivation::GetInstance(std::make_shared<ExecutionContext>());
  const auto record = RecordingObserver::Make();
  InvokeWithCallObserver(
      MethodIdentifier::GetInstance("inventory.hosts", "list"), 1, activation,
      HostCallback(record),
      [](int, const std::shared_ptr<AsyncActivation>&) {
        // A null observer is a permitted answer. It is written as a typed shared_ptr so that the
        // lambda's return type is still a pointer to an observer.
        return std::shared_ptr<Api::CallObserver>();
      },
      [](const std::shared_ptr<const MethodIdentifier>&, int,
         const std::shared_ptr<AsyncActivation>&, const AsyncApiResultCb& resultCb) {
        resultCb(MethodResult::GetTerminationInstance(), Progress(), nullptr);
      });
  EXPECT_FALSE(activation->callObserver());
  // The host's entry stands alone: no outcome is recorded, as nothing was attached to report it.
  EXPECT_EQ(record->calls, (Calls{"host(MR [SUCCESS] Stream Terminal Result)"}));
}

TEST(InvokeWithCallObserverTest, WithoutAnActivationTheHostCallbackRunsAlone) {
  const auto record = RecordingObserver::Make();
  bool asked = false;
  InvokeWithCallObserver(
      MethodIdentifier::GetInstance("inventory.hosts", "list"), 1,
      std::shared_ptr<AsyncActivation>(), HostCallback(record),
      [&](int, const std::shared_ptr<AsyncActivation>&) {
        asked = true;
        return std::shared_ptr<Api::CallObserver>(record);
      },
      [&](const std::shared_ptr<const MethodIdentifier>&, int,
          const std::shared_ptr<AsyncActivation>& a, const AsyncApiResultCb& resultCb) {
        EXPECT_FALSE(a);
        resultCb(MethodResult::GetTerminationInstance(), Progress(), nullptr);
      });
  EXPECT_FALSE(asked);
  EXPECT_EQ(record->calls, (Calls{"host(MR [SUCCESS] Stream Terminal Result)"}));
}

}  // namespace
