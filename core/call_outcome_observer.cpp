/*
 * Wraps a result callback so that an observer, if there is one, hears the outcome before the
 * callback runs. The result, progress and continuation are passed on unchanged.
 */
#include <kest/core/call_outcome_observer.hpp>

#include <kest/core/standard_errors.hpp>

#include <string>
#include <utility>

namespace Kest {
namespace Core {

namespace {

// An error name other than these two counts as a general error.
Api::CallObserver::Outcome OutcomeOfError(const std::string& name) {
  if (name == StandardErrors::unauthenticated) {
    return Api::CallObserver::Unauthenticated;
  }
  if (name == StandardErrors::unauthorized) {
    return Api::CallObserver::Unauthorized;
  }
  return Api::CallObserver::Error;
}

}  // namespace

CallOutcomeObserverCb::CallOutcomeObserverCb(std::shared_ptr<Api::CallObserver> observer,
                                             AsyncApiResultCb wrapped)
    : observer_(std::move(observer)), wrapped_(std::move(wrapped)) {}

void CallOutcomeObserverCb::operator()(const std::shared_ptr<const MethodResult>& result,
                                       const Progress& progress,
                                       AsyncApiResultCb::Next&& next) const {
  if (observer_) {
    // No result means a progress report: 3 of 10 tells the observer nothing, 10 of 10 reports
    // success.
    if (!result) {
      // A progress report counts as success once it is complete.
      if (progress.current == progress.max) {
        observer_->outcome(Api::CallObserver::Success);
      }
    } else if (const auto error = result->error()) {
      observer_->outcome(OutcomeOfError(error->name()));
    } else {
      observer_->outcome(Api::CallObserver::Success);
    }
  }
  // Runs with or without an observer, so the wrapped callback must be callable.
  wrapped_(result, progress, std::move(next));
}

}  // namespace Core
}  // namespace Kest
