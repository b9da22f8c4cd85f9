#include <kest/core/call_outcome_observer.hpp>

#include <string>
#include <utility>

namespace Kest {
namespace Core {

namespace {

// The errors that tell a failed login or a refused right from any other failure.
constexpr char kUnauthenticatedError[] = "com.brenik.kest.std.errors.unauthenticated";
constexpr char kUnauthorizedError[] = "com.brenik.kest.std.errors.unauthorized";

Api::CallObserver::Outcome OutcomeOfError(const std::string& name) {
  if (name == kUnauthenticatedError) {
    return Api::CallObserver::Unauthenticated;
  }
  if (name == kUnauthorizedError) {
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
  wrapped_(result, progress, std::move(next));
}

}  // namespace Core
}  // namespace Kest
