#pragma once

#include <kest/core/activation.hpp>
#include <kest/core/call_observer.hpp>
#include <kest/core/method_identity.hpp>
#include <kest/core/method_result.hpp>
#include <kest/core/result_callback.hpp>
#include <kest/export.hpp>

#include <memory>
#include <utility>

namespace Kest {
namespace Core {

// The function of a result callback that tells a call observer how the call ended before
// passing each result on to the host's callback: 0 for an output or the end of a stream,
// 1 to 3 for an error (3 unauthorized, 2 unauthenticated, 1 any other), and 0 for a
// progress report that has reached its maximum. Runs on the thread that calls it, like
// the callback it wraps. It keeps its own reference to the observer, so the outcome is
// told even when the observer was detached from its activation. Kept in an
// `AsyncApiResultCb`, which holds it while it runs, the observer and the host's callback
// may release or replace that callback; held elsewhere, its holder must outlive the call.
class KEST_API CallOutcomeObserverCb {
 public:
  CallOutcomeObserverCb(std::shared_ptr<Api::CallObserver> observer, AsyncApiResultCb wrapped);

  // Reports first, then calls the wrapped callback; an exception from the observer
  // keeps the result from the host. Without an observer it only forwards; an empty
  // wrapped callback throws `std::bad_function_call` once the outcome is told.
  void operator()(const std::shared_ptr<const MethodResult>& result, const Progress& progress,
                  AsyncApiResultCb::Next&& next) const;

 private:
  std::shared_ptr<Api::CallObserver> observer_;
  AsyncApiResultCb wrapped_;
};

// Runs one invocation under a call observer: `observerFor(input, activation)` gives the
// host's observer for the call, which is attached to `activation` (announcing the call),
// and `invoke(methodId, input, activation, resultCb)` runs the method with a callback that
// reports the outcome before passing each result to `resultCb`. When `observerFor` gives
// no observer the method runs with `resultCb` itself; so it does without an `activation`,
// to which no observer could be attached, and `observerFor` is then not asked. `input` is
// passed on as it came. The outcome goes to the observer that `observerFor` gave, whatever
// the method or the observer does to the activation's observer meanwhile. The caller's
// `methodId`, `activation` and `resultCb` are read after `observerFor` returns, so it must
// leave them alive.
template <class Input, class ObserverSource, class Method>
void InvokeWithCallObserver(const std::shared_ptr<const MethodIdentifier>& methodId,
                            Input&& input, const std::shared_ptr<AsyncActivation>& activation,
                            const AsyncApiResultCb& resultCb, ObserverSource&& observerFor,
                            Method&& invoke) {
  std::shared_ptr<Api::CallObserver> observer =
      activation ? observerFor(input, activation) : nullptr;
  if (!observer) {
    invoke(methodId, std::forward<Input>(input), activation, resultCb);
    return;
  }
  std::shared_ptr<Api::CallObserver> reporter = observer;
  AsyncApiResultCb hostCallback(resultCb);
  activation->callObserver(std::move(observer), methodId);
  const AsyncApiResultCb observed(
      CallOutcomeObserverCb(std::move(reporter), std::move(hostCallback)));
  invoke(methodId, std::forward<Input>(input), activation, observed);
}

}  // namespace Core
}  // namespace Kest
